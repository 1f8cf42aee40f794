#pragma once
// Who has pressed a key in the running vote: once a second every unit up to the unit
// count with its number, the delegate's name and its key state ("----" none,
// "已按键" pressed, empty for keys the vote type does not take). A modal window that
// the voting page opens while a vote polls; it only reads theApp.m_units and the
// meeting's Employees table and sends nothing over the link.
//
// Units stand in groups of three columns (number, name, key state), 22 units to a
// group: unit u is in row (u - 1) % 22 of group (u - 1) / 22, whose columns are
// 3g + 1 .. 3g + 3 (column 0 is empty and has no width). Eight groups fit the width;
// a larger unit count adds groups to the right.
#include <QString>

#include "controls/GradientButton.h"
#include "controls/ListCtrlCl.h"
#include "controls/SkinnedDialog.h"
#include "platform/ui/WindowTimers.h"

class CKeyMonitorDlg : public CSkinnedDialog {
    Q_OBJECT
public:
    enum : int { IDD = 280, IDC_KEY_LIST = 1600, IDC_CLOSE = 2 };
    static constexpr int kRows = 22;
    static constexpr int kVisibleGroups = 8;
    static constexpr int TIMER_REFRESH = 1;

    explicit CKeyMonitorDlg(QWidget* parent = nullptr);
    ~CKeyMonitorDlg() override;

    // Set by the voting page before exec.
    QString m_strMeetingName;
    int m_nVoteType = 0;

    // The list from the unit table and the delegates (the timer's tick).
    void RefreshKeys();
    // The text of a unit's key state in the vote type.
    static QString KeyText(int voteType, int keys);

    static int RowOfUnit(int u) { return (u - 1) % kRows; }
    static int NumberColumnOfUnit(int u) { return 3 * ((u - 1) / kRows) + 1; }

    CListCtrlCl m_listKeys;
    CGradientButton m_btnClose;
    QString m_strHeading[3];

protected:
    void showEvent(QShowEvent* event) override;

private:
    void OnInitDialog();
    void EnsureColumns(int groups);
    ui::WindowTimers m_timers;
    bool m_bInitDone = false;
};
