// The sign-in page without a link: its steps driven through its timers, the mailbox
// requests they leave, the unit list, the counts, the secondary screen's chart and name
// grid, the edits, and the stores with their failures.
#include <QAccessible>
#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QSet>
#include <gtest/gtest.h>

#include "link/LinkProtocol.h"
#include "meeting/MeetingFixture.h"
#include "meeting/SignInDlg.h"
#include "support/DbHolder.h"

using namespace meetingtest;

namespace {

// The two signs below are the texts stored in the sign columns, so the database checks compare
// against them.
const QString kMeeting = QStringLiteral("Plenary");
const QString kPresent = QStringLiteral("已到");
const QString kAbsent = QStringLiteral("未到");

// The tests play the part of the link: the page leaves a request in theApp, ExpectRequest checks
// and takes it, SignIn writes the units' answers, and Fire runs the next timer step at once.
class SignInPage : public MeetingTest {
protected:
    // The row says 15 due, 18 delegates exist and most pages get 20 units. As the three numbers
    // differ, a count taken from the wrong source shows up: with 12 signed in, the absent are 15 -
    // 12 = 3, not 6 or 8.
    void SetUp() override {
        MeetingTest::SetUp();
        Meeting m;
        m.name = kMeeting;
        m.due = QStringLiteral("15");
        AddMeeting(m);
        for (int n = 1; n <= 18; ++n)
            AddDelegate(kMeeting, QString::number(n), QStringLiteral("代表%1").arg(n));
    }

    // A page on its host with the unit count of the moment.
    std::unique_ptr<CSignInDlg> MakePage(int units, const QString& width = QStringLiteral("1024")) {
        // The unit count, the meeting and the screen fields are all in place before Create.
        theApp.SetUnitCounts(units, 1);
        auto page = std::make_unique<CSignInDlg>();
        page->m_strMeetingName = kMeeting;
        page->m_strScreenWidth = width;
        page->m_strScreenHeight = QStringLiteral("768");
        page->m_clrScreenBack = 0x800000;
        page->m_clrScreenText = 0x00FFFF;
        page->Create(&host);
        host.resize(1024, 741);
        host.show();
        return page;
    }

    // The timer is armed with its period; its expiry runs now.
    static void Fire(CSignInDlg& page, int id, int ms) {
        // EXPECT, not ASSERT: a wrong period is reported and the step still runs, so the rest of
        // the test can go on.
        EXPECT_TRUE(page.m_timers.IsActive(id)) << "timer " << id;
        EXPECT_EQ(page.m_timers.Interval(id), ms) << "timer " << id;
        page.OnTimer(id);
    }
    // Takes the request after checking it, so that a later call proves a new request and does not
    // see this one again.
    static void ExpectRequest(int word, int mode) {
        EXPECT_EQ(theApp.m_bNewCommand, 1);
        EXPECT_EQ(theApp.m_nLinkMode, mode);
        // A poll request is told by its mode alone; word is ignored there and callers pass 0.
        if (mode != LINK_MODE_SIGNIN_POLL) {
            EXPECT_EQ(theApp.m_nCommand, word);
        }
        theApp.m_bNewCommand = 0; // the tick took it
    }
    static void SignIn(std::initializer_list<int> units) {
        // Units count from 1, m_units from 0: unit 19 is m_units[18].
        for (int n : units)
            theApp.m_units[size_t(n - 1)].signedIn = 1;
    }
    // A whole sign-in with the given units answering; the final pass done at once.
    void RunSignIn(CSignInDlg& page, std::initializer_list<int> units, bool supplement = false) {
        // The order matters. The units answer after the click, because a plain start clears
        // earlier sign-ins, and m_bSignInPollDone is set after the end click, because the final
        // step waits for it.
        if (supplement)
            QTest::mouseClick(&page.m_btnSupplement, Qt::LeftButton);
        else
            QTest::mouseClick(&page.m_btnStart, Qt::LeftButton);
        Fire(page, supplement ? CSignInDlg::TIMER_SIGNIN_SUPPLEMENT : CSignInDlg::TIMER_SIGNIN_START, 1000);
        Fire(page, CSignInDlg::TIMER_SIGNIN_OPEN, 2000);
        SignIn(units);
        Fire(page, CSignInDlg::TIMER_SIGNIN_REFRESH, 1000);
        QTest::mouseClick(&page.m_btnEnd, Qt::LeftButton);
        theApp.m_bSignInPollDone = 1;
        Fire(page, CSignInDlg::TIMER_SIGNIN_FINAL, 1000);
        Fire(page, CSignInDlg::TIMER_SIGNIN_CLOSE, 500);
        // Takes the end word, so the caller goes on with an empty mailbox.
        theApp.m_bNewCommand = 0;
    }

    // Both accessors use m_pScreenWnd without a null check, so a page step must have put up the
    // screen first.
    static const ResultChartModel& Chart() { return theApp.m_pScreenWnd->m_wndChart.Model(); }
    static const NameGridModel& Grid() { return theApp.m_pScreenWnd->m_wndGrid.Model(); }
    static QStringList GridCells() {
        QStringList cells;
        for (int i = 0; i < Grid().CellCount(); ++i)
            cells << Grid().Cell(i);
        return cells;
    }

