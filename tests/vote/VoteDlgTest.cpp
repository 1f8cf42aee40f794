// The voting page driven directly: the motion list, the working copy and its controls
// by vote type, the refusals, the vote's steps with the words they ask of the link,
// the live and final displays on both charts, the store and the accessibility names.
#include <QAccessible>
#include <QAccessibleInterface>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QSlider>
#include <QTest>
#include <QTextBlock>

#include "core/Built.h"
#include "link/LinkProtocol.h"
#include "meeting/KeyMonitorDlg.h"
#include "prep/CandidateDlg.h"
#include "screen/ResultDlg.h"
#include "support/DbHolder.h"
#include "vote/VoteFixture.h"

using namespace votetest;

namespace {

// Both members are -1 when no request was waiting. That keeps a step that asked nothing apart from
// the poll, which does make a request but with command 0.
struct Request {
    int command, mode;
};

// The mailbox request the page left, and the mailbox emptied again.
Request TakeRequest() {
    // The flag decides whether the numbers mean anything: TakeRequest clears only the flag, so the
    // command and mode of an earlier request can still be standing there.
    Request r{theApp.m_bNewCommand ? theApp.m_nCommand : -1, theApp.m_bNewCommand ? theApp.m_nLinkMode : -1};
    theApp.m_bNewCommand = 0;
    return r;
}

// The page's timers are not waited for. The tests call OnTimer with the id of the step they want,
// so the order of the steps is fixed by the test, and TakeRequest between them shows which step
// asked for what.
class VotePage : public MeetingTest {
protected:
    // The meeting is added after the base fixture is set up. Its 50 expected and 48 signed in are
    // the figures behind the percentages and the "not pressed" fields in the tests below.
    void SetUp() override {
        MeetingTest::SetUp();
        AddMeeting(QStringLiteral("50"), QStringLiteral("48"));
    }

    // Runs the vote's first steps on the selected motion up to the key poll.
    void StartToPolling() {
        // Without the sign-in flag OnVoteStart refuses with a message box. The caller must already
        // have made the page and clicked a row.
        theApp.m_bSignInDone = 1;
        page->OnVoteStart();
        // A failed ASSERT leaves only this helper and the calling test goes on, so later failures
        // in that test may merely follow from this one.
        ASSERT_EQ(page->m_bVoteRunning, 1);
        TakeRequest();
        page->OnTimer(CVoteDlg::TIMER_VOTE_START);
        TakeRequest();
        page->OnTimer(CVoteDlg::TIMER_VOTE_OPEN);
        TakeRequest();
        ASSERT_EQ(page->m_phase, CVoteDlg::Phase::Polling);
    }
    // Only as many units as there are keys are written, from the first on; the units after them
    // keep their earlier keys.
    void Press(std::initializer_list<int> keys) {
        int u = 0;
        for (int k : keys)
            theApp.m_units[size_t(u++)].keys = k;
    }
    // The end, the final pass reported by the link, the final count and the end word.
    void EndAndClose() {
        // The order matters: the final count is taken only in the Ending phase and only once
        // m_bVotePollDone is set, and the close step then asks for the end word and lets the vote
        // stop running.
        page->OnVoteEnd();
        TakeRequest();
        theApp.m_bVotePollDone = 1;
        page->OnTimer(CVoteDlg::TIMER_VOTE_FINAL);
        page->OnTimer(CVoteDlg::TIMER_VOTE_CLOSE);
        TakeRequest();
    }
    // This is the model of the chart on the secondary screen; the page's own chart is dlg.m_chart.
    // It is fetched anew at each call, so an expectation sees the state after the last step.
    const ResultChartModel& ScreenModel() const { return theApp.m_pScreenWnd->m_wndChart.Model(); }
};

} // namespace

TEST_F(VotePage, ListCountsAndTheStartState) {
    AddMotion({.name = QStringLiteral("预算报告")});
    AddMotion({.name = QStringLiteral("选举主任"), .type = 1, .state = QStringLiteral("已表决")});
    CVoteDlg& dlg = MakePage();
    ASSERT_EQ(dlg.m_listMotions.GetItemCount(), 2);
    EXPECT_EQ(dlg.m_listMotions.GetItemText(0, 0), "1");
    EXPECT_EQ(dlg.m_listMotions.GetItemText(1, 0), "2");
    EXPECT_EQ(dlg.m_listMotions.GetItemText(0, 1), QStringLiteral("预算报告"));
    EXPECT_EQ(dlg.m_listMotions.GetItemText(1, 2), VoteType(1));
    EXPECT_EQ(dlg.m_listMotions.GetItemText(1, 3), QStringLiteral("已表决"));
    EXPECT_EQ(dlg.m_listMotions.GetHeaderCtrl()->m_headings.value(1), Text("FrmMeeVote", "LisOveOne"));
    EXPECT_EQ(dlg.m_listMotions.GetColumnWidth(1), 580);
    EXPECT_EQ(dlg.m_valueExpected->text(), "50");
    EXPECT_EQ(dlg.m_valueSignedIn->text(), "48");
    EXPECT_EQ(dlg.m_count.m_nExpected, 50);
    EXPECT_EQ(dlg.m_count.m_nSignedIn, 48);
    // With no motion chosen there is nothing to vote on, show or edit, so these controls are off
    // although the list has rows and the second motion has already been voted.
    for (QWidget* w :
         std::initializer_list<QWidget*>{&dlg.m_btnVoteStart, &dlg.m_btnVoteEnd, &dlg.m_btnShowResult,
                                         &dlg.m_btnCandidates, dlg.m_btnShowVerdict, &dlg.m_btnKeyMonitor,
                                         dlg.m_comboBase, dlg.m_checkTimeLimit, dlg.m_sliderAbet})
        EXPECT_FALSE(w->isEnabled()) << w->metaObject()->className();
    EXPECT_TRUE(dlg.m_listMotions.isEnabled());
    EXPECT_EQ(dlg.m_btnVoteStart.text(), Text("FrmMeeVote", "BtnVoteStart1"));
    EXPECT_EQ(dlg.m_comboTime->count(), 12);
    EXPECT_EQ(dlg.m_comboTime->itemText(11), "480");
    // Before a click the slider stands at 50 by itself, not from a motion.
    EXPECT_EQ(dlg.m_sliderAbet->value(), 50);
    EXPECT_EQ(dlg.m_comboBase->itemText(1), Text("FrmMeeVote", "cbBaseTwo"));
    // A click below the rows selects nothing: start and result stay disabled.
    ClickRow(-1);
    EXPECT_FALSE(dlg.m_btnVoteStart.isEnabled());
}

