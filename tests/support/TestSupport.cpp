#include "support/TestSupport.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QThread>
#include <QTimer>
#include <QWidget>
#include <algorithm>

#include "core/ConfApp.h"
#include "core/UiText.h"
#include "platform/ui/Font.h"
#include "platform/ui/OpenDocument.h"
#include "platform/ui/QtLanguage.h"

#include <gtest/gtest.h>

namespace testsupport {

// The environment variable wins over the path compiled in; set but empty, it counts as not set.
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
    QDirIterator it(from, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString src = it.next();
        const QString rel = QDir(from).relativeFilePath(src);
        const QFileInfo info(src);
        // Folders are tested first, so Data and its subfolders are still created, while a file
        // such as Data/a.mdb is skipped. The name "system" matches only at the top level because
        // rel holds the whole relative path.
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
        // QFile::copy does not overwrite an existing file, so the copy made by the first loop has
        // to go first. It creates no folders either and relies on those made above.
        QFile::remove(dst);
        QFile::copy(src, dst);
    }
}
} // namespace

ProgramDir::ProgramDir() : m_dir(std::make_unique<QTemporaryDir>()) {
    m_path = m_dir->path();
    CopyTree(DistDir(), m_path);
    // The reset comes before the two paths are set, so it cannot undo them.
    theApp.ResetState();
    theApp.m_strAppDir = m_path;
    theApp.m_strIniFile = QStringLiteral("/System/Menu/menu.ini");
}

ProgramDir::~ProgramDir() {
    theApp.ResetState();
    ui::SetQtLanguage(QString());
    ui::SetInterfaceFonts(QString());
    ui::SetApplicationTitle(QString());
    ui::SetOverwriteQuestion(QString());
}

void ProgramDir::UseLanguage(const QString& iniRelative) {
    theApp.m_strIniFile = iniRelative;
    SetToolkitLanguage();
}

MessageBoxRecorder::MessageBoxRecorder() {
    // The handler holds the address of this recorder, which must therefore stay in place until its
    // destructor has put the previous handler back.
    m_previous = ui::SetMessageBoxHandler([this](const ui::MessageBoxRequest& r) {
        m_boxes.push_back(r);
        if (m_answers.empty()) {
            // The low four bits hold the set of buttons, so MB_OK | MB_ICONINFORMATION still
            // counts as MB_OK.
            const unsigned buttons = r.flags & 0x0F;
            if (buttons == ui::MB_OK)
                return int(ui::IDOK);
            // Records a failure without stopping the test; the code under test then gets No or
            // Cancel and runs on.
            ADD_FAILURE() << "unanswered question: \"" << r.text.toStdString() << "\" (caption \""
                          << r.caption.toStdString() << "\")";
            return buttons == ui::MB_YESNO ? int(ui::IDNO) : int(ui::IDCANCEL);
        }
        // Queued answers go to plain OK boxes as well, so each box uses one up while the queue
        // lasts.
        const int a = m_answers.front();
        m_answers.pop_front();
        return a;
    });
}

MessageBoxRecorder::~MessageBoxRecorder() {
    ui::SetMessageBoxHandler(m_previous);
}

QStringList MessageBoxRecorder::Texts() const {
    QStringList out;
    for (const auto& b : m_boxes)
        out << b.text;
    return out;
}

FileDialogRecorder::FileDialogRecorder() {
    m_previous = ui::SetFileDialogHandler([this](const ui::FileDialogRequest& r) {
        // With no answer queued a null path goes back and, unlike a question in a message box,
        // this is not reported as a failure.
        m_requests.push_back(r);
        if (m_answers.empty())
            return QString();
        QString a = m_answers.front();
        m_answers.pop_front();
        return a;
    });
}

FileDialogRecorder::~FileDialogRecorder() {
    ui::SetFileDialogHandler(m_previous);
}

ExitRecorder::ExitRecorder() {
    // The handler returns to its caller, so the code after the exit call still runs in a test.
    m_previous = ui::SetExitHandler([this](int code) { codes << code; });
}

ExitRecorder::~ExitRecorder() {
    ui::SetExitHandler(m_previous);
}