    // A fixture member, so it outlives the page that a test holds as a local. The page is
    // destroyed first and leaves its parent, so the host does not delete it a second time.
    QWidget host;
};

QString AccessibleName(QWidget* w) {
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(w);
    return a ? a->text(QAccessible::Name) : QString();
}

} // namespace

TEST_F(SignInPage, BeforeTheFirstSignIn) {
    auto page = MakePage(20);
    EXPECT_EQ(page->parentWidget(), &host);
    EXPECT_EQ(page->m_btnStart.text(), QStringLiteral("签到开始"));
    EXPECT_EQ(page->m_btnEnd.text(), QStringLiteral("签到结束"));
    EXPECT_EQ(page->m_btnSupplement.text(), QStringLiteral("补签到"));
    EXPECT_EQ(page->m_pTimedCheck->text(), QStringLiteral("定时签到："));
    // Comes from DueNum of the meeting row, not from the 18 delegates or the 20 units.
    EXPECT_EQ(page->m_pDue->text(), QStringLiteral("15"));
    EXPECT_EQ(page->m_pCountdown->text(), QStringLiteral("00:00"));
    // Only the start and the timed check can be used.
    EXPECT_TRUE(page->m_btnStart.isEnabled());
    EXPECT_TRUE(page->m_pTimedCheck->isEnabled());
    for (QWidget* w : std::initializer_list<QWidget*>{
             &page->m_btnEnd, &page->m_btnSupplement, &page->m_btnUnitOk, &page->m_btnLegalOk,
             page->m_pSecondsEdit, &page->m_btnPresentList, &page->m_btnPresentUp, &page->m_btnPresentDown,
             &page->m_btnAbsentList, &page->m_btnAbsentUp, &page->m_btnAbsentDown})
        EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
    // A hidden column and eight groups of three.
    EXPECT_EQ(page->m_listStatus.GetColumnCount(), 25);
    // Group g, counted from 0, starts at column 1 + 3 * g with the number, followed by name and
    // state; eight groups therefore need 25 columns. With 20 units two of them are filled.
    EXPECT_EQ(page->m_listStatus.GetColumnWidth(0), 0);
    EXPECT_EQ(page->m_listStatus.GetHeaderCtrl()->m_headings.value(1), QStringLiteral("单元号"));
    EXPECT_EQ(page->m_listStatus.GetHeaderCtrl()->m_headings.value(2), QStringLiteral("代表姓名"));
    EXPECT_EQ(page->m_listStatus.GetHeaderCtrl()->m_headings.value(3), QStringLiteral("状态"));
    EXPECT_EQ(page->m_nUnits, 20);
    EXPECT_EQ(page->m_strUnitName[17], QStringLiteral("代表18"));

    // The timed check: the seconds edit follows it.
    QTest::mouseClick(page->m_pTimedCheck, Qt::LeftButton, {}, QPoint(8, 14));
    EXPECT_TRUE(page->m_bTimed);
    EXPECT_TRUE(page->m_pSecondsEdit->isEnabled());
    // A check box reacts to clicks on its indicator and label, so the position is given near the
    // left edge instead of the default centre.
    QTest::mouseClick(page->m_pTimedCheck, Qt::LeftButton, {}, QPoint(8, 14));
    EXPECT_FALSE(page->m_pSecondsEdit->isEnabled());
}

