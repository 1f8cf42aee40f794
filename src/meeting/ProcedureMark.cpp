#include "meeting/ProcedureMark.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QUrl>

#include "core/ConfApp.h"
#include "core/MeetingPaths.h"
#include "core/UiText.h"
#include "platform/ui/MessageBox.h"

namespace procmark {
namespace {

const QString kSuffix = QStringLiteral(".mdb-running");

QString MarkPath(const QString& meeting) {
    QString relative;
    if (!MeetingDbPath(meeting, &relative))
        return QString();
    return theApp.AppPath(relative) + QStringLiteral("-running");
}

QByteArray Line(const char* key, const QString& value) {
    return QByteArray(key) + '=' + QUrl::toPercentEncoding(value) + '\n';
}

} // namespace

bool Begin(const QString& meeting, Kind kind, const QString& motion) {
    const QString path = MarkPath(meeting);
    if (path.isEmpty())
        return false;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(Line("kind", kind == Kind::SignIn ? QStringLiteral("signin") : QStringLiteral("vote")));
    file.write(Line("meeting", meeting));
    if (kind == Kind::Vote)
        file.write(Line("motion", motion));
    file.write(Line("started", QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))));
    return file.commit();
}

void End(const QString& meeting) {
    const QString path = MarkPath(meeting);
    if (!path.isEmpty())
        QFile::remove(path);
}

QList<Mark> FindAll() {
    QList<Mark> marks;
    const QDir dir(theApp.AppPath(MeetingDataFolder()));
    const QStringList names =
        dir.entryList(QStringList{QStringLiteral("*") + kSuffix}, QDir::Files | QDir::Hidden, QDir::Name);
    for (const QString& name : names) {
        QFile file(dir.filePath(name));
        if (!file.open(QIODevice::ReadOnly))
            continue;
        Mark mark;
        mark.file = file.fileName();
        // The name of the file is the meeting's when the file says nothing else.
        mark.meeting = name.left(name.size() - kSuffix.size());
        const QList<QByteArray> lines = file.read(64 * 1024).split('\n');
        for (const QByteArray& line : lines) {
            const int eq = line.indexOf('=');
            if (eq <= 0)
                continue;
            const QByteArray key = line.left(eq).trimmed();
            const QString value = QUrl::fromPercentEncoding(line.mid(eq + 1).trimmed());
            if (key == "kind")
                mark.kind = value == QLatin1String("signin") ? Kind::SignIn : Kind::Vote;
            else if (key == "meeting" && !value.isEmpty())
                mark.meeting = value;
            else if (key == "motion")
                mark.motion = value;
            else if (key == "started")
                mark.started = value;
        }
        marks << mark;
    }
    return marks;
}

QString Notice(const Mark& mark) {
    // One multi-argument arg(): a "%1" inside a name stays as it is.
    if (mark.kind == Kind::SignIn)
        return ReadUiText("LinkState", "MsgInterruptedSignInKept").arg(mark.meeting);
    return ReadUiText("LinkState", "MsgInterruptedVote").arg(mark.meeting, mark.motion);
}

int ReportInterrupted(QWidget* parent, const QString& caption) {
    const QList<Mark> marks = FindAll();
    for (const Mark& mark : marks) {
        ui::MessageBox(parent, Notice(mark), caption, ui::MB_OK | ui::MB_ICONWARNING);
        QFile::remove(mark.file);
    }
    return int(marks.size());
}

} // namespace procmark