// Two final results still wait for a database another program holds when the page
// goes: one box shows them both with their texts, none is lost unseen and none needs a
// box of its own.
TEST_F(VotePage, ResultsStillWaitingWhenThePageGoesAreShownInOneBox) {
    const QString first = AddMotion({.name = QStringLiteral("预算报告")});
    const QString second = AddMotion({.name = QStringLiteral("人事议案")});
    MakePage();
    const QString r1 = QStringLiteral("2:20:18:12:2:0:4:60.00%:10.00%:0.00%:本议案获得通过:");
    const QString r2 = QStringLiteral("2:20:18:2:12:0:4:10.00%:60.00%:0.00%:本议案未获通过:");
    page->m_pendingResults = {{first, r1, QStringLiteral("2026/01/01/-10:00:00")},
                              {second, r2, QStringLiteral("2026/01/01/-10:05:00")}};
    testsupport::DbHolder holder(pd.File(DbPath()));
    ASSERT_TRUE(holder.Held());
    boxes.Clear();
    page.reset();
    ASSERT_EQ(boxes.Count(), 1) << boxes.Texts().join(" | ").toStdString();
    const QString text = boxes.Boxes()[0].text;
    EXPECT_TRUE(text.startsWith(ReadUiText("DbError", "MsgVoteNotStored").arg(r1))) << text.toStdString();
    EXPECT_TRUE(text.contains(ReadUiText("DbError", "MsgVoteNotStored").arg(r2))) << text.toStdString();
    EXPECT_TRUE(text.contains(ReadUiText("DbError", "ReasonBusy"))) << text.toStdString();
    holder.Release();
    EXPECT_EQ(Column(QStringLiteral("预算报告"), "result"), QString());
}

// The flags are texts: "1" checks a box and "2" leaves it unchecked. The first motion mixes both,
// so a control tied to the wrong field would show. Clicking the rows in turn also proves that each
// click replaces the controls' state from the motion before.
TEST_F(VotePage, ClickLoadsTheMotionIntoTheControlsByType) {
    AddMotion({.name = QStringLiteral("议案一"),
               .base = QStringLiteral("实到人数"),
               .abet = QStringLiteral("不少于"),
               .abetValue = QStringLiteral("67"),
               .timelRes = QStringLiteral("1"),
               .timelValue = QStringLiteral("75"),
               .unit = QStringLiteral("1"),
               .viewPer = QStringLiteral("2"),
               .viewPass = QStringLiteral("1"),
               .voteDll = QStringLiteral("2"),
               .state = QStringLiteral("已表决"),
               .result = QStringLiteral("x:")});
    AddMotion({.name = QStringLiteral("三选一"),
               .type = 1,
               .base = "",
               .abet = "",
               .abetValue = "0",
               .unit = "0",
               .viewPer = "0",
               .viewPass = "0",
               .voteDll = "0",
               .candidate = QStringLiteral("甲:为民:丙:")});
    AddMotion({.name = QStringLiteral("测评"), .type = 6, .abet = "", .unit = "2", .viewPass = "0"});
    CVoteDlg& dlg = MakePage();

    ClickRow(0);
    EXPECT_EQ(dlg.m_strMotionName, QStringLiteral("议案一"));
    EXPECT_EQ(dlg.m_count.m_nVoteType, 0);
    EXPECT_TRUE(dlg.m_checkTimeLimit->isChecked());
    EXPECT_TRUE(dlg.m_comboTime->isEnabled());
    EXPECT_EQ(dlg.m_comboTime->currentText(), "75");
    EXPECT_TRUE(dlg.m_checkUnit->isChecked());
    EXPECT_FALSE(dlg.m_checkViewPer->isChecked());
    EXPECT_TRUE(dlg.m_checkViewPass->isChecked());
    EXPECT_FALSE(dlg.m_checkDynamic->isChecked());
    EXPECT_EQ(dlg.m_comboBase->currentIndex(), 1);
    // The rule list holds 超过 first and 不少于 second, so index 1 is "at least".
    EXPECT_EQ(dlg.m_comboRule->currentIndex(), 1);
    EXPECT_EQ(dlg.m_sliderAbet->value(), 67);
    EXPECT_EQ(dlg.m_staticAbetValue->text(), "67");
    EXPECT_TRUE(dlg.m_comboBase->isEnabled());
    EXPECT_TRUE(dlg.m_btnVoteStart.isEnabled());
    EXPECT_TRUE(dlg.m_btnShowResult.isEnabled()); // voted before
    // A stored result from an earlier vote is enough for the result button, but not for this one,
    // which comes on after a yes/no vote has been run on the page.
    EXPECT_FALSE(dlg.m_btnShowVerdict->isEnabled());
    EXPECT_FALSE(dlg.m_btnCandidates.isEnabled());
    EXPECT_EQ(dlg.m_count.m_strResult, "x:");

    ClickRow(1);
    EXPECT_EQ(dlg.m_count.m_nVoteType, 1);
    EXPECT_EQ(dlg.m_btnVoteStart.text(), Text("FrmMeeVote", "BtnVoteStart2"));
    EXPECT_EQ(dlg.m_btnVoteEnd.text(), Text("FrmMeeVote", "BtnVoteEnd2"));
    EXPECT_FALSE(dlg.m_comboBase->isEnabled()); // the rule frame is off
    EXPECT_FALSE(dlg.m_checkDynamic->isEnabled());
    EXPECT_TRUE(dlg.m_checkTimeLimit->isEnabled());
    EXPECT_FALSE(dlg.m_comboTime->isEnabled()); // no limit: no seconds to edit
    EXPECT_FALSE(dlg.m_btnShowResult.isEnabled());
    EXPECT_EQ(dlg.m_strCandidateName[1], QStringLiteral("为民")); // U+4E3A stays whole
    // The motion names three candidates; the places after them are empty and do not keep other
    // text.
    EXPECT_EQ(dlg.m_strCandidateName[3], "");
    // The candidate list is not in this build: its button stays off.
    EXPECT_EQ(dlg.m_btnCandidates.isEnabled(), IsBuilt<CCandidateDlg>());

    // A satisfaction poll has no rule, base or unit flag to set, but its percentages and live
    // display can still be chosen, unlike in the election above.
    ClickRow(2);
    EXPECT_EQ(dlg.m_count.m_nVoteType, 6);
    EXPECT_EQ(dlg.m_btnVoteStart.text(), Text("FrmMeeVote", "BtnVoteStart4"));
    EXPECT_FALSE(dlg.m_comboBase->isEnabled());
    EXPECT_TRUE(dlg.m_checkViewPer->isEnabled());
    EXPECT_TRUE(dlg.m_checkDynamic->isEnabled());
    EXPECT_FALSE(dlg.m_checkUnit->isEnabled());
}

