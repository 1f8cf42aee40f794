#include "support/TestSupport.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include "core/ConfApp.h"

#include <gtest/gtest.h>

namespace testsupport {

QString DistDir() {
    const QByteArray env = qgetenv("SYSTEM_DIST_DIR");
    return env.isEmpty() ? QStringLiteral(SYSTEM_DIST_DIR_DEFAULT) : QString::fromLocal8Bit(env);
}

QString SourceDir() {
    const QByteArray env = qgetenv("SYSTEM_SOURCE_DIR");
    return env.isEmpty() ? QStringLiteral(SYSTEM_SOURCE_DIR_DEFAULT) : QString::fromLocal8Bit(env);
}

namespace {
// Copies the program directory as the build delivers it: the program itself and what a
// run of it left in Data/ and MeeFile/ stay behind, and the delivered databases come
// from their copies as built (a run changes the ones in the program directory).
void CopyTree(const QString& from, const QString& to) {
    QDir().mkpath(to);
    QDirIterator it(from, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString src = it.next();
        const QString rel = QDir(from).relativeFilePath(src);
        const QFileInfo info(src);
        if (info.isDir())
            QDir().mkpath(to + QLatin1Char('/') + rel);
        else if (rel == QLatin1String("system") || rel.startsWith(QLatin1String("Data/")) ||
                 rel.startsWith(QLatin1String("MeeFile/")))
            continue;
        else
            QFile::copy(src, to + QLatin1Char('/') + rel);
    }
    const QString pristine = QStringLiteral(SYSTEM_PRISTINE_DIR);
    QDirIterator db(pristine, {QStringLiteral("*.mdb")}, QDir::Files, QDirIterator::Subdirectories);
    while (db.hasNext()) {
        const QString src = db.next();
        const QString dst = to + QLatin1Char('/') + QDir(pristine).relativeFilePath(src);
        QFile::remove(dst);
        QFile::copy(src, dst);
    }
}
} // namespace

ProgramDir::ProgramDir() : m_dir(std::make_unique<QTemporaryDir>()) {
    m_path = m_dir->path();
    CopyTree(DistDir(), m_path);
    theApp.m_strAppDir = m_path;
    theApp.m_strIniFile = QStringLiteral("/System/Menu/menu.ini");
}

ProgramDir::~ProgramDir() {
    theApp.m_strAppDir.clear();
    theApp.m_strIniFile.clear();
}

void ProgramDir::UseLanguage(const QString& iniRelative) { theApp.m_strIniFile = iniRelative; }

MessageBoxRecorder::MessageBoxRecorder() {
    m_previous = ui::SetMessageBoxHandler([this](const ui::MessageBoxRequest& r) {
        m_boxes.push_back(r);
        if (m_answers.empty())
            return (r.flags & 0x0F) == ui::MB_YESNO ? int(ui::IDYES) : int(ui::IDOK);
        const int a = m_answers.front();
        m_answers.pop_front();
        return a;
    });
}

MessageBoxRecorder::~MessageBoxRecorder() { ui::SetMessageBoxHandler(m_previous); }

QStringList MessageBoxRecorder::Texts() const {
    QStringList out;
    for (const auto& b : m_boxes)
        out << b.text;
    return out;
}

FileDialogRecorder::FileDialogRecorder() {
    m_previous = ui::SetFileDialogHandler([this](const ui::FileDialogRequest& r) {
        m_requests.push_back(r);
        if (m_answers.empty())
            return QString();
        QString a = m_answers.front();
        m_answers.pop_front();
        return a;
    });
}

FileDialogRecorder::~FileDialogRecorder() { ui::SetFileDialogHandler(m_previous); }

QString WriteFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    f.write(bytes);
    return path;
}

bool WaitUntil(const std::function<bool()>& pred, int timeoutMs) {
    QDeadlineTimer deadline(timeoutMs);
    while (!pred()) {
        if (deadline.hasExpired())
            return pred();
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(1);
    }
    return true;
}

void Spin(int ms) {
    QDeadlineTimer deadline(ms);
    while (!deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(1);
    }
}

} // namespace testsupport
