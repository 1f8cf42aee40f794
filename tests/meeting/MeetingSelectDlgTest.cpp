// The meeting selection and the start-up progress window.
#include <QFile>
#include <QLabel>
#include <functional>
#include <gtest/gtest.h>

#include "meeting/MeetingFixture.h"
#include "meeting/MeetingSelectDlg.h"
#include "meeting/TimedProgressDlg.h"
#include "support/DbHolder.h"

using namespace meetingtest;

namespace {

class MeetingSelect : public MeetingTest {
protected:
    // row counts from 0. The click lands on the name column, in viewport coordinates.
    void ClickRow(CMeetingSelectDlg& dlg, int row) {
        const QRect cell = dlg.m_listMeetings.visualItemRect(dlg.m_listMeetings.item(row, 1));
        QTest::mouseClick(dlg.m_listMeetings.viewport(), Qt::LeftButton, {}, cell.center());
    }
};

} // namespace

TEST_F(MeetingSelect, ListsTheMeetingsInIdOrderNumberedFromOne) {
    Meeting a;
    a.name = QStringLiteral("Alpha");
    a.dateStart = QStringLiteral("2026-03-01");
    AddMeeting(a);
    Meeting b;
    // Quotes could break a name pasted into SQL, and %1 one run through QString::arg; the
    // comparisons below show that the name passes unchanged.
    b.name = QStringLiteral("Beta \"%1\"");
    b.insertdate = QStringLiteral("20261222101010");
    b.banner = QStringLiteral("20261222101010.rtf");
    AddMeeting(b);
    // IDs with a gap: the numbers shown are still 1 and 2.
    CDbConnection conn;
    conn.Open(QStringLiteral("/System/SystemData.mdb"));
    ASSERT_EQ(conn.Execute(QStringLiteral("update Mottag set ID = 40 where MeeName = 'Alpha'")), 1);
    ASSERT_EQ(conn.Execute(QStringLiteral("update Mottag set ID = 90 where MeeName = ?"), {b.name}), 1);
    conn.Close();

    CMeetingSelectDlg dlg;
    dlg.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("大会选择"));
    EXPECT_EQ(dlg.m_btnOk.text(), QStringLiteral("确认大会开始"));
    EXPECT_EQ(dlg.m_btnCancel.text(), QStringLiteral("退出大会开始"));
    EXPECT_EQ(dlg.m_pPrompt->text(), QStringLiteral("请选择要召开的会议："));
    ASSERT_EQ(dlg.m_listMeetings.GetColumnCount(), 3);
    EXPECT_EQ(dlg.m_listMeetings.GetHeaderCtrl()->m_headings.value(1), QStringLiteral("会议名称"));
    EXPECT_EQ(dlg.m_listMeetings.GetColumnWidth(1), 320);
    ASSERT_EQ(dlg.m_listMeetings.GetItemCount(), 2);
    EXPECT_EQ(dlg.m_listMeetings.GetItemText(0, 0), QStringLiteral("1"));
    EXPECT_EQ(dlg.m_listMeetings.GetItemText(0, 1), QStringLiteral("Alpha"));
    EXPECT_EQ(dlg.m_listMeetings.GetItemText(0, 2), QStringLiteral("2026-03-01"));
    EXPECT_EQ(dlg.m_listMeetings.GetItemText(1, 0), QStringLiteral("2"));
    // Nothing is selected on opening, so there is no meeting yet that OK could start.
    EXPECT_FALSE(dlg.m_btnOk.isEnabled());

    // A pick: name, date and banner of the row; OK enabled.
    ClickRow(dlg, 1);
    EXPECT_TRUE(dlg.m_btnOk.isEnabled());
    EXPECT_EQ(dlg.m_strMeetingName, b.name);
    // m_strMeetingDate takes the row's insertdate, not the dateStart that column 2 shows.
    EXPECT_EQ(dlg.m_strMeetingDate, QStringLiteral("20261222101010"));
    EXPECT_EQ(dlg.m_strBannerPath, QStringLiteral("20261222101010.rtf"));

    // A click below the rows leaves the pick; OK opens the meeting clicked first.
    QTest::mouseClick(dlg.m_listMeetings.viewport(), Qt::LeftButton, {},
                      QPoint(100, dlg.m_listMeetings.viewport()->height() - 5));
    // Two rows do not reach down to five pixels above the viewport's lower edge, so the click hit
    // no item.
    EXPECT_EQ(dlg.m_strMeetingName, b.name);
    EXPECT_TRUE(dlg.m_btnOk.isEnabled());
    QTest::mouseClick(&dlg.m_btnOk, Qt::LeftButton);
    EXPECT_EQ(dlg.result(), int(ui::IDOK));
    EXPECT_EQ(dlg.m_strMeetingName, b.name);
    EXPECT_EQ(boxes.Count(), 0);
}

// A plain QDialog rejects on Escape, and Return presses its default button; this one has to stay
// open through both. The two ways out need a dialog each, since either one ends it.
TEST_F(MeetingSelect, EmptyListAndTheWaysOut) {
    CMeetingSelectDlg dlg;
    dlg.show();
    EXPECT_EQ(dlg.m_listMeetings.GetItemCount(), 0);
    EXPECT_FALSE(dlg.m_btnOk.isEnabled());
    // Enter and Escape do nothing; the close command and button 2 end with IDCANCEL.
    QTest::keyClick(&dlg, Qt::Key_Escape);
    QTest::keyClick(&dlg, Qt::Key_Return);
    EXPECT_TRUE(dlg.isVisible());
    dlg.close();
    EXPECT_EQ(dlg.result(), int(ui::IDCANCEL));

    CMeetingSelectDlg again;
    again.show();
    QTest::mouseClick(&again.m_btnCancel, Qt::LeftButton);
    EXPECT_EQ(again.result(), int(ui::IDCANCEL));
}