TEST_F(VotePage, TheOperatorsSettingsGoIntoTheWorkingCopy) {
    AddMotion({.name = QStringLiteral("议案")});
    CVoteDlg& dlg = MakePage();
    ClickRow(0);
    dlg.m_comboBase->setCurrentIndex(1);
    // In Qt, setCurrentIndex does not emit activated, which stands for a choice by the user, so
    // the test emits it itself. The rule list below needs the same, while the slider reacts to
    // setValue.
    emit dlg.m_comboBase->activated(1);
    EXPECT_EQ(dlg.m_motion.m_strVoteBase, Text("FrmMeeVote", "cbBaseTwo"));
    dlg.m_comboRule->setCurrentIndex(1);
    emit dlg.m_comboRule->activated(1);
    EXPECT_EQ(dlg.m_motion.m_strVoteAbet, Text("FrmMeeVote", "cbAbetTwo"));
    dlg.m_sliderAbet->setValue(66);
    EXPECT_EQ(dlg.m_motion.m_strVoteAbetValue, "66");
    EXPECT_EQ(dlg.m_staticAbetValue->text(), "66");
    // The click goes near the left edge, where the check box has its mark.
    QTest::mouseClick(dlg.m_checkUnit, Qt::LeftButton, {}, QPoint(8, 12));
    EXPECT_EQ(dlg.m_motion.m_strUnit, "1");
    QTest::mouseClick(dlg.m_checkViewPer, Qt::LeftButton, {}, QPoint(8, 12));
    EXPECT_EQ(dlg.m_motion.m_strViewPer, "2");
    QTest::mouseClick(dlg.m_checkDynamic, Qt::LeftButton, {}, QPoint(8, 12));
    EXPECT_EQ(dlg.m_motion.m_strVoteDll, "2");
    // The live display is kept twice, as the text stored with the motion and as m_bDynamic, and
    // one click has to change both.
    EXPECT_EQ(dlg.m_bDynamic, 0);
    QTest::mouseClick(dlg.m_checkTimeLimit, Qt::LeftButton, {}, QPoint(8, 12));
    EXPECT_EQ(dlg.m_motion.m_strVoteTimelRes, "1");
    // Turning the limit on must also yield a number of seconds, here "5", because the motion had
    // none chosen yet.
    EXPECT_EQ(dlg.m_motion.m_strVoteTimelValue, "5");
    EXPECT_TRUE(dlg.m_comboTime->isEnabled());
    dlg.m_comboTime->setCurrentIndex(6);
    EXPECT_EQ(dlg.m_motion.m_strVoteTimelValue, "90");
    // The list is editable, so a number of seconds that is typed goes into the working copy just
    // like a chosen one.
    dlg.m_comboTime->setEditText(QStringLiteral("75"));
    EXPECT_EQ(dlg.m_motion.m_strVoteTimelValue, "75");
    // Turning the limit off changes the flag to "2" but keeps the 75 seconds, and both are stored
    // that way when the vote starts.
    QTest::mouseClick(dlg.m_checkTimeLimit, Qt::LeftButton, {}, QPoint(8, 12));
    EXPECT_EQ(dlg.m_motion.m_strVoteTimelRes, "2");
    EXPECT_FALSE(dlg.m_comboTime->isEnabled());

    // 表决开始 stores them with the motion (by its key).
    theApp.m_bSignInDone = 1;
    // Until this click the settings live only in the working copy. Starting the vote writes them
    // to the motion's row, before a single key has been counted.
    QTest::mouseClick(&dlg.m_btnVoteStart, Qt::LeftButton);
    EXPECT_EQ(Column(QStringLiteral("议案"), "VoteBase"), Text("FrmMeeVote", "cbBaseTwo"));
    EXPECT_EQ(Column(QStringLiteral("议案"), "VoteAbet"), Text("FrmMeeVote", "cbAbetTwo"));
    EXPECT_EQ(Column(QStringLiteral("议案"), "VoteAbetValue"), "66");
    EXPECT_EQ(Column(QStringLiteral("议案"), "Unit"), "1");
    EXPECT_EQ(Column(QStringLiteral("议案"), "ViewPer"), "2");
    EXPECT_EQ(Column(QStringLiteral("议案"), "VoteDll"), "2");
    EXPECT_EQ(Column(QStringLiteral("议案"), "VoteTimelRes"), "2");
    EXPECT_EQ(Column(QStringLiteral("议案"), "VoteTimelValue"), "75");
}