// One run from start to end: begin word, start word after 1000 ms, polling after another 2000, a
// refresh each second, then stop word, final pass, store and end word.
TEST_F(SignInPage, EachStepRequestsItsWordAndShowsItsPrompt) {
    auto page = MakePage(20);
    SignIn({3, 4}); // from an earlier sign-in: a start clears them
    QTest::mouseClick(&page->m_btnStart, Qt::LeftButton);
    ExpectRequest(LINK_CMD_BEGIN, LINK_MODE_COMMAND);
    // Unit 3 was signed in above; the click itself clears it, before any timer step runs.
    EXPECT_EQ(theApp.m_units[2].signedIn, 0);
    EXPECT_EQ(page->m_bSignInRunning, 1);
    EXPECT_EQ(theApp.m_bSignInDone, 0);
    EXPECT_FALSE(page->m_btnStart.isEnabled());
    EXPECT_FALSE(page->m_btnSupplement.isEnabled());
    EXPECT_FALSE(page->m_pTimedCheck->isEnabled());
    // The prompt on the screen's chart, in the text colour, on the screen's background.
    EXPECT_TRUE(theApp.m_pScreenWnd->isVisible());
    EXPECT_TRUE(theApp.m_pScreenWnd->m_wndChart.isVisibleTo(theApp.m_pScreenWnd));
    // Width and height are the two texts set in MakePage.
    EXPECT_EQ(theApp.m_pScreenWnd->geometry(), QRect(1280, 0, 1024, 768));
    EXPECT_EQ(Chart().DrawMode(), CHART_LINES);
    EXPECT_EQ(Chart().Line(0), QStringLiteral("现在开始签到"));
    EXPECT_EQ(Chart().Line(1), QString());
    EXPECT_EQ(Chart().Line(2), QStringLiteral("请各位代表按签到键"));
    EXPECT_EQ(Chart().ItemColour(), 0x00FFFFu);
    EXPECT_EQ(Chart().BackColour(), 0x800000u);

    Fire(*page, CSignInDlg::TIMER_SIGNIN_START, 1000);
    ExpectRequest(LINK_CMD_SIGNIN_START, LINK_MODE_COMMAND);
    // Ending has to wait until the polling begins with the next step.
    EXPECT_FALSE(page->m_btnEnd.isEnabled());
    Fire(*page, CSignInDlg::TIMER_SIGNIN_OPEN, 2000);
    ExpectRequest(0, LINK_MODE_SIGNIN_POLL);
    EXPECT_TRUE(page->m_btnEnd.isEnabled());
    EXPECT_FALSE(page->m_timers.IsActive(CSignInDlg::TIMER_SIGNIN_COUNTDOWN));

    // Every second: the list and the counts, on the page and on the screen.
    SignIn({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 19});
    // Twelve units answer, 1 to 11 and 19. Unit 19 has no delegate but counts all the same, so 12
    // are signed in and 15 - 12 = 3 are absent.
    Fire(*page, CSignInDlg::TIMER_SIGNIN_REFRESH, 1000);
    EXPECT_EQ(page->m_pDue->text(), QStringLiteral("15"));
    EXPECT_EQ(page->m_pAbsent->text(), QStringLiteral("3"));
    EXPECT_EQ(page->m_pSigned->text(), QStringLiteral("12"));
    EXPECT_EQ(Chart().DrawMode(), CHART_TABLE);
    EXPECT_EQ(Chart().Kind(), 7);
    // Six fields parted by ASCII colons: due, signed in, absent and three empty ones. The labels
    // in Data2 end in a full-width colon, which is a different character from the separator.
    EXPECT_EQ(Chart().Data1(), QStringLiteral("15:12:3:::"));
    EXPECT_EQ(Chart().Data2(), QStringLiteral("应到：:已 到：:未 到：:::"));
    EXPECT_EQ(Chart().Title(), QString());
    EXPECT_EQ(page->m_listStatus.GetItemText(0, 3), QStringLiteral("已签到"));
    EXPECT_EQ(page->m_listStatus.GetItemText(11, 3), QStringLiteral("-----"));
    // A group has nineteen rows: unit 19 ends the first in row 18, and unit 20 opens the second in
    // row 0, with its number in column 4 and its state in column 6.
    EXPECT_EQ(page->m_listStatus.GetItemText(18, 3), QStringLiteral("已签到")); // unit 19
    EXPECT_EQ(page->m_listStatus.GetItemText(0, 4), QStringLiteral("20"));
    EXPECT_EQ(page->m_listStatus.GetItemText(0, 6), QStringLiteral("-----"));

    // The end: stop word, the final pass awaited, the store, then the end word.
    QTest::mouseClick(&page->m_btnEnd, Qt::LeftButton);
    ExpectRequest(LINK_CMD_SIGNIN_STOP, LINK_MODE_SIGNIN_END);
    // Done and running are both 1 in this phase: the sign-in has been ended, but the page still
    // has to collect the last answers and store them.
    EXPECT_EQ(theApp.m_bSignInDone, 1);
    EXPECT_EQ(page->m_bSignInRunning, 1);
    EXPECT_FALSE(page->m_timers.IsActive(CSignInDlg::TIMER_SIGNIN_REFRESH));
    EXPECT_EQ(Chart().Line(0), QStringLiteral("签到结束"));
    EXPECT_EQ(Chart().Line(2), QStringLiteral("正在统计签到人数，请稍候"));
    for (QWidget* w : std::initializer_list<QWidget*>{&page->m_btnStart, &page->m_btnSupplement,
                                                      &page->m_btnEnd, &page->m_btnUnitOk})
        EXPECT_FALSE(w->isEnabled());
    // Until m_bSignInPollDone is set the final step keeps its timer and stores nothing; storing
    // now could miss the last answers.
    Fire(*page, CSignInDlg::TIMER_SIGNIN_FINAL, 1000); // the pass is not done yet
    EXPECT_TRUE(page->m_timers.IsActive(CSignInDlg::TIMER_SIGNIN_FINAL));
    EXPECT_EQ(Query1(MeetingDb(kMeeting), QStringLiteral("select count(*) from SignIn")),
              QStringLiteral("0"));
    theApp.m_bSignInPollDone = 1;
    Fire(*page, CSignInDlg::TIMER_SIGNIN_FINAL, 1000);
    // The flag is used up here, so that the next run waits for its own final pass.
    EXPECT_EQ(theApp.m_bSignInPollDone, 0);
    // One row for each of the 20 units, signed in or not and with or without a delegate. The
    // number signed in, 12, goes to Mottag.
    EXPECT_EQ(Query1(MeetingDb(kMeeting), QStringLiteral("select count(*) from SignIn")),
              QStringLiteral("20"));
    EXPECT_EQ(Query1(QStringLiteral("/System/SystemData.mdb"),
                     QStringLiteral("select SignIn from Mottag where MeeName = ?"), {kMeeting}),
              QStringLiteral("12"));
    EXPECT_EQ(Chart().Data1(), QStringLiteral("15:12:3:::"));
    // The store itself requests nothing; the end word waits for the next timer, 500 ms later.
    EXPECT_FALSE(theApp.m_bNewCommand);
    Fire(*page, CSignInDlg::TIMER_SIGNIN_CLOSE, 500);
    ExpectRequest(LINK_CMD_END, LINK_MODE_COMMAND);
    EXPECT_EQ(page->m_bSignInRunning, 0);
    for (QWidget* w : std::initializer_list<QWidget*>{&page->m_btnStart, &page->m_btnSupplement,
                                                      &page->m_btnUnitOk, &page->m_btnPresentList,
                                                      &page->m_btnAbsentList, page->m_pTimedCheck})
        EXPECT_TRUE(w->isEnabled()) << w->objectName().toStdString();
    // Paging needs a list on the screen, so the arrows stay off until a list button is clicked.
    EXPECT_FALSE(page->m_btnPresentUp.isEnabled());
    // The seconds edit only with the check on.
    EXPECT_FALSE(page->m_pSecondsEdit->isEnabled());
    EXPECT_EQ(boxes.Count(), 0);
}

