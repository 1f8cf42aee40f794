#pragma once
// The application object: start-up, and the holder of every piece of state that more
// than one module shares. Modules read and write its members directly: the plain state
// of AppState, and the windows other modules reach (guarded pointers that clear
// themselves when their window goes).
#include <QPointer>
#include <QString>
#include <QWidget>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>

#include "core/AppState.h"

class CScreenDlg;
namespace instance {
class InstanceLock;
}

class CConfApp : public AppState {
public:
    CConfApp();
    virtual ~CConfApp();

    // Start-up: program directory, single instance, the checks of the system database,
    // Manage row, language file, then the main window through runMainWindow. Always
    // returns false (the program then ends); ExitCode() tells how.
    bool InitInstance(const QString& executableDir, const std::function<void()>& runMainWindow);
    // The process's exit status after InitInstance: 0, or 1 when start-up ended on a
    // fault (a system database that cannot be used, no single-instance lock).
    int ExitCode() const { return m_nExitCode; }

    // Full path of a program data file: m_strAppDir + relative ("/System/...").
    QString AppPath(const QString& relative) const { return m_strAppDir + relative; }

    // Every member of AppState back to its start value (start-up, and every test's
    // program directory on creation and destruction). The windows are left alone.
    void ResetState() { static_cast<AppState&>(*this) = AppState{}; }

    // The secondary screen, created hidden by the main window and never destroyed.
    QPointer<CScreenDlg> m_pScreenWnd;
    // The program's main window while it exists: the parent of file choosers and the
    // owner of windows that must not hide with a module (the camera pad).
    QPointer<QWidget> m_pMainWnd;
    // The hold-meeting dialog's pages while they exist (cleared when they go).
    QPointer<QWidget> m_hSignInPage, m_hDiscussionPage, m_hVotePage;

    // Sets the unit and chair counts from stored text, clamped to the unit table:
    // units 0..250, chairs 0..units.
    void SetUnitCounts(int units, int chairs);

    // The single-instance name (the semaphore and the window property).
    static QString InstanceName() { return QStringLiteral("reform"); }
    // How long a second start waits for the first instance's window.
    static constexpr int kFirstWindowWaitMs = 5000;

private:
    // The Manage row into the members and the language file; quiet: a row that cannot
    // be read leaves them empty without a message (the checks report the file), and
    // the result is false when the read met a database error.
    bool ReadStartupRow(bool quiet);

    std::unique_ptr<instance::InstanceLock> m_lock;
    int m_nExitCode = 0;
};

extern CConfApp theApp;