// A refused start must leave no trace: no request in the mailbox, no running vote, the list still
// usable and the motion's row unchanged.
TEST_F(VotePage, RefusalsBeforeASignInAndForAnUnknownType) {
    AddMotion({.name = QStringLiteral("议案")});
    AddMotion({.name = QStringLiteral("旧类型"), .typeText = QStringLiteral("无名类型")});
    CVoteDlg& dlg = MakePage();
    ClickRow(0);
    theApp.m_bSignInDone = 0;
    QTest::mouseClick(&dlg.m_btnVoteStart, Qt::LeftButton);
    ASSERT_EQ(boxes.Count(), 1);
    EXPECT_EQ(boxes.Boxes()[0].text, Text("FrmMeeVote", "MsgLogFirst"));
    EXPECT_EQ(boxes.Boxes()[0].caption, Text("FrmMeeVote", "MsgClew"));
    EXPECT_EQ(boxes.Boxes()[0].flags, ui::MB_ICONINFORMATION);
    EXPECT_EQ(theApp.m_bNewCommand, 0);
    EXPECT_EQ(dlg.m_bVoteRunning, 0);
    EXPECT_TRUE(dlg.m_listMotions.isEnabled());

    // A type text of none of the seven keeps the type before, and cannot be started.
    ClickRow(1);
    EXPECT_FALSE(dlg.m_bVoteTypeKnown);
    // The type number still reads 0 from the motion clicked before and looks valid. It is
    // m_bVoteTypeKnown that stops the start, so the number alone must not be relied on.
    EXPECT_EQ(dlg.m_count.m_nVoteType, 0);
    theApp.m_bSignInDone = 1;
    // The box of the first refusal is removed, so that the count of 1 below belongs to the second.
    boxes.Clear();
    QTest::mouseClick(&dlg.m_btnVoteStart, Qt::LeftButton);
    ASSERT_EQ(boxes.Count(), 1);
    EXPECT_EQ(boxes.Boxes()[0].text, Text("FrmMeeVote", "MsgBadType"));
    EXPECT_EQ(theApp.m_bNewCommand, 0);
    EXPECT_EQ(dlg.m_bVoteRunning, 0);
    EXPECT_EQ(Column(QStringLiteral("旧类型"), "VoteState"), QStringLiteral("未表决"));
    EXPECT_EQ(Column(QStringLiteral("旧类型"), "result"), "");
}