TEST_F(SignInPage, TheUnitListHoldsEveryUnit) {
    // A later row of the same number and a row of "025": the list takes the first row
    // of the unit's number, read by value.
    AddDelegate(kMeeting, QStringLiteral("5"), QStringLiteral("second five"));
    AddDelegate(kMeeting, QStringLiteral("025"), QStringLiteral("twenty-five"));
    {
        auto page = MakePage(30);
        SignIn({20, 30});
        page->FillStatusList();
        ASSERT_EQ(page->m_listStatus.GetItemCount(), 19);
        EXPECT_EQ(page->m_listStatus.GetItemText(4, 2), QStringLiteral("代表5"));
        EXPECT_EQ(page->m_listStatus.GetItemText(0, 0), QStringLiteral("1"));
        // Units 20-30 in the second group, rows 0 to 10.
        EXPECT_EQ(page->m_listStatus.GetItemText(0, 4), QStringLiteral("20"));
        EXPECT_EQ(page->m_listStatus.GetItemText(0, 6), QStringLiteral("已签到"));
        EXPECT_EQ(page->m_listStatus.GetItemText(10, 4), QStringLiteral("30"));
        EXPECT_EQ(page->m_listStatus.GetItemText(5, 5), QStringLiteral("twenty-five")); // unit 25
        EXPECT_EQ(page->m_listStatus.GetItemText(11, 4), QString());
        // The name lists take the same delegates.
        EXPECT_EQ(page->m_strUnitName[4], QStringLiteral("代表5"));
        EXPECT_EQ(page->m_strUnitName[24], QStringLiteral("twenty-five"));
    }
    // 250 units: fourteen groups; unit 250 in row 2 of the last one.
    auto page = MakePage(250);
    SignIn({250});
    page->FillStatusList();
    EXPECT_EQ(page->m_listStatus.GetColumnCount(), 1 + 3 * 14);
    EXPECT_EQ(page->m_listStatus.GetItemText(2, 40), QStringLiteral("250"));
    EXPECT_EQ(page->m_listStatus.GetItemText(2, 42), QStringLiteral("已签到"));
    EXPECT_EQ(page->m_listStatus.GetItemText(0, 25), QStringLiteral("153"));
    EXPECT_EQ(page->m_listStatus.GetItemText(0, 27), QStringLiteral("-----"));
}

