#pragma once
// The application object: start-up, and the holder of every piece of state that more
// than one module shares. Modules read and write its members directly.
#include <QPointer>
#include <QString>
#include <QWidget>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>

class CScreenDlg;
namespace instance {
class InstanceLock;
}

// One entry of the unit table.
struct UnitState {
    int32_t micOpen = 0;
    int32_t online = 0;
    int32_t forbidden = 0;
    int32_t signedIn = 0;
    int32_t spare = 0;
    int32_t keys = 0; // 0x01..0x10 are keys 1 to 5
};

constexpr int MAX_UNITS = 250;

class CConfApp {
public:
    CConfApp();
    virtual ~CConfApp();

    // Start-up: program directory, Manage row, language file, single instance, then the
    // main window through runMainWindow. Always returns false (the program then ends).
    bool InitInstance(const QString& executableDir, const std::function<void()>& runMainWindow);

    // Full path of a program data file: m_strAppDir + relative ("/System/...").
    QString AppPath(const QString& relative) const { return m_strAppDir + relative; }

    CScreenDlg* m_pScreenWnd = nullptr;
    // The hold-meeting dialog's pages while they exist (cleared when they go).
    QPointer<QWidget> m_hSignInPage, m_hDiscussionPage, m_hVotePage;
    QString m_strSystemType;
    QString m_strIniFile;
    QString m_strMainBitmap;
    QString m_strAppDir;
    int32_t m_nUnitCount = 0;
    int32_t m_nChairCount = 0;
    int32_t m_bSignInDone = 0;
    int32_t m_bVotePollDone = 0;
    int32_t m_bSignInPollDone = 0;
    int32_t m_bCheckPollDone = 0;
    int32_t m_bHideMain = 0;
    int32_t m_bShowMain = 0;
    int32_t m_bNewCommand = 0;
    int32_t m_nLinkMode = 0;
    std::array<UnitState, MAX_UNITS> m_units{};
    int32_t m_nCommand = 0;
    int32_t m_bLinkReady = 0;
    int32_t m_bScanFailed = 0;

    // Sets the unit and chair counts from stored text, clamped to the unit table:
    // units 0..250, chairs 0..units.
    void SetUnitCounts(int units, int chairs);

    // The single-instance name (the semaphore and the window property).
    static QString InstanceName() { return QStringLiteral("reform"); }

private:
    std::unique_ptr<instance::InstanceLock> m_lock;
};

extern CConfApp theApp;