// One vote is followed through its phases: start, opening word, poll with countdown and live
// counts, stop, final count and end word. After each step the test reads the mailbox, then the
// controls and both charts.
TEST_F(VotePage, AYesNoVoteStepByStep) {
    AddMotion({.name = QStringLiteral("议案"),
               .timelRes = QStringLiteral("1"),
               .timelValue = QStringLiteral("90")});
    CVoteDlg& dlg = MakePage();
    ClickRow(0);
    // All five key bits are set as if left over from an earlier vote. If the start did not clear
    // them, this unit would enter the first count.
    theApp.m_units[0].keys = 0x1F;
    theApp.m_units[0].micOpen = 1;
    theApp.m_bSignInDone = 1;
    dlg.OnVoteStart();
    Request r = TakeRequest();
    EXPECT_EQ(r.command, LINK_CMD_BEGIN);
    EXPECT_EQ(r.mode, LINK_MODE_VOTE_COMMAND);
    EXPECT_EQ(theApp.m_units[0].keys, 0); // the key bits are cleared
    EXPECT_EQ(dlg.m_bVoteRunning, 1);
    EXPECT_FALSE(dlg.m_listMotions.isEnabled());
    EXPECT_FALSE(dlg.m_btnVoteStart.isEnabled());
    EXPECT_FALSE(dlg.m_checkTimeLimit->isEnabled());
    EXPECT_FALSE(dlg.m_btnVoteEnd.isEnabled());
    // The key legend of a yes/no vote on both charts.
    EXPECT_EQ(ScreenModel().DrawMode(), CHART_LINES);
    EXPECT_EQ(ScreenModel().Line(0), Text("FrmScrText", "StaticVote1"));
    EXPECT_EQ(ScreenModel().Line(2), Text("FrmScrText", "StaticVote2"));
    EXPECT_EQ(dlg.m_chart.Model().Line(0), Text("FrmScrText", "StaticVote1"));
    EXPECT_TRUE(theApp.m_pScreenWnd->m_wndChart.isVisible());

    dlg.OnTimer(CVoteDlg::TIMER_VOTE_START);
    r = TakeRequest();
    // Type 0 asks for the three-key word, in line with CVoteCount::StartWord.
    EXPECT_EQ(r.command, LINK_CMD_VOTE_3KEY);
    EXPECT_EQ(r.mode, LINK_MODE_VOTE_COMMAND);
    dlg.OnTimer(CVoteDlg::TIMER_VOTE_OPEN);
    // Polling is asked for by the mode alone; the command is 0 because no further word has to be
    // sent.
    r = TakeRequest();
    EXPECT_EQ(r.command, 0);
    EXPECT_EQ(r.mode, LINK_MODE_VOTE_POLL);
    EXPECT_TRUE(dlg.m_btnVoteEnd.isEnabled());
    EXPECT_TRUE(dlg.m_btnKeyMonitor.isEnabled());
    EXPECT_EQ(dlg.m_nCountdown, 90);

    // Each countdown tick takes off one second and redraws the caption: 89 seconds are 1 minute
    // and 29 seconds.
    dlg.OnTimer(CVoteDlg::TIMER_VOTE_COUNTDOWN);
    EXPECT_EQ(dlg.m_nCountdown, 89);
    EXPECT_EQ(ScreenModel().Caption(), QStringLiteral("倒计时:01:29"));
    EXPECT_EQ(dlg.m_chart.Model().Caption(), QStringLiteral("倒计时:01:29"));

    // 30 for, 10 against, 5 abstain of 48 signed in; units 46-50 pressed two keys.
    theApp.SetUnitCounts(50, 1);
    // Units 0 to 29 press for, 30 to 39 against and 40 to 44 abstain. The last five hold two keys,
    // which count for nothing in a yes/no vote. The 3 not pressed come from 48 - 45, not from
    // looking for units without a key.
    for (int u = 0; u < 50; ++u)
        theApp.m_units[size_t(u)].keys = u < 30 ? 1 : u < 40 ? 2 : u < 45 ? 4 : 3;
    dlg.OnTimer(CVoteDlg::TIMER_VOTE_COUNT);
    const QString live = QStringLiteral("2:50:48:30:10:5:3:60.00%:20.00%:10.00%:本议案获得通过:");
    EXPECT_EQ(dlg.m_count.m_strResult, live);
    // The live count is already stored, along with the voted state and the time, so the row has a
    // result before the vote has ended.
    EXPECT_EQ(Column(QStringLiteral("议案"), "result"), live);
    EXPECT_EQ(Column(QStringLiteral("议案"), "VoteState"), Text("FrmMeeVote", "DateYes"));
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d{4}/\\d{2}/\\d{2}/-\\d{2}:\\d{2}:\\d{2}$"))
                    .match(Column(QStringLiteral("议案"), "PollTimel"))
                    .hasMatch());
    // Shown live: the table on both charts; the caption stays the countdown's.
    EXPECT_EQ(ScreenModel().DrawMode(), CHART_TABLE);
    // Kind is the vote type plus one in these tests: 1 here for type 0, 3 for type 2 and 6 for
    // type 5.
    EXPECT_EQ(ScreenModel().Kind(), 1);
    EXPECT_EQ(ScreenModel().Data1(), live);
    // The labels follow the number fields of the result in order: expected, signed in, the three
    // keys, not pressed. Like the result, each one is closed by a colon.
    EXPECT_EQ(ScreenModel().Data2(), Text("FrmMeeVote", "strYD") + ":" + Text("FrmMeeVote", "strQD") + ":" +
                                         Text("FrmScrText", "Static4") + ":" + Text("FrmScrText", "Static5") +
                                         ":" + Text("FrmScrText", "Static6") + ":" +
                                         Text("FrmScrText", "Static7") + ":");
    EXPECT_EQ(ScreenModel().m_nPercentLayout, 1);
    EXPECT_EQ(ScreenModel().Caption(), QStringLiteral("倒计时:01:29"));
    EXPECT_EQ(dlg.m_chart.Model().Data1(), live);
    EXPECT_EQ(dlg.m_chart.Model().Kind(), 1);

    // 表决结束: the counting lines, the stop word, the final count when the link is done.
    QTest::mouseClick(&dlg.m_btnVoteEnd, Qt::LeftButton);
    r = TakeRequest();
    EXPECT_EQ(r.command, LINK_CMD_VOTE_STOP);
    EXPECT_EQ(r.mode, LINK_MODE_VOTE_END);
    EXPECT_EQ(dlg.m_nCountdown, 0);
    EXPECT_FALSE(dlg.m_btnVoteEnd.isEnabled());
    EXPECT_FALSE(dlg.m_btnKeyMonitor.isEnabled());
    EXPECT_EQ(ScreenModel().DrawMode(), CHART_LINES);
    EXPECT_EQ(ScreenModel().Line(0), Text("FrmScrText", "StaticVote3"));
    EXPECT_EQ(ScreenModel().Caption(), "");
    // With m_bVotePollDone still 0 this tick changes nothing, so the step can be repeated until
    // the link reports its last pass.
    dlg.OnTimer(CVoteDlg::TIMER_VOTE_FINAL); // the link has not finished its pass
    EXPECT_EQ(dlg.m_phase, CVoteDlg::Phase::Ending);
    // The final count reads the units again and does not reuse the live result. One vote moves
    // from for to against: 29 of 50 is 58% and 11 of 50 is 22%.
    theApp.m_units[0].keys = 2; // a late press: for 29, against 11
    theApp.m_bVotePollDone = 1;
    dlg.OnTimer(CVoteDlg::TIMER_VOTE_FINAL);
    const QString final = QStringLiteral("2:50:48:29:11:5:3:58.00%:22.00%:10.00%:本议案获得通过:");
    EXPECT_EQ(dlg.m_count.m_strResult, final);
    EXPECT_EQ(Column(QStringLiteral("议案"), "result"), final);
    EXPECT_EQ(ScreenModel().Data1(), final);
    EXPECT_EQ(ScreenModel().Caption(), QStringLiteral("本议案获得通过")); // ViewPass "1"
    EXPECT_EQ(dlg.m_chart.Model().Caption(), QStringLiteral("本议案获得通过"));
    // The flag is taken back once it has been used; left at 1 it would let the next vote's final
    // count run before its last pass.
    EXPECT_EQ(theApp.m_bVotePollDone, 0);
    EXPECT_EQ(dlg.m_listMotions.GetItemText(0, 3), Text("FrmMeeVote", "DateYes"));
    EXPECT_TRUE(dlg.m_listMotions.isEnabled());
    EXPECT_TRUE(dlg.m_btnShowResult.isEnabled());
    EXPECT_TRUE(dlg.m_btnShowVerdict->isEnabled()); // after a yes/no vote
    // Start stays off here although the list is free again, and comes back only with the close
    // step.
    EXPECT_FALSE(dlg.m_btnVoteStart.isEnabled());
    // The vote still runs until the end word has been asked for.
    EXPECT_EQ(dlg.m_bVoteRunning, 1);
    EXPECT_EQ(theApp.m_bNewCommand, 0);
    dlg.OnTimer(CVoteDlg::TIMER_VOTE_CLOSE);
    r = TakeRequest();
    EXPECT_EQ(r.command, LINK_CMD_END);
    EXPECT_EQ(r.mode, LINK_MODE_VOTE_DONE);
    EXPECT_EQ(dlg.m_bVoteRunning, 0);
    EXPECT_TRUE(dlg.m_btnVoteStart.isEnabled());

    // 显示 only acts for a motion whose verdict is not shown by itself.
    dlg.m_motion.m_strViewPass = QStringLiteral("2");
    theApp.m_pScreenWnd->m_wndChart.SetCaption(QString(), 0);
    // The caption was emptied and ViewPass set to "2" just before, so the verdict seen now can
    // only have come from this call.
    dlg.OnShowVerdict();
    EXPECT_EQ(ScreenModel().Caption(), QStringLiteral("本议案获得通过"));
}