TEST_F(SignInPage, NameListsPageThroughTheGrid) {
    // Units 1 to 51 without the forbidden 10 make 50 present names; 52 to 59 make 8 absent ones.
    auto page = MakePage(60, QStringLiteral("800"));
    // 50 present (units 1-50, one of them forbidden and so left out: 49 + unit 51),
    // units 52-60 absent, unit 60 forbidden.
    for (int n = 1; n <= 51; ++n)
        theApp.m_units[size_t(n - 1)].signedIn = 1;
    theApp.m_units[9].forbidden = 1;
    theApp.m_units[59].forbidden = 1;
    RunSignIn(*page, {});
    // The run is needed to enable the list buttons, but its start wiped the sign-ins set above.
    // They are set again below, which works because the lists read the units as they are at the
    // click and not the stored result.
    ASSERT_EQ(page->m_nSignedCount, 0) << "a start clears the sign-ins";
    for (int n = 1; n <= 51; ++n)
        theApp.m_units[size_t(n - 1)].signedIn = 1;

    QTest::mouseClick(&page->m_btnPresentList, Qt::LeftButton);
    EXPECT_TRUE(theApp.m_pScreenWnd->m_wndGrid.isVisibleTo(theApp.m_pScreenWnd));
    EXPECT_FALSE(theApp.m_pScreenWnd->m_wndChart.isVisibleTo(theApp.m_pScreenWnd));
    EXPECT_EQ(Grid().Title(), QStringLiteral("签到人员名单"));
    EXPECT_EQ(Grid().Rows(), 9);
    EXPECT_EQ(Grid().Cols(), 3);
    // Font sizes are in tenths of a point: 320 is 32 points.
    EXPECT_EQ(Grid().FontSize(), 320); // an 800-pixel screen
    EXPECT_EQ(Grid().BackColour(), 0x800000u);
    EXPECT_EQ(Grid().TextColour(), 0x00FFFFu);
    EXPECT_TRUE(theApp.m_pScreenWnd->m_wndGrid.IsRefreshing());
    EXPECT_TRUE(page->m_btnPresentUp.isEnabled());
    EXPECT_FALSE(page->m_btnAbsentUp.isEnabled());
    ASSERT_EQ(page->m_presentNames.size(), 50);
    QStringList cells = GridCells();
    // A page holds 24 names, eight rows of three.
    ASSERT_EQ(cells.size(), 24);
    EXPECT_EQ(cells[0], QStringLiteral("代表1"));
    EXPECT_EQ(cells[9], QStringLiteral("代表11")); // unit 10 is forbidden
    // Units 19-51 have no delegate: their names are empty but keep their places.

    QTest::mouseClick(&page->m_btnPresentDown, Qt::LeftButton);
    EXPECT_EQ(page->m_nPresentPage, 1);
    QTest::mouseClick(&page->m_btnPresentDown, Qt::LeftButton);
    // The 50 names make pages of 24, 24 and 2. This last one holds units 50 and 51, and the other
    // 22 cells have to be blank instead of keeping names of the page before.
    EXPECT_EQ(page->m_nPresentPage, 2);
    cells = GridCells();
    EXPECT_EQ(cells.mid(2), QStringList(22, QString()));
    QTest::mouseClick(&page->m_btnPresentDown, Qt::LeftButton); // from the start again
    // The page number stays 2 while the grid shows the first names, so the next Up leads to page
    // 1.
    EXPECT_EQ(page->m_nPresentPage, 2);
    EXPECT_EQ(GridCells()[0], QStringLiteral("代表1"));
    QTest::mouseClick(&page->m_btnPresentUp, Qt::LeftButton);
    EXPECT_EQ(page->m_nPresentPage, 1);

    // The absent list: units 52-59 (60 is forbidden), then an empty one.
    QTest::mouseClick(&page->m_btnAbsentList, Qt::LeftButton);
    EXPECT_EQ(Grid().Title(), QStringLiteral("未到人员名单"));
    EXPECT_EQ(page->m_absentNames.size(), 8);
    // The arrows go with the list on the screen: showing the absent list turns off those of the
    // present list.
    EXPECT_FALSE(page->m_btnPresentUp.isEnabled());
    EXPECT_TRUE(page->m_btnAbsentDown.isEnabled());
    QTest::mouseClick(&page->m_btnAbsentUp, Qt::LeftButton); // on the first page: nothing
    EXPECT_EQ(page->m_nAbsentPage, 0);
    for (int n = 52; n <= 59; ++n)
        theApp.m_units[size_t(n - 1)].signedIn = 1;
    // Nobody is absent now, so the grid has to be emptied; otherwise the eight names shown before
    // would stay under the title.
    QTest::mouseClick(&page->m_btnAbsentList, Qt::LeftButton);
    EXPECT_EQ(Grid().Title(), QStringLiteral("未到人员名单"));
    EXPECT_EQ(GridCells(), QStringList(24, QString()));

    // Any other width: the 45-point font.
    page->m_strScreenWidth = QStringLiteral("1024");
    // The width is read again at the click, so the changed value counts without a new page.
    QTest::mouseClick(&page->m_btnPresentList, Qt::LeftButton);
    EXPECT_EQ(Grid().FontSize(), 450);
}

TEST_F(SignInPage, TheEditsKeepOnlyDigits) {
    auto page = MakePage(20);
    QTest::mouseClick(page->m_pTimedCheck, Qt::LeftButton, {}, QPoint(8, 14));
    for (QLineEdit* edit : {page->m_pUnitEdit, page->m_pSecondsEdit}) {
        edit->setFocus();
        QTest::keyClicks(edit, QStringLiteral("1a2"));
        EXPECT_EQ(edit->text(), QStringLiteral("12"));
        QTest::keyClicks(edit, QStringLiteral("345"));
        EXPECT_EQ(edit->text(), QStringLiteral("123")); // three characters at most
        // A validator holds back typed keys but not setText, so the filter has to act on text set
        // by the program as well.
        edit->setText(QStringLiteral("x9y"));
        EXPECT_EQ(edit->text(), QStringLiteral("9"));
    }
}

