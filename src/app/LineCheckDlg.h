#pragma once
// The line check: which delegate units answer. It slows the link tick, marks every
// unit offline, polls every unit once and shows a table of units and their state with
// the online, offline and total counts. Closing it restores the fast tick and brings
// the main window back. A modeless top-level window that frees itself when closed.
#include <functional>

#include "controls/ListCtrlCl.h"
#include "controls/RoundButton.h"
#include "controls/SkinnedDialog.h"
#include "platform/ui/WindowTimers.h"

class QLabel;
class QLineEdit;
class QProgressBar;

class CLineCheckDlg : public CSkinnedDialog {
    Q_OBJECT
public:
    enum {
        IDD = 130,
        IDC_LIST = 1009,
        IDC_ONLINE = 1134,
        IDC_OFFLINE = 1135,
        IDC_TOTAL = 1133,
        IDC_CHECK = 1136,
        IDC_PROGRESS = 1137,
        IDC_EXIT = 1138,
        IDC_STATIC_ONLINE = 1381,
        IDC_STATIC_BEOUT = 1382,
        IDC_STATIC_POOL = 1383,
    };
    static constexpr int kRows = 30;
    static constexpr int kPairs = 9;

    // setTickPeriod is the owner's SetTickPeriod (1: 200 ms, 0: 30 ms).
    CLineCheckDlg(QWidget* owner, std::function<void(int)> setTickPeriod);
    ~CLineCheckDlg() override;

    void OnCheck();
    void OnExit();
    void OnTimer(int id);
    // The state column and the counts from the unit table.
    void Refresh();

    // Where unit n (1-based) stands: row and column of its unit-number cell.
    static int RowOfUnit(int n) { return (n - 1) % kRows; }
    static int UnitColumnOfUnit(int n) { return 1 + 2 * ((n - 1) / kRows); }

    QString m_strTitle, m_strExit, m_strColUnit, m_strColState, m_strOnline;
    CRoundButton m_btnExit, m_btnCheck;
    CListCtrlCl m_list;
    int m_nTotal = 0, m_nOffline = 0, m_nOnline = 0;
    int m_nUnits = 0;
    QLineEdit* m_pOnline = nullptr;
    QLineEdit* m_pOffline = nullptr;
    QLineEdit* m_pTotal = nullptr;
    QProgressBar* m_pProgress = nullptr;
    ui::WindowTimers m_timers;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void ShowCounts();
    std::function<void(int)> m_setTickPeriod;
    QLabel* m_pLabels[3] = {};
    bool m_bClosing = false;
};