TEST_F(VotePage, WithoutALimitTheLiveCaptionAsksForKeysAndTheChartsRedrawOnlyOnAChange) {
    AddMotion({.name = QStringLiteral("议案"), .viewPass = QStringLiteral("2")});
    CVoteDlg& dlg = MakePage();
    ClickRow(0);
    StartToPolling();
    Press({1, 2});
    dlg.OnTimer(CVoteDlg::TIMER_VOTE_COUNT);
    EXPECT_EQ(ScreenModel().Caption(), QStringLiteral("请按相应键投票"));
    EXPECT_EQ(ScreenModel().DrawMode(), CHART_TABLE);
    // Marks on both charts: a count with the same result leaves them.
    theApp.m_pScreenWnd->m_wndChart.SetDrawMode(CHART_BAR, 1);
    // Counting never sets a bar chart here, so the bars serve as a mark: as long as they stand,
    // the chart has not been redrawn.
    dlg.m_chart.SetDrawMode(CHART_BAR, 1);
    dlg.OnTimer(CVoteDlg::TIMER_VOTE_COUNT);
    EXPECT_EQ(ScreenModel().DrawMode(), CHART_BAR);
    EXPECT_EQ(dlg.m_chart.Model().DrawMode(), CHART_BAR);
    // The second unit moves from against to for. The result text differs from the last one, and
    // that difference is what triggers the redraw.
    Press({1, 1});
    dlg.OnTimer(CVoteDlg::TIMER_VOTE_COUNT);
    EXPECT_EQ(ScreenModel().DrawMode(), CHART_TABLE);
    EXPECT_EQ(dlg.m_chart.Model().DrawMode(), CHART_TABLE);
    // Another panel on the screen: the next count puts the chart back.
    theApp.m_pScreenWnd->ShowTextPanel();
    // The result has not changed, yet the chart must return: a hidden chart is a reason of its own
    // to show it again.
    dlg.OnTimer(CVoteDlg::TIMER_VOTE_COUNT);
    EXPECT_TRUE(theApp.m_pScreenWnd->m_wndChart.isVisible());
    EndAndClose();
    EXPECT_EQ(ScreenModel().Caption(), QStringLiteral("投票结果"));
    EXPECT_EQ(dlg.m_chart.Model().Caption(), QStringLiteral("投票结果")); // the verdict waits for 显示
    dlg.OnShowVerdict();
    // Two votes of the 50 expected are 4%, which is not more than 50, although both who pressed
    // were in favour.
    EXPECT_EQ(ScreenModel().Caption(), QStringLiteral("本议案未获通过"));
}

TEST_F(VotePage, ATimeLimitOfZeroEndsOneSecondAfterThePollStarts) {
    AddMotion(
        {.name = QStringLiteral("议案"), .timelRes = QStringLiteral("1"), .timelValue = QStringLiteral("0")});
    CVoteDlg& dlg = MakePage();
    ClickRow(0);
    StartToPolling();
    EXPECT_EQ(dlg.m_nCountdown, 0);
    // The first tick finds the countdown already at 0 and ends the vote by itself, with the same
    // stop word as the end button.
    dlg.OnTimer(CVoteDlg::TIMER_VOTE_COUNTDOWN);
    EXPECT_EQ(dlg.m_phase, CVoteDlg::Phase::Ending);
    EXPECT_EQ(TakeRequest().command, LINK_CMD_VOTE_STOP);
}

// Vote flag VoteDll "0" switches the live display off. That must affect only the charts: the row
// in the database is still updated at each count.
TEST_F(VotePage, WithoutDynamicDisplayOnlyTheFinalResultIsShownButEveryCountIsStored) {
    AddMotion({.name = QStringLiteral("三选多"),
               .type = 2,
               .base = "",
               .abet = "",
               .unit = "0",
               .viewPer = "0",
               .viewPass = "0",
               .voteDll = "0",
               .candidate = QStringLiteral("甲:乙:丙:丁:戊:")});
    CVoteDlg& dlg = MakePage();
    ClickRow(0);
    StartToPolling();
    // The legend: three keys beside the three names (only three of the stored five).
    EXPECT_EQ(ScreenModel().DrawMode(), CHART_LIST);
    EXPECT_EQ(ScreenModel().ListItem(0), Text("FrmScrText", "StaticEle1"));
    // The list has two columns of five places: 0 to 4 hold the key texts and 5 to 9 the names. A
    // three-key vote leaves the last two places of each column empty.
    EXPECT_EQ(ScreenModel().ListItem(3), "");
    EXPECT_EQ(ScreenModel().ListItem(5), QStringLiteral("甲"));
    EXPECT_EQ(ScreenModel().ListItem(7), QStringLiteral("丙"));
    EXPECT_EQ(ScreenModel().ListItem(8), "");
    Press({3, 5, 0, 1});
    dlg.OnTimer(CVoteDlg::TIMER_VOTE_COUNT);
    // Keys 3 and 5 each set two bits: key 1 is pressed by three units, keys 2 and 3 by one each.
    EXPECT_EQ(Column(QStringLiteral("三选多"), "result"), "3:1:1:");
    EXPECT_EQ(ScreenModel().DrawMode(), CHART_LIST);
    EndAndClose();
    EXPECT_EQ(ScreenModel().DrawMode(), CHART_TABLE);
    EXPECT_EQ(ScreenModel().Kind(), 3);
    EXPECT_EQ(ScreenModel().Data1(), "3:1:1:");
    // The result has three numbers, but the labels handed over are the stored candidate text with
    // all five names.
    EXPECT_EQ(ScreenModel().Data2(), QStringLiteral("甲:乙:丙:丁:戊:"));
    EXPECT_EQ(ScreenModel().Caption(), QStringLiteral("投票结果"));
}

