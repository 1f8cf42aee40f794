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

    // Start-up: program directory, Manage row, language file, single instance, then the
    // main window through runMainWindow. Always returns false (the program then ends).
    bool InitInstance(const QString& executableDir, const std::function<void()>& runMainWindow);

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
    static constexpr int kFirstWindowWaitMs = 2000;

private:
    std::unique_ptr<instance::InstanceLock> m_lock;
};

extern CConfApp theApp;
