#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <gtest/gtest.h>

#include "app/LineCheckDlg.h"
#include "core/ConfApp.h"
#include "core/UiText.h"
#include "link/LinkProtocol.h"
#include "support/TestSupport.h"

using testsupport::MessageBoxRecorder;
using testsupport::ProgramDir;

namespace {

TEST(LineCheckDlg, WhereEachUnitStands) {
    // Units fill pairs of columns, 30 rows to a pair. Unit 45 has index 44: 44 % 30 gives row 14,
    // and 44 / 30 gives pair 1, whose number column is 1 * 2 + 1 = 3. Unit 241 is the first of
    // pair 8, so it stands in row 0, column 17.
    const struct {
        int unit, row, column;
    } cases[] = {{1, 0, 1}, {30, 29, 1}, {31, 0, 3}, {45, 14, 3}, {241, 0, 17}, {250, 9, 17}};
    for (const auto& c : cases) {
        EXPECT_EQ(CLineCheckDlg::RowOfUnit(c.unit), c.row) << c.unit;
        EXPECT_EQ(CLineCheckDlg::UnitColumnOfUnit(c.unit), c.column) << c.unit;
    }
}

TEST(LineCheckDlg, CheckProcedureWith45Units) {
    ProgramDir pd;
    theApp.SetUnitCounts(45, 1);
    QList<int> periods;
    CLineCheckDlg dlg(nullptr, [&](int p) { periods << p; });
    dlg.show();
    // Nineteen columns are the zero-width column 0 plus nine pairs of unit number and state.
    EXPECT_EQ(dlg.m_list.GetColumnCount(), 19);
    EXPECT_EQ(dlg.m_list.GetColumnWidth(0), 0);
    EXPECT_EQ(dlg.m_pTotal->text(), "45");

    // A mark left from earlier must be wiped when a check starts; otherwise unit 5 would count as
    // online without having answered.
    theApp.m_units[4].online = 1;
    dlg.OnCheck();
    EXPECT_EQ(periods, QList<int>{1});
    EXPECT_EQ(theApp.m_units[4].online, 0);
    EXPECT_FALSE(dlg.m_btnCheck.isEnabled());
    EXPECT_EQ(theApp.m_nCommand, LINK_CMD_BEGIN);
    EXPECT_EQ(theApp.m_nLinkMode, LINK_MODE_COMMAND);
    // The row count stays at a full 30 although the second pair holds just 15 units. Unit 45 is
    // the last entry in column 3, and the third pair, from column 5, is empty.
    EXPECT_EQ(dlg.m_list.GetItemCount(), 30);
    EXPECT_EQ(dlg.m_list.GetItemText(14, 3), "45");
    EXPECT_EQ(dlg.m_list.GetItemText(15, 3), "");
    EXPECT_EQ(dlg.m_list.GetItemText(0, 5), "");
    EXPECT_TRUE(dlg.m_timers.IsActive(1));

    dlg.OnTimer(1);
    EXPECT_EQ(theApp.m_nLinkMode, LINK_MODE_CHECK_POLL);
    EXPECT_EQ(theApp.m_nCommand, 0);
    EXPECT_TRUE(dlg.m_timers.IsActive(2));
    // Unit numbers start at 1 and the array at 0, hence n - 1. Four units answer, so 45 - 4 = 41
    // remain offline.
    for (int n : {1, 2, 31, 45})
        theApp.m_units[n - 1].online = 1;
    dlg.OnTimer(2);
    EXPECT_EQ(dlg.m_pOnline->text(), "4");
    EXPECT_EQ(dlg.m_pOffline->text(), "41");
    EXPECT_EQ(dlg.m_list.GetItemText(0, 2), ReadUiText("FrmLink", "MsgClew4"));
    // Row 2 of the first pair is unit 3, which has not answered and therefore shows dashes.
    EXPECT_EQ(dlg.m_list.GetItemText(2, 2), "-----");
    EXPECT_EQ(dlg.m_list.GetItemText(14, 4), ReadUiText("FrmLink", "MsgClew4"));

    // The finished flag is cleared when it is seen, and timer 2 gives way to timer 3. The end word
    // is requested on that later tick, not here.
    theApp.m_bCheckPollDone = 1;
    dlg.OnTimer(2);
    EXPECT_EQ(theApp.m_bCheckPollDone, 0);
    EXPECT_FALSE(dlg.m_timers.IsActive(2));
    EXPECT_TRUE(dlg.m_timers.IsActive(3));
    dlg.OnTimer(3);
    EXPECT_EQ(theApp.m_nCommand, LINK_CMD_END);
    EXPECT_EQ(theApp.m_nLinkMode, LINK_MODE_COMMAND);
    EXPECT_TRUE(dlg.m_btnCheck.isEnabled());
}

TEST(LineCheckDlg, UnitTwoHundredFiftyIsTheTenthRowOfTheNinthPair) {
    ProgramDir pd;
    theApp.SetUnitCounts(250, 1);
    CLineCheckDlg dlg(nullptr, {});
    dlg.OnCheck();
    EXPECT_EQ(dlg.m_list.GetItemCount(), 30);
    // Unit 250 has index 249: 249 % 30 = 9 and 249 / 30 = 8, so column 17. The row below would be
    // unit 251 and must stay blank.
    EXPECT_EQ(dlg.m_list.GetItemText(9, 17), "250");
    EXPECT_EQ(dlg.m_list.GetItemText(10, 17), "");
}

TEST(LineCheckDlg, ExitRestoresTheTickAndAsksForTheMainWindow) {
    ProgramDir pd;
    theApp.SetUnitCounts(10, 1);
    QList<int> periods;
    auto* dlg = new CLineCheckDlg(nullptr, [&](int p) { periods << p; });
    // The dialog is created on the heap and deletes itself after closing. The guarded pointer
    // turns null then, and the wait gives the event loop time to do it.
    QPointer<CLineCheckDlg> alive(dlg);
    dlg->show();
    QTest::keyClick(dlg, Qt::Key_Escape);
    EXPECT_TRUE(dlg->isVisible());
    QTest::mouseClick(&dlg->m_btnExit, Qt::LeftButton);
    // The period callback gets 0 on leaving, the counterpart of the 1 it gets when a check starts.
    EXPECT_EQ(periods, QList<int>{0});
    EXPECT_EQ(theApp.m_bShowMain, 1);
    EXPECT_TRUE(testsupport::WaitUntil([&] { return alive.isNull(); }));
}

// The end of a pass in which no unit answered says so, once; one answer is enough.
TEST(LineCheckDlg, APassWithoutAnyReplyEndsWithAMessage) {
    for (const bool answered : {false, true}) {
        SCOPED_TRACE(answered);
        ProgramDir pd;
        pd.UseLanguage();
        MessageBoxRecorder boxes;
        theApp.SetUnitCounts(10, 1);
        CLineCheckDlg dlg(nullptr, {});
        dlg.setAttribute(Qt::WA_DeleteOnClose, false);
        dlg.OnCheck();
        dlg.OnTimer(1);
        dlg.OnTimer(2); // the pass runs: nothing said yet
        EXPECT_EQ(boxes.Count(), 0);
        if (answered)
            theApp.m_units[9].online = 1;
        theApp.m_bCheckPollDone = 1;
        dlg.OnTimer(2);
        EXPECT_EQ(dlg.m_btnCheck.isEnabled(), false); // the end word follows a second later
        if (answered) {
            EXPECT_EQ(boxes.Count(), 0);
        } else {
            ASSERT_EQ(boxes.Count(), 1);
            EXPECT_EQ(boxes.Boxes()[0].text,
                      QStringLiteral("线路检测的整轮查询中没有收到任何单元的应答，请检查与会议主机的连接。"));
            EXPECT_EQ(boxes.Boxes()[0].caption, QStringLiteral("线路检测"));
        }
        dlg.OnTimer(3);
        EXPECT_TRUE(dlg.m_btnCheck.isEnabled());
    }
}

// Closed in the middle of a check, at each of its steps: the end word is requested.
TEST(LineCheckDlg, ClosingDuringACheckRequestsTheEndWord) {
    for (int steps = 0; steps <= 2; ++steps) {
        SCOPED_TRACE(steps);
        ProgramDir pd;
        MessageBoxRecorder boxes;
        theApp.SetUnitCounts(10, 1);
        auto* dlg = new CLineCheckDlg(nullptr, {});
        QPointer<CLineCheckDlg> alive(dlg);
        dlg->show();
        dlg->OnCheck(); // the begin word; then
        if (steps >= 1)
            dlg->OnTimer(1); // the poll runs; then
        if (steps >= 2) {
            theApp.m_bCheckPollDone = 1;
            dlg->OnTimer(2); // the pass is over, the end word is a second away
            // No unit answered in the whole pass.
            EXPECT_EQ(boxes.Texts(), QStringList{ReadUiText("LinkState", "MsgCheckNoReply")});
        }
        theApp.m_bNewCommand = 0;
        QTest::mouseClick(&dlg->m_btnExit, Qt::LeftButton);
        EXPECT_EQ(theApp.m_bNewCommand, 1);
        EXPECT_EQ(theApp.m_nCommand, LINK_CMD_END);
        EXPECT_EQ(theApp.m_nLinkMode, LINK_MODE_COMMAND);
        EXPECT_TRUE(testsupport::WaitUntil([&] { return alive.isNull(); }));
    }
    // Closed between checks: nothing is asked of the link.
    ProgramDir pd;
    auto* dlg = new CLineCheckDlg(nullptr, {});
    dlg->show();
    theApp.m_bNewCommand = 0;
    dlg->close();
    EXPECT_EQ(theApp.m_bNewCommand, 0);
}

} // namespace