TEST_F(VotePage, ScoringTakesTheMotionsScoresOrTheSettings) {
    AddMotion({.name = QStringLiteral("评分一"), .type = 5, .mark = QStringLiteral("10:20:")});
    AddMotion({.name = QStringLiteral("评分二"), .type = 5, .mark = QStringLiteral("1:2:3:4:5:")});
    AddMotion({.name = QStringLiteral("评分三"), .type = 5});
    CVoteDlg& dlg = MakePage();
    // The motion with five scores is clicked first on purpose; only then can the next click show
    // whether old scores are left in the places that a shorter list does not fill.
    ClickRow(1);
    EXPECT_EQ(dlg.m_count.m_strScore, (std::array<QString, 5>{"1", "2", "3", "4", "5"}));
    ClickRow(0); // two scores: the others are not those of the motion before
    EXPECT_EQ(dlg.m_count.m_strScore, (std::array<QString, 5>{"10", "20", "", "", ""}));
    ClickRow(2); // no scores of its own: the settings' 0:25:50:75:100:
    EXPECT_EQ(dlg.m_count.m_strScore, (std::array<QString, 5>{"0", "25", "50", "75", "100"}));
    EXPECT_EQ(dlg.m_btnVoteStart.text(), Text("FrmMeeVote", "BtnVoteStart3"));
    StartToPolling();
    EXPECT_EQ(ScreenModel().Line(0), Text("FrmScrText", "StaticScoring1"));
    Press({1, 2, 16, 16});
    EndAndClose();
    // The settings' scores apply: 0 + 25 + 100 + 100 = 225 over four presses is 56.25.
    EXPECT_EQ(Column(QStringLiteral("评分三"), "result"), "56.25:");
    EXPECT_EQ(ScreenModel().Kind(), 6);
    EXPECT_EQ(ScreenModel().Data2(), Text("FrmScrText", "Static8") + ":");
}

TEST_F(VotePage, SatisfactionLabelsNameTheThreeKeys) {
    AddMotion({.name = QStringLiteral("测评"), .type = 6, .abet = "", .viewPass = "0"});
    CVoteDlg& dlg = MakePage();
    ClickRow(0);
    StartToPolling();
    EXPECT_EQ(ScreenModel().ListItem(5), QStringLiteral("满意"));
    EXPECT_EQ(ScreenModel().ListItem(6), QStringLiteral("基本满意"));
    EXPECT_EQ(ScreenModel().ListItem(7), QStringLiteral("不满意"));
    Press({1, 2, 4});
    dlg.OnTimer(CVoteDlg::TIMER_VOTE_COUNT);
    EXPECT_TRUE(ScreenModel().Data2().contains(QStringLiteral(":满意:基本满意:不满意:")));
    // Labels 0 and 1 are the expected and signed-in texts and label 2 is the first key, so the
    // second key's name stands at 3.
    EXPECT_EQ(dlg.m_chart.Model().Label(3), QStringLiteral("基本满意"));
}

// The row is deleted behind the page's back while it polls. Two live counts and the final one then
// each fail to find it, and one box must do for all three.
TEST_F(VotePage, AStoreThatFindsNoRowIsReportedOnce) {
    AddMotion({.name = QStringLiteral("议案")});
    CVoteDlg& dlg = MakePage();
    ClickRow(0);
    StartToPolling();
    CDbConnection conn;
    conn.Open(DbPath());
    ASSERT_EQ(conn.Execute(QStringLiteral("delete from Overture")), 1);
    conn.Close();
    dlg.OnTimer(CVoteDlg::TIMER_VOTE_COUNT);
    dlg.OnTimer(CVoteDlg::TIMER_VOTE_COUNT);
    EndAndClose();
    ASSERT_EQ(boxes.Count(), 1);
    EXPECT_EQ(boxes.Boxes()[0].text, Text("FrmMeeVote", "MsgNoMotion"));
    // The failed store must not keep the vote open: the stop and end steps still run to their end.
    EXPECT_EQ(dlg.m_bVoteRunning, 0);
    // Nothing can be started again on the motion that is gone.
    EXPECT_FALSE(dlg.m_btnVoteStart.isEnabled());
    EXPECT_FALSE(dlg.m_btnShowResult.isEnabled());
}

TEST_F(VotePage, TheCandidatesAreEditedOnlyBetweenVotes) {
    const QString key = AddMotion({.name = QStringLiteral("五选一"),
                                   .type = 3,
                                   .state = QStringLiteral("已表决"),
                                   .candidate = QStringLiteral("甲:乙:丙:丁:戊:")});
    CVoteDlg& dlg = MakePage();
    ClickRow(0);
    int runs = 0;
    // The member stands in for running the dialog. It receives the dialog already filled by the
    // page, may change its fields as an operator would, and returns the button that closed it.
    dlg.m_runCandidateDlg = [&](CCandidateDlg& c) {
        ++runs;
        EXPECT_EQ(c.m_nVoted, 1);
        EXPECT_EQ(c.m_nVoteType, 3);
        EXPECT_EQ(c.m_strCandidate, QStringLiteral("甲:乙:丙:丁:戊:"));
        // The third name is "%1", a QString place marker. It must reach the column and the page as
        // plain text, not be replaced on the way.
        c.m_strCandidate = QStringLiteral("张三:李四:%1:王五:赵六:");
        return int(ui::IDOK);
    };
    dlg.OnCandidates();
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(Column(QStringLiteral("五选一"), "candidate"), QStringLiteral("张三:李四:%1:王五:赵六:"));
    EXPECT_EQ(dlg.m_strCandidateName[2], "%1");
    StartToPolling();
    EXPECT_FALSE(dlg.m_btnCandidates.isEnabled());
    // The handler is called directly, past the disabled button, so the refusal during a vote has
    // to come from the handler itself. The count of runs staying at 1 shows it.
    dlg.OnCandidates();
    EXPECT_EQ(runs, 1);
    // Cancel changes nothing; an empty string is not written.
    EndAndClose();
    // This dialog is closed with OK but hands back an empty text, and the names stored before must
    // survive it.
    dlg.m_runCandidateDlg = [](CCandidateDlg& c) {
        c.m_strCandidate.clear();
        return int(ui::IDOK);
    };
    dlg.OnCandidates();
    EXPECT_EQ(Column(QStringLiteral("五选一"), "candidate"), QStringLiteral("张三:李四:%1:王五:赵六:"));
    (void)key;
}

