#pragma once
// Shared test helpers: a fresh program directory per test, recorded and pre-answered
// message boxes, file dialogs, colour and font choosers, a recorder of process exits,
// a driver for modal dialogs, and waits that spin the event loop.
//
// Every test executable starts strict (TestMain): a process exit, a message box, a
// document opened with the desktop's handler, each without a recorder of the test in
// place, fails the test that caused it (the process goes on; the calling code returns).
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QList>
#include <QString>
#include <QTemporaryDir>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <typeinfo>
#include <vector>

#include "platform/ui/ColorDialog.h"
#include "platform/ui/FontDialog.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/ProcessExit.h"
#include "support/QtPrinters.h"

class QWidget;

namespace testsupport {

// A wait is for a state that must come (a word on the wire, a pass done, a stored row),
// never a measure of pace: no wait gives up before this limit, however short the one a
// test names, because a busy machine (a sanitizer build beside a parallel suite) is many
// times slower than an idle one. A state that comes returns the wait at once.
constexpr int kStateWaitMs = 60000;

QString DistDir();   // build/dist
QString SourceDir(); // the source tree

// A temporary copy of build/dist; puts the application object's plain state back to its
// start values (CConfApp::ResetState) and makes theApp.m_strAppDir point at the copy;
// on destruction (also after a failed assertion) the state is reset again.
class ProgramDir {
public:
    ProgramDir();
    ~ProgramDir();
    const QString& Path() const { return m_path; }
    QString File(const QString& relative) const { return m_path + relative; }
    // Sets theApp.m_strIniFile ("/System/Menu/menu.ini" by default, "" for none) and
    // Qt's own texts to its language (SetToolkitLanguage). Until then, and again after
    // the directory goes, Qt's texts are its built-in English.
    void UseLanguage(const QString& iniRelative = QStringLiteral("/System/Menu/menu.ini"));

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_path;
};

// Records every message box; answers from a queue given in advance. A box with one
// button needs no answer (IDOK). A question (Yes/No, OK/Cancel, Yes/No/Cancel) without
// an answer queued fails the test and is answered No (or Cancel).
class MessageBoxRecorder {
public:
    MessageBoxRecorder();
    ~MessageBoxRecorder();
    void AnswerNext(int answer) { m_answers.push_back(answer); }
    const QList<ui::MessageBoxRequest>& Boxes() const { return m_boxes; }
    int Count() const { return int(m_boxes.size()); }
    QStringList Texts() const;
    void Clear() { m_boxes.clear(); }

private:
    QList<ui::MessageBoxRequest> m_boxes;
    std::deque<int> m_answers;
    ui::MessageBoxHandler m_previous;
};

// Gives file dialogs their answers in advance (empty = cancelled) and records them.
class FileDialogRecorder {
public:
    FileDialogRecorder();
    ~FileDialogRecorder();
    void AnswerNext(const QString& path) { m_answers.push_back(path); }
    const QList<ui::FileDialogRequest>& Requests() const { return m_requests; }

private:
    QList<ui::FileDialogRequest> m_requests;
    std::deque<QString> m_answers;
    ui::FileDialogHandler m_previous;
};

// Records process exits (ui::ExitProcess) that a test expects; without one, an exit
// fails the test.
class ExitRecorder {
public:
    ExitRecorder();
    ~ExitRecorder();
    QList<int> codes;

private:
    ui::ExitHandler m_previous;
};

// Answers the colour chooser in advance (nothing: cancelled) and records the colours it
// started from.
class ColorDialogAnswer {
public:
    explicit ColorDialogAnswer(std::optional<ui::COLORREF> answer);
    ~ColorDialogAnswer();
    std::optional<ui::COLORREF> answer;
    std::vector<ui::COLORREF> asked;

private:
    ui::ColorDialogHandler m_previous;
};

// Answers the font chooser in advance (nothing: cancelled) and records what it started
// from.
class FontDialogAnswer {
public:
    explicit FontDialogAnswer(std::optional<ui::FontChoice> answer);
    ~FontDialogAnswer();
    std::optional<ui::FontChoice> answer;
    std::vector<ui::FontChoice> asked;

private:
    ui::FontDialogHandler m_previous;
};

// Drives a modal dialog that the code under test is about to run with exec():
//
//     OnModal<CLoginDlg>([](CLoginDlg* login) { QTest::mouseClick(&login->m_btnLogin, Qt::LeftButton); });
//     dlg.OnInitDialog(); // runs the login modally
//
// fn runs once the first modal widget of type T is up (within timeoutMs; otherwise the
// test fails). Whatever fn does, the dialog does not outlive it: one that fn left open
// (a failed ASSERT returned early, or fn did not close it) is cancelled right after fn,
// so exec() returns and the test goes on to report what failed.
void OnModalWidget(const std::function<bool(QWidget*)>& matches, const std::function<void(QWidget*)>& fn,
                   int timeoutMs, const char* what);
template <class T = QWidget, class Fn> void OnModal(Fn fn, int timeoutMs = kStateWaitMs) {
    OnModalWidget([](QWidget* w) { return dynamic_cast<T*>(w) != nullptr; },
                  [fn](QWidget* w) { fn(dynamic_cast<T*>(w)); }, timeoutMs, typeid(T).name());
}
// Cancels a dialog (its reject(), then QDialog::done if it refused) or closes a widget.
void CloseModal(QWidget* w);

// The strict defaults of every test executable (TestMain installs them).
void InstallStrictHandlers();

// Writes the bytes to the file (replacing it) and returns its path.
QString WriteFile(const QString& path, const QByteArray& bytes);

// Spins the event loop until pred() holds or max(timeoutMs, kStateWaitMs) has passed;
// returns pred().
bool WaitUntil(const std::function<bool()>& pred, int timeoutMs = kStateWaitMs);
// Spins the event loop for the given time.
void Spin(int ms);

} // namespace testsupport