// A meeting whose database is missing, is not a database, or lacks a table the pages
// read is not held: OK gives one message naming the file and the choice stays open;
// another meeting is then held as usual.
TEST_F(MeetingSelect, AMeetingWithoutAUsableDatabaseIsNotHeld) {
    Meeting good;
    good.name = QStringLiteral("好会议");
    AddMeeting(good);
    Meeting bad;
    bad.name = QStringLiteral("坏会议");
    bad.insertdate = QStringLiteral("20261222101010");
    AddMeeting(bad);
    const QString file = dir.File(MeetingDb(bad.name));

    struct Fault {
        const char* what;
        std::function<void()> make;
    };
    const Fault faults[] = {
        {"missing", [&] { ASSERT_TRUE(QFile::remove(file)); }},
        {"a text file", [&] { testsupport::WriteFile(file, QByteArray("会议记录\n")); }},
        {"no SignIn table",
         [&] {
             CDbConnection conn;
             conn.Open(MeetingDb(bad.name));
             ASSERT_EQ(conn.Execute(QStringLiteral("drop table SignIn")), 1);
         }},
    };
    for (const Fault& fault : faults) {
        SCOPED_TRACE(fault.what);
        QFile::remove(file);
        ASSERT_EQ(CreateMeetingDatabase(bad.name), MeetingDbResult::Created);
        fault.make();
        CMeetingSelectDlg dlg;
        int finished = -1;
        QObject::connect(&dlg, &QDialog::finished, [&](int r) { finished = r; });
        boxes.Clear();
        EXPECT_EQ(PickMeeting(dlg, bad.name), 0); // not ended
        EXPECT_EQ(finished, -1);
        EXPECT_TRUE(dlg.isVisible());
        ASSERT_EQ(boxes.Count(), 1) << boxes.Texts().join(QStringLiteral(" | ")).toStdString();
        EXPECT_TRUE(boxes.Texts()[0].contains(file)) << boxes.Texts()[0].toStdString();

        boxes.Clear();
        EXPECT_EQ(PickMeeting(dlg, good.name), int(ui::IDOK));
        EXPECT_EQ(dlg.m_strMeetingName, good.name);
        EXPECT_EQ(boxes.Count(), 0);
    }
}

// A click on a meeting while another program holds the system database: its row cannot
// be read, so one message and no pick; once the file is free the click picks it.
TEST_F(MeetingSelect, AMeetingWhoseRowCannotBeReadIsNoPick) {
    Meeting m;
    m.name = QStringLiteral("Alpha");
    AddMeeting(m);
    CMeetingSelectDlg dlg;
    dlg.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
    {
        testsupport::DbHolder holder(dir.File(QStringLiteral("/System/SystemData.mdb")));
        ASSERT_TRUE(holder.Held());
        ClickRow(dlg, 0);
    }
    ASSERT_EQ(boxes.Count(), 1) << boxes.Texts().join(QStringLiteral(" | ")).toStdString();
    EXPECT_FALSE(dlg.m_btnOk.isEnabled());
    boxes.Clear();
    ClickRow(dlg, 0);
    EXPECT_TRUE(dlg.m_btnOk.isEnabled());
    QTest::mouseClick(&dlg.m_btnOk, Qt::LeftButton);
    EXPECT_EQ(dlg.result(), int(ui::IDOK));
    EXPECT_EQ(boxes.Count(), 0);
}

// The period in milliseconds is twice the unit count: 250 units give 500, and 50 steps of 500 ms
// make 25 seconds. OnTimer is called directly so that the test does not wait for them.
TEST(TimedProgress, FiftyStepsOfTwiceTheUnitCountForTwoHundredFiftyUnits) {
    CTimedProgressDlg dlg;
    dlg.m_nUnits = 250;
    // -1 stands for "finished not emitted yet"; the check before each step proves that the window
    // does not end early.
    int finished = -1;
    QObject::connect(&dlg, &QDialog::finished, [&](int r) { finished = r; });
    dlg.OnInitDialog();
    EXPECT_EQ(dlg.m_nPeriod, 500);
    EXPECT_TRUE(dlg.m_timers.IsActive(CTimedProgressDlg::TIMER_PROGRESS));
    EXPECT_EQ(dlg.m_timers.Interval(CTimedProgressDlg::TIMER_PROGRESS), 500);
    EXPECT_EQ(dlg.Position(), 0);
    // The steps, driven directly: 2, 4, ... 100, the last one ends the window.
    for (int step = 1; step <= 50; ++step) {
        EXPECT_EQ(finished, -1) << step;
        dlg.OnTimer(CTimedProgressDlg::TIMER_PROGRESS);
        EXPECT_EQ(dlg.Position(), 2 * step);
    }
    EXPECT_EQ(finished, int(ui::IDOK));
    // The timer must stop with the last step, or further expiries would reach a window that has
    // already ended.
    EXPECT_FALSE(dlg.m_timers.IsActive(CTimedProgressDlg::TIMER_PROGRESS));
}

TEST(TimedProgress, OneUnitRunsAsFastAsTheTimersAllowAndEndsByItself) {
    CTimedProgressDlg dlg;
    dlg.m_nUnits = 1;
    EXPECT_EQ(dlg.exec(), int(ui::IDOK));
    EXPECT_EQ(dlg.m_nPeriod, 2); // the timers' least period; how fast that runs is the machine's
    EXPECT_EQ(dlg.Position(), 100);
}