TEST_F(SignInPage, ASingleUnitOutOfRangeOnlyEmptiesTheEdit) {
    auto page = MakePage(20);
    // The unit button is disabled until a sign-in has been completed.
    RunSignIn(*page, {1, 2});
    // With 20 units, 0 and 21 lie just outside the range; an empty edit is treated the same way.
    for (const char* typed : {"999", "0", "21", ""}) {
        page->m_pUnitEdit->setText(QString::fromLatin1(typed));
        QTest::mouseClick(&page->m_btnUnitOk, Qt::LeftButton);
        EXPECT_EQ(page->m_pUnitEdit->text(), QString()) << typed;
        EXPECT_EQ(theApp.m_bNewCommand, 0) << typed;
        EXPECT_FALSE(page->m_timers.IsActive(CSignInDlg::TIMER_SIGNIN_UNIT)) << typed;
    }

    // In range: the answer must be fresh, and the unit is the one of the click.
    theApp.m_units[12].online = 1; // an old answer
    page->m_pUnitEdit->setText(QStringLiteral("13"));
    QTest::mouseClick(&page->m_btnUnitOk, Qt::LeftButton);
    ExpectRequest(LinkUnitWord(LINK_CMD_POLL_UNIT, 13), LINK_MODE_UNIT_POLL);
    // The click clears the old answer, so an online of 1 at the timer step belongs to this
    // request.
    EXPECT_EQ(theApp.m_units[12].online, 0);
    page->m_pUnitEdit->setText(QStringLiteral("7"));
    // The edit says 7 by now, but the step deals with 13, the number taken at the click. Without
    // an answer unit 13 stays unsigned and nothing is requested.
    Fire(*page, CSignInDlg::TIMER_SIGNIN_UNIT, 100); // no answer came
    EXPECT_EQ(theApp.m_units[12].signedIn, 0);
    EXPECT_EQ(theApp.m_bNewCommand, 0);

    page->m_pUnitEdit->setText(QStringLiteral("13"));
    QTest::mouseClick(&page->m_btnUnitOk, Qt::LeftButton);
    theApp.m_bNewCommand = 0;
    page->m_pUnitEdit->setText(QStringLiteral("7"));
    theApp.m_units[12].online = 1; // the answer
    Fire(*page, CSignInDlg::TIMER_SIGNIN_UNIT, 100);
    // Unit 13 joins units 1 and 2, which makes the 3 shown and stored below; unit 7, in the edit
    // at that moment, is untouched.
    EXPECT_EQ(theApp.m_units[12].signedIn, 1);
    EXPECT_EQ(theApp.m_units[6].signedIn, 0);
    ExpectRequest(LinkUnitWord(LINK_CMD_SIGNIN_UNIT, 13), LINK_MODE_COMMAND);
    EXPECT_EQ(page->m_pSigned->text(), QStringLiteral("3"));
    // The unit's rows agree with the count.
    EXPECT_EQ(Query1(QStringLiteral("/System/SystemData.mdb"),
                     QStringLiteral("select SignIn from Mottag where MeeName = ?"), {kMeeting}),
              QStringLiteral("3"));
    EXPECT_EQ(Query1(MeetingDb(kMeeting), QStringLiteral("select sign from SignIn where CellNo = '13'")),
              kPresent);
    EXPECT_EQ(Query1(MeetingDb(kMeeting), QStringLiteral("select sign from Employees where CellNo = '13'")),
              kPresent);
    // The store adds no row for unit 13: there are still 20, not 21.
    EXPECT_EQ(Query1(MeetingDb(kMeeting), QStringLiteral("select count(*) from SignIn")),
              QStringLiteral("20"));

    // A unit count lowered before the timer fires: the number is checked again.
    page->m_pUnitEdit->setText(QStringLiteral("15"));
    QTest::mouseClick(&page->m_btnUnitOk, Qt::LeftButton);
    theApp.m_bNewCommand = 0;
    theApp.m_units[14].online = 1;
    // Unit 15 was in range at the click, with 20 units, and is not with 10, so its answer is
    // dropped at the timer step.
    theApp.SetUnitCounts(10, 1);
    Fire(*page, CSignInDlg::TIMER_SIGNIN_UNIT, 100);
    EXPECT_EQ(theApp.m_units[14].signedIn, 0);
    EXPECT_EQ(theApp.m_bNewCommand, 0);
    EXPECT_EQ(boxes.Count(), 0);
}

TEST_F(SignInPage, ASupplementarySignInKeepsTheSignInsAndTheNameListButtons) {
    auto page = MakePage(20);
    RunSignIn(*page, {1, 2, 3});
    ASSERT_TRUE(page->m_btnPresentList.isEnabled());
    QTest::mouseClick(&page->m_btnPresentList, Qt::LeftButton);
    ASSERT_TRUE(page->m_btnPresentDown.isEnabled());

    QTest::mouseClick(&page->m_btnSupplement, Qt::LeftButton);
    ExpectRequest(LINK_CMD_BEGIN, LINK_MODE_COMMAND);
    EXPECT_EQ(theApp.m_units[0].signedIn, 1);
    EXPECT_EQ(theApp.m_bSignInDone, 0);
    EXPECT_EQ(Chart().Line(0), QStringLiteral("现在开始补签到"));
    EXPECT_FALSE(page->m_btnStart.isEnabled());
    // The name-list buttons stay as they were: the present list and its arrows usable,
    // the absent list's arrows not.
    for (QWidget* w : std::initializer_list<QWidget*>{&page->m_btnPresentList, &page->m_btnPresentUp,
                                                      &page->m_btnPresentDown, &page->m_btnAbsentList})
        EXPECT_TRUE(w->isEnabled()) << w->objectName().toStdString();
    for (QWidget* w : std::initializer_list<QWidget*>{&page->m_btnAbsentUp, &page->m_btnAbsentDown})
        EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
    Fire(*page, CSignInDlg::TIMER_SIGNIN_SUPPLEMENT, 1000);
    ExpectRequest(LINK_CMD_SIGNIN_SUPPLEMENT, LINK_MODE_COMMAND);
    for (QWidget* w : std::initializer_list<QWidget*>{&page->m_btnPresentList, &page->m_btnAbsentList})
        EXPECT_TRUE(w->isEnabled()) << w->objectName().toStdString();
}