TEST_F(VotePage, TheMotionTextOnTheSecondaryScreen) {
    // The text file is looked for in a folder named after the meeting's date, which has to exist
    // before the file can be written.
    QDir().mkpath(pd.File("/MeeFile/") + meetingDate);
    testsupport::WriteFile(pd.File("/MeeFile/") + meetingDate + "/20260101120099.rtf",
                           "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0 Motion text body\\par}");
    AddMotion({.name = QStringLiteral("有文本"), .rtf = QStringLiteral("20260101120099.rtf")});
    AddMotion({.name = QStringLiteral("无文本")});
    AddMotion({.name = QStringLiteral("坏路径"), .rtf = QStringLiteral("../../System/serial.ini")});
    CVoteDlg& dlg = MakePage();
    CRichTextCtrl& text = theApp.m_pScreenWnd->m_wndText;
    ClickRow(0);
    EXPECT_TRUE(text.isVisible());
    EXPECT_TRUE(text.toPlainText().contains(QStringLiteral("Motion text body")));
    ClickRow(1);
    // Without a text file the motion's name is shown in its place, moved down by three line breaks
    // and in by two tabs.
    EXPECT_EQ(text.toPlainText(), QStringLiteral("\n\n\n\t\t无文本"));
    QTextCursor c(text.document());
    // At the end of the text the cursor reports the format of the character before it, which is
    // the last one of the name.
    c.movePosition(QTextCursor::End);
    EXPECT_EQ(c.charFormat().fontPointSize(), 45);
    EXPECT_EQ(c.charFormat().foreground().color(), QColor(255, 255, 255));
    // The name leads out of the meeting's folder. The screen then stays empty: neither that file
    // nor the motion's name is shown, and the text of the row before is gone.
    ClickRow(2);
    EXPECT_EQ(text.toPlainText(), "");
    (void)dlg;
}

// Both dialogs are replaced by functions that check what the page filled in and return as if
// cancelled, so nothing waits for an operator.
TEST_F(VotePage, ResultDialogAndKeyMonitorGetTheirValues) {
    AddMotion({.name = QStringLiteral("议案"),
               .viewPer = QStringLiteral("2"),
               .state = QStringLiteral("已表决"),
               .result = QStringLiteral("2:50:48:30:10:5:3:60.00%:20.00%:10.00%:本议案获得通过:")});
    CVoteDlg& dlg = MakePage();
    ClickRow(0);
    int results = 0, monitors = 0;
    dlg.m_runResultDlg = [&](CResultDlg& r) {
        ++results;
        EXPECT_EQ(r.m_strMotionName, QStringLiteral("议案"));
        EXPECT_EQ(r.m_nVoteType, 0);
        EXPECT_EQ(r.m_strResult, QStringLiteral("2:50:48:30:10:5:3:60.00%:20.00%:10.00%:本议案获得通过:"));
        // The layout follows the motion's ViewPer: "2" gives 2 here, while the live vote above has
        // 1.
        EXPECT_EQ(r.m_nPercentLayout, 2);
        EXPECT_EQ(r.m_strScreenWidth, "1024");
        return int(ui::IDCANCEL);
    };
    dlg.m_runKeyMonitorDlg = [&](CKeyMonitorDlg& k) {
        ++monitors;
        EXPECT_EQ(k.m_strMeetingName, meeting);
        EXPECT_EQ(k.m_nVoteType, 0);
        return int(ui::IDCANCEL);
    };
    QTest::mouseClick(&dlg.m_btnShowResult, Qt::LeftButton);
    EXPECT_EQ(results, 1);
    // The monitor button works only while keys are polled, so the vote must be brought that far
    // before the click.
    StartToPolling();
    QTest::mouseClick(&dlg.m_btnKeyMonitor, Qt::LeftButton);
    EXPECT_EQ(monitors, 1);
}

TEST_F(VotePage, EveryButtonAndTheListCellsReachAssistiveTechnology) {
    AddMotion({.name = QStringLiteral("预算报告")});
    CVoteDlg& dlg = MakePage();
    ClickRow(0);
    // Only direct children of the page are gathered, so buttons nested in another widget are not
    // part of this check.
    const QList<QAbstractButton*> buttons = dlg.findChildren<QAbstractButton*>(Qt::FindDirectChildrenOnly);
    QStringList names;
    for (QAbstractButton* b : buttons) {
        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(b);
        ASSERT_NE(iface, nullptr);
        const QString name = iface->text(QAccessible::Name);
        EXPECT_FALSE(name.isEmpty()) << b->metaObject()->className();
        // The spoken name must equal the caption, so a button whose caption changes with the vote
        // type is announced by its current one.
        EXPECT_EQ(name, b->text());
        names << name;
    }
    for (const char* key : {"BtnVoteStart1", "BtnVoteEnd1", "IDC_QUERY_REAULT", "IDC_SHOWSELE_BUTTON"})
        EXPECT_TRUE(names.contains(Text("FrmMeeVote", key))) << key;
    EXPECT_TRUE(names.contains(QStringLiteral("在线监控")));
    EXPECT_TRUE(names.contains(QStringLiteral("显示")));

    QAccessibleInterface* list = QAccessible::queryAccessibleInterface(&dlg.m_listMotions);
    ASSERT_NE(list, nullptr);
    // The list must offer a table interface, as a reader needs rows and columns to reach a single
    // cell. Column 1 is the motion's name and column 3 its state.
    QAccessibleTableInterface* table = list->tableInterface();
    ASSERT_NE(table, nullptr);
    ASSERT_EQ(table->rowCount(), 1);
    QAccessibleInterface* cell = table->cellAt(0, 1);
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->text(QAccessible::Name), QStringLiteral("预算报告"));
    EXPECT_EQ(table->cellAt(0, 3)->text(QAccessible::Name), QStringLiteral("未表决"));
}
