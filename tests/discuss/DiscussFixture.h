#pragma once
// A program directory for the discussion page: the seat layout switch and picture of
// the settings row, a seat file, a meeting with its delegates; and the page made as
// the hold-meeting frame makes it (host values, Create, InitForMeeting).
#include <QAccessible>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>
#include <memory>

#include "controls/SeatButton.h"
#include "controls/SeatWindows.h"
#include "core/ConfApp.h"
#include "core/DbConnection.h"
#include "core/MeetingDb.h"
#include "core/SeatTable.h"
#include "meeting/DiscussDlg.h"
#include "screen/ScreenDlg.h"
#include "support/DiscussPage.h"
#include "support/TestSupport.h"

namespace discusstest {

inline const QString kMeeting = QStringLiteral("Plenary");

inline QString AccessibleName(QWidget* w) {
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(w);
    return a ? a->text(QAccessible::Name) : QString();
}

// The settings row: the custom seat layout on ("yes") or off, and its picture.
inline void SetSeatLayout(const QString& yesOrNo, const QString& picture = QString()) {
    CDbConnection conn;
    conn.Open(QStringLiteral("/System/SystemData.mdb"));
    ASSERT_EQ(
        conn.Execute(QStringLiteral("update sysbasicset set SeatYesORNo = ?, ico = ? where Tag = 'tag'"),
                     {yesOrNo, picture}),
        1);
}

// A seat file of n seats in one row, seat k with the caption k.
inline QByteArray SeatRow(int n) {
    QByteArray text = "[appInfo]\r\ncount=" + QByteArray::number(n) + "\r\n";
    for (int k = 1; k <= n; ++k) {
        const int left = (k - 1) * 52;
        text += "[Control" + QByteArray::number(k) + "]\r\ncaption=" + QByteArray::number(k) +
                "\r\nleft=" + QByteArray::number(left) +
                "\r\ntop=10\r\nright=" + QByteArray::number(left + 42) + "\r\nbottom=52\r\n";
    }
    return text;
}

// The meeting's database with delegates (unit number, name).
inline void AddMeeting(const QList<std::pair<QString, QString>>& delegates) {
    ASSERT_EQ(CreateMeetingDatabase(kMeeting), MeetingDbResult::Created);
    CDbConnection conn;
    conn.Open(QStringLiteral("/Data/") + kMeeting + QStringLiteral(".mdb"));
    for (const auto& [cell, name] : delegates)
        ASSERT_EQ(conn.Execute(QStringLiteral("insert into Employees (CellNo, EmpName) values (?, ?)"),
                               {cell, name}),
                  1);
}

// Makes the page as the frame does and waits until the seat map has its seats.
inline std::unique_ptr<CDiscussDlg> OpenPage(QWidget& frame, int seats) {
    return testsupport::OpenDiscussPage(frame, kMeeting, seats, [](CDiscussDlg& page) {
        page.m_clrScreenBack = 0x000000;
        page.m_clrScreenText = 0x00FFFF;
    });
}

inline CScreenDlg* Screen() {
    return CScreenDlg::CreateScreenWindow();
}
// The first line of the secondary screen's chart.
inline QString PromptLine() {
    return Screen()->m_wndChart.Model().Line(0);
}

} // namespace discusstest