ColorDialogAnswer::ColorDialogAnswer(std::optional<ui::COLORREF> a) : answer(a) {
    m_previous = ui::SetColorDialogHandler([this](const ui::ColorDialogRequest& r) {
        asked.push_back(r.initial);
        // Read anew for each dialog and never used up, so a test can change the member between two
        // dialogs.
        return answer;
    });
}

ColorDialogAnswer::~ColorDialogAnswer() {
    ui::SetColorDialogHandler(m_previous);
}

FontDialogAnswer::FontDialogAnswer(std::optional<ui::FontChoice> a) : answer(std::move(a)) {
    m_previous = ui::SetFontDialogHandler([this](const ui::FontDialogRequest& r) {
        asked.push_back(r.initial);
        return answer;
    });
}

FontDialogAnswer::~FontDialogAnswer() {
    ui::SetFontDialogHandler(m_previous);
}

void CloseModal(QWidget* w) {
    if (!w || !w->isVisible())
        return;
    if (auto* d = qobject_cast<QDialog*>(w)) {
        // reject() may delete the dialog, and the pointer then turns null.
        QPointer<QDialog> guard(d);
        d->reject();
        // A dialog can override reject() and stay open. The qualified call to QDialog::done goes
        // past such overrides and ends exec().
        if (guard && guard->isVisible())
            guard->QDialog::done(QDialog::Rejected);
        return;
    }
    w->close();
}

// To be called before the dialog is opened, since it only starts a timer and returns. fn runs at
// most once, for the first visible modal widget that matches.
void OnModalWidget(const std::function<bool(QWidget*)>& matches, const std::function<void(QWidget*)>& fn,
                   int timeoutMs, const char* what) {
    // Looks for the dialog every few milliseconds from the event loop that exec() runs.
    auto* poll = new QTimer;
    poll->setInterval(5);
    const QDeadlineTimer deadline(timeoutMs);
    const std::string name = what;
    // Captured by value because the timer fires after this function has returned; what is copied
    // into a string for the same reason.
    QObject::connect(poll, &QTimer::timeout, [poll, matches, fn, deadline, name] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || !modal->isVisible() || !matches(modal)) {
            if (deadline.hasExpired()) {
                poll->stop();
                poll->deleteLater();
                ADD_FAILURE() << "no modal dialog " << name << " was shown";
            }
            return;
        }
        // Stopped before fn runs: fn may run an event loop itself, and another tick would then
        // call it again. deleteLater() is needed because the timer is still sending its signal.
        poll->stop();
        poll->deleteLater();
        QPointer<QWidget> guard(modal);
        fn(modal);
        // A failed check (or a driver that does not close it) must not leave exec() running.
        if (guard)
            CloseModal(guard);
    });
    poll->start();
}

void InstallStrictHandlers() {
    ui::SetExitHandler([](int code) {
        ADD_FAILURE() << "the code under test ended the process (exit code " << code
                      << ") with no ExitRecorder in place";
    });
    ui::SetMessageBoxHandler([](const ui::MessageBoxRequest& r) {
        ADD_FAILURE() << "message box with no MessageBoxRecorder in place: \"" << r.text.toStdString()
                      << "\"";
        const unsigned buttons = r.flags & 0x0F;
        return buttons == ui::MB_OK      ? int(ui::IDOK)
               : buttons == ui::MB_YESNO ? int(ui::IDNO)
                                         : int(ui::IDCANCEL);
    });
    ui::SetOpenDocumentHandler([](const QString& path) {
        ADD_FAILURE() << "a document was opened with the desktop's handler: " << path.toStdString();
        return false;
    });
}

QString WriteFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    // EXPECT and not ASSERT, because a fatal check cannot be used in a function that returns a
    // value.
    EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    f.write(bytes);
    return path;
}

bool WaitUntil(const std::function<bool()>& pred, int timeoutMs) {
    QDeadlineTimer deadline(std::max(timeoutMs, kStateWaitMs));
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
    // Keeps handling events for the whole time, for tests that must show that nothing happens; the
    // last round can run a little over.
    while (!deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(1);
    }
}

} // namespace testsupport