TEST_F(SignInPage, TheCountdownOnThePageAndTheScreen) {
    auto page = MakePage(20);
    QTest::mouseClick(page->m_pTimedCheck, Qt::LeftButton, {}, QPoint(8, 14));
    page->m_pSecondsEdit->setText(QStringLiteral("2"));
    QTest::mouseClick(&page->m_btnStart, Qt::LeftButton);
    Fire(*page, CSignInDlg::TIMER_SIGNIN_START, 1000);
    Fire(*page, CSignInDlg::TIMER_SIGNIN_OPEN, 2000);
    SignIn({4});
    Fire(*page, CSignInDlg::TIMER_SIGNIN_REFRESH, 1000); // a timed refresh leaves the screen to the countdown
    // Still the prompt lines; had the refresh drawn its counts, the mode would be CHART_TABLE.
    EXPECT_EQ(Chart().DrawMode(), CHART_LINES);
    Fire(*page, CSignInDlg::TIMER_SIGNIN_COUNTDOWN, 1000);
    EXPECT_EQ(page->m_pCountdown->text(), QStringLiteral("00:01"));
    // The remaining time stands in the chart's title, with a leading space. One unit signed in
    // leaves 15 - 1 = 14 absent.
    EXPECT_EQ(Chart().Title(), QStringLiteral(" 00:01"));
    EXPECT_EQ(Chart().Data1(), QStringLiteral("15:1:14:::"));
    Fire(*page, CSignInDlg::TIMER_SIGNIN_COUNTDOWN, 1000);
    // Two seconds take three expiries: the first shows 00:01, the second 00:00, and the third ends
    // the sign-in.
    EXPECT_EQ(page->m_pCountdown->text(), QStringLiteral("00:00"));
    EXPECT_EQ(page->m_bSignInEnded, 0);
    Fire(*page, CSignInDlg::TIMER_SIGNIN_COUNTDOWN, 1000); // the sign-in ends
    EXPECT_EQ(page->m_bSignInEnded, 1);
    EXPECT_FALSE(page->m_timers.IsActive(CSignInDlg::TIMER_SIGNIN_COUNTDOWN));
    // The same request as after a click on the end button, and the same final step follows.
    ExpectRequest(LINK_CMD_SIGNIN_STOP, LINK_MODE_SIGNIN_END);
    theApp.m_bSignInPollDone = 1;
    Fire(*page, CSignInDlg::TIMER_SIGNIN_FINAL, 1000);
    // The final counts take the countdown's place on the chart, so its title has to be emptied.
    EXPECT_EQ(Chart().Title(), QString());
    EXPECT_EQ(Chart().Data1(), QStringLiteral("15:1:14:::"));
}

TEST_F(SignInPage, ADatabaseErrorOfTheRefreshIsShownOncePerRun) {
    auto page = MakePage(20);
    // Removed after the page is made, so that the error arises while the sign-in runs and not on
    // opening the page.
    ASSERT_TRUE(QFile::remove(dir.File(MeetingDb(kMeeting))));
    QTest::mouseClick(&page->m_btnStart, Qt::LeftButton);
    Fire(*page, CSignInDlg::TIMER_SIGNIN_START, 1000);
    Fire(*page, CSignInDlg::TIMER_SIGNIN_OPEN, 2000);
    for (int i = 0; i < 4; ++i)
        Fire(*page, CSignInDlg::TIMER_SIGNIN_REFRESH, 1000);
    // Four refreshes meet the missing file but one box appears; a box every second would get in
    // the way of the running sign-in.
    EXPECT_EQ(boxes.Count(), 1);
    // The list still shows the units.
    EXPECT_EQ(page->m_listStatus.GetItemText(0, 1), QStringLiteral("1"));

    // The end reports the failed store once; the next run may report the refresh again.
    QTest::mouseClick(&page->m_btnEnd, Qt::LeftButton);
    theApp.m_bSignInPollDone = 1;
    Fire(*page, CSignInDlg::TIMER_SIGNIN_FINAL, 1000);
    // The failed store has a message of its own, even though the refresh error of this run was
    // already shown.
    ASSERT_EQ(boxes.Count(), 2);
    EXPECT_TRUE(boxes.Boxes()[1].text.startsWith(QStringLiteral("签到结果未能存入数据库")));
    Fire(*page, CSignInDlg::TIMER_SIGNIN_CLOSE, 500);
    QTest::mouseClick(&page->m_btnStart, Qt::LeftButton);
    Fire(*page, CSignInDlg::TIMER_SIGNIN_START, 1000);
    Fire(*page, CSignInDlg::TIMER_SIGNIN_OPEN, 2000);
    Fire(*page, CSignInDlg::TIMER_SIGNIN_REFRESH, 1000);
    Fire(*page, CSignInDlg::TIMER_SIGNIN_REFRESH, 1000);
    // The start of a new run allows one more report: its two failed refreshes add a single box.
    EXPECT_EQ(boxes.Count(), 3);
}

QByteArray FileBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<none>");
}

// Another program takes the meeting's database just as the sign-in ends: the store
// fails and says so in its one notice, which does not wait; the list's read after it
// adds no second one.
TEST_F(SignInPage, AnEndWhoseStoreFindsTheDatabaseHeldGivesOneNotice) {
    auto page = MakePage(20);
    QTest::mouseClick(&page->m_btnStart, Qt::LeftButton);
    Fire(*page, CSignInDlg::TIMER_SIGNIN_START, 1000);
    Fire(*page, CSignInDlg::TIMER_SIGNIN_OPEN, 2000);
    Fire(*page, CSignInDlg::TIMER_SIGNIN_REFRESH, 1000);
    ASSERT_EQ(boxes.Count(), 0) << boxes.Texts().join(" | ").toStdString();
    const QByteArray before = FileBytes(dir.File(MeetingDb(kMeeting)));
    testsupport::DbHolder holder(dir.File(MeetingDb(kMeeting)));
    ASSERT_TRUE(holder.Held());
    QTest::mouseClick(&page->m_btnEnd, Qt::LeftButton);
    theApp.m_bSignInPollDone = 1;
    Fire(*page, CSignInDlg::TIMER_SIGNIN_FINAL, 1000);
    ASSERT_EQ(boxes.Count(), 1) << boxes.Texts().join(" | ").toStdString();
    EXPECT_TRUE(boxes.Boxes()[0].text.startsWith(QStringLiteral("签到结果未能存入数据库")))
        << boxes.Boxes()[0].text.toStdString();
    EXPECT_TRUE(boxes.Boxes()[0].flags & ui::MB_MODELESS);
    Fire(*page, CSignInDlg::TIMER_SIGNIN_CLOSE, 500);
    EXPECT_EQ(page->m_bSignInRunning, 0);
    holder.Release();
    EXPECT_EQ(FileBytes(dir.File(MeetingDb(kMeeting))), before);
}

TEST_F(SignInPage, AFailedStoreWritesNothing) {
    auto page = MakePage(20);
    RunSignIn(*page, {1, 2, 3, 4});
    ASSERT_EQ(
        Query1(MeetingDb(kMeeting), QStringLiteral("select count(*) from SignIn where sign = ?"), {kPresent}),
        QStringLiteral("4"));

    // The seventh row cannot be written: nothing of the new result may stay.
    {
        CDbConnection conn;
        conn.Open(MeetingDb(kMeeting));
        ASSERT_EQ(conn.Execute(
                      QStringLiteral("create trigger no_seven before insert on SignIn when new.CellNo = '7' "
                                     "begin select raise(abort, 'the disk is full'); end")),
                  1);
    }
    boxes.Clear();
    RunSignIn(*page, {1, 2, 5, 6, 7, 8, 9});
    // One notice that does not wait: which store, which file, why (the database's own
    // words in parentheses).
    ASSERT_EQ(boxes.Count(), 1);
    EXPECT_EQ(boxes.Boxes()[0].text,
              QStringLiteral("签到结果未能存入数据库，原有的签到记录保持不变。\n数据库文件“") +
                  dir.File(MeetingDb(kMeeting)) +
                  QStringLiteral("”写入失败：数据库拒绝了该操作。（数据库信息：the disk is full）"));
    EXPECT_TRUE(boxes.Boxes()[0].flags & ui::MB_MODELESS);
    EXPECT_EQ(boxes.Boxes()[0].caption, QStringLiteral("提示"));
    // The rows, the signs and the count of the first sign-in are all still there.
    EXPECT_EQ(Query1(MeetingDb(kMeeting), QStringLiteral("select count(*) from SignIn")),
              QStringLiteral("20"));
    EXPECT_EQ(Query1(MeetingDb(kMeeting), QStringLiteral("select sign from SignIn where CellNo = '3'")),
              kPresent);
    EXPECT_EQ(Query1(MeetingDb(kMeeting), QStringLiteral("select sign from Employees where CellNo = '3'")),
              kPresent);
    EXPECT_EQ(Query1(MeetingDb(kMeeting), QStringLiteral("select sign from Employees where CellNo = '9'")),
              kAbsent);
    EXPECT_EQ(Query1(QStringLiteral("/System/SystemData.mdb"),
                     QStringLiteral("select SignIn from Mottag where MeeName = ?"), {kMeeting}),
              QStringLiteral("4"));
    // The page still finished its procedure.
    EXPECT_EQ(page->m_bSignInRunning, 0);
    EXPECT_EQ(page->m_pSigned->text(), QStringLiteral("7"));
}

TEST_F(SignInPage, EveryButtonIsNamedByItsCaptionAndNoTwoShareAName) {
    for (const char* ini : {"/System/Menu/menu.ini", "/System/Menu/menu_e.ini", "/System/Menu/menu_p.ini"}) {
        dir.UseLanguage(QString::fromLatin1(ini));
        auto page = MakePage(20);
        // Direct children alone, so buttons inside the page's child widgets do not enter the
        // count.
        const QList<QAbstractButton*> buttons =
            page->findChildren<QAbstractButton*>(QString(), Qt::FindDirectChildrenOnly);
        EXPECT_EQ(buttons.size(), 12) << ini; // eleven buttons and the check
        QStringList names;
        for (QAbstractButton* b : buttons) {
            EXPECT_FALSE(b->text().isEmpty()) << ini << " " << b->objectName().toStdString();
            EXPECT_TRUE(AccessibleName(b).contains(b->text())) << ini << " " << b->objectName().toStdString();
            names << AccessibleName(b);
        }
        // The two confirm buttons share their caption; the list arrows are told apart.
        names.removeAll(page->m_btnUnitOk.text());
        // removeAll has dropped every name equal to the shared caption. A set drops duplicates, so
        // equal sizes mean that no two of the remaining names match.
        EXPECT_EQ(names.size(), QSet<QString>(names.begin(), names.end()).size()) << ini;
        // A sample caption proves that the language file was really read; without it every round
        // could pass with the same texts.
        if (QString::fromLatin1(ini).endsWith(QLatin1String("_e.ini"))) {
            EXPECT_EQ(page->m_btnStart.text(), QStringLiteral("Start sign-in"));
        }
    }
}
