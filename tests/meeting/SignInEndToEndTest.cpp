// The sign-in page against the simulated central unit over a real pseudo-terminal:
// the link ticks at 30 ms, delegates sign in at their units, and the page's words, the
// polls, the final pass, the stored rows and the counts are checked on the wire and in
// the databases.
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <gtest/gtest.h>

#include "core/UiText.h"
#include "link/LinkFixture.h"
#include "link/LinkProtocol.h"
#include "meeting/MeetingFixture.h"
#include "meeting/SignInDlg.h"
#include "platform/serial/SerialPorts.h"
#include "support/LinkWords.h"

using namespace meetingtest;
using testsupport::Poll;
using testsupport::TicksIn;
using testsupport::WaitUntil;

namespace {

const QString kMeeting = QStringLiteral("Plenary");
const QString kSystemDb = QStringLiteral("/System/SystemData.mdb");
const QString kPresent = QStringLiteral("已到");
const QString kAbsent = QStringLiteral("未到");

class SignInEndToEnd : public linktest::LinkTest {
protected:
    void SetUp() override {
        LinkTest::SetUp();
        sim = &Connected(20);
        // The link's tick count when the central unit took each frame.
        QObject::connect(sim, &unitsim::CentralUnitSim::commandReceived, link.get(),
                         [this](int) { frameTicks << link->TicksRun(); });
        theApp.SetUnitCounts(20, 1);
        theApp.m_nLinkMode = LINK_MODE_IDLE;
        link->SetTickPeriod(0); // the tick runs at 30 ms from now on
        linktest::ReadAfterEveryTick(*link, *sim);
    }
    void TearDown() override {
        page.reset();
        if (theApp.m_pScreenWnd)
            theApp.m_pScreenWnd->hide();
        LinkTest::TearDown();
    }

    void OpenPage(const QString& due, const QString& setLimit = QStringLiteral("2"),
                  const QString& limit = QStringLiteral("50")) {
        Meeting m;
        m.name = kMeeting;
        m.due = due;
        m.setLimit = setLimit;
        m.limit = limit;
        AddMeeting(m);
        for (int n = 1; n <= 18; ++n)
            AddDelegate(kMeeting, QString::number(n), QStringLiteral("代表%1").arg(n));
        page = std::make_unique<CSignInDlg>();
        page->m_strMeetingName = kMeeting;
        page->m_strScreenWidth = QStringLiteral("1024");
        page->m_strScreenHeight = QStringLiteral("768");
        page->m_clrScreenBack = 0x000000;
        page->m_clrScreenText = 0xFFFFFF;
        page->Create(&host);
        host.resize(1024, 741);
        host.show();
    }

    // Starts (or supplements), lets the units sign in once the central unit runs the
    // sign-in, waits until the page has counted them, ends, and waits for the end word.
    void RunSignIn(const QList<int>& units, int expectedCount, bool supplement = false) {
        const int ends = sim->CountWord(LINK_CMD_END);
        QTest::mouseClick(supplement ? &page->m_btnSupplement : &page->m_btnStart, Qt::LeftButton);
        ASSERT_TRUE(WaitUntil([&] { return sim->SignInRunning(); }, 5000));
        for (int n : units)
            ASSERT_TRUE(sim->SignIn(n)) << n;
        ASSERT_TRUE(WaitUntil(
            [&] { return page->m_nSignedCount == expectedCount && page->m_btnEnd.isEnabled(); }, 10000))
            << page->m_nSignedCount;
        QTest::mouseClick(&page->m_btnEnd, Qt::LeftButton);
        ASSERT_TRUE(
            WaitUntil([&] { return !page->m_bSignInRunning && sim->CountWord(LINK_CMD_END) > ends; }, 10000));
    }

    QString Count(const QString& dbRel, const QString& sql) { return Query1(dbRel, sql); }
    static QString StoredCount() {
        return Query1(kSystemDb, QStringLiteral("select SignIn from Mottag where MeeName = ?"), {kMeeting});
    }
    // Index of the first frame at or after `from` carrying the word, or -1.
    int Find(int word, int from = 0) const {
        const QList<unitsim::ReceivedFrame>& f = sim->Frames();
        for (int i = std::max(0, from); i < f.size(); ++i)
            if (f[i].word == word)
                return i;
        return -1;
    }
    qint64 Ms(int i) const { return sim->Frames()[i].timeUs / 1000; }
    // The link's ticks between two frames. A greatest gap is checked in ticks: a busy
    // machine runs fewer ticks in a second, never more.
    uint64_t Ticks(int from, int to) const { return testsupport::TicksBetween(frameTicks, from, to); }
    void ClearFrames() {
        sim->ClearFrames();
        frameTicks.clear();
    }

    unitsim::CentralUnitSim* sim = nullptr;
    std::unique_ptr<CSignInDlg> page;
    QList<uint64_t> frameTicks; // by frame, as sim->Frames()
    QWidget host;
    testsupport::MessageBoxRecorder boxes;
};

} // namespace

TEST_F(SignInEndToEnd, TwelveOfTwentySignInAndTheResultIsStored) {
    OpenPage(QStringLiteral("15"));
    ClearFrames();
    const QList<int> signing = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 15, 20};
    ASSERT_NO_FATAL_FAILURE(RunSignIn(signing, 12));

    // The words in order, with their spacing.
    const QList<unitsim::ReceivedFrame>& f = sim->Frames();
    const int begin = Find(LINK_CMD_BEGIN);
    const int start = Find(LINK_CMD_SIGNIN_START, begin);
    const int firstPoll = Find(Poll(1), start);
    const int stop = Find(LINK_CMD_SIGNIN_STOP, firstPoll);
    const int finalPass = Find(Poll(1), stop);
    const int end = Find(LINK_CMD_END, finalPass);
    ASSERT_EQ(begin, 0);
    ASSERT_EQ(start, 1);
    ASSERT_EQ(firstPoll, 2);
    ASSERT_GT(stop, firstPoll);
    ASSERT_EQ(finalPass, stop + 1);
    ASSERT_EQ(end, finalPass + 20); // the final pass visits the twenty units once, then the end word
    EXPECT_EQ(end, f.size() - 1);
    // The spacing the central unit needs: the least gaps in milliseconds, the greatest
    // in link ticks (and a tick or two for the central unit's reading).
    EXPECT_GE(Ms(start) - Ms(begin), 1000 - 150);
    EXPECT_LE(Ticks(begin, start), TicksIn(1000 + 150) + 2);
    EXPECT_GE(Ms(firstPoll) - Ms(start), 2000 - 150);
    EXPECT_LE(Ticks(start, firstPoll), TicksIn(2000 + 150) + 2);
    EXPECT_GE(Ms(finalPass) - Ms(stop), 500 - 150);
    EXPECT_LE(Ticks(stop, finalPass), TicksIn(500 + 150) + 2);
    // Between the start and the stop only polls, unit after unit, round and round.
    int expectedUnit = 1;
    for (int i = firstPoll; i < stop; ++i) {
        EXPECT_EQ(f[i].word, Poll(expectedUnit)) << i;
        expectedUnit = expectedUnit % 20 + 1;
    }
    for (int n = 1; n <= 20; ++n)
        EXPECT_EQ(f[finalPass + n - 1].word, Poll(n)) << n;
    // One frame a tick at most: the polls follow each other about every 30 ms.
    ASSERT_GT(stop - firstPoll, 20);
    EXPECT_GE((f[stop - 1].timeUs - f[firstPoll].timeUs) / (stop - 1 - firstPoll), 20000);
    // The end word follows the final store: at least the page's half second after the
    // pass, at most a wait for the pass, the half second and a tick.
    EXPECT_GE(Ms(end) - Ms(end - 1), 450);
    EXPECT_LE(Ticks(end - 1, end), TicksIn(1700) + 2);

    // The counts for a due number of 15.
    EXPECT_EQ(page->m_pDue->text(), QStringLiteral("15"));
    EXPECT_EQ(page->m_pAbsent->text(), QStringLiteral("3"));
    EXPECT_EQ(page->m_pSigned->text(), QStringLiteral("12"));
    EXPECT_EQ(theApp.m_bSignInDone, 1);
    EXPECT_EQ(theApp.m_pScreenWnd->m_wndChart.Model().Data1(), QStringLiteral("15:12:3:::"));

    // The stored result.
    const QStringList rows =
        QueryPairs(MeetingDb(kMeeting), QStringLiteral("select CellNo, sign from SignIn order by id"));
    ASSERT_EQ(rows.size(), 20);
    for (int n = 1; n <= 20; ++n)
        EXPECT_EQ(rows[n - 1],
                  QString::number(n) + QStringLiteral("=") + (signing.contains(n) ? kPresent : kAbsent));
    const QStringList signs =
        QueryPairs(MeetingDb(kMeeting), QStringLiteral("select CellNo, sign from Employees order by id"));
    ASSERT_EQ(signs.size(), 18);
    for (int n = 1; n <= 18; ++n)
        EXPECT_EQ(signs[n - 1],
                  QString::number(n) + QStringLiteral("=") + (signing.contains(n) ? kPresent : kAbsent));
    EXPECT_EQ(StoredCount(), QStringLiteral("12"));
    EXPECT_EQ(page->m_listStatus.GetItemText(14, 3), QStringLiteral("已签到"));
    EXPECT_EQ(page->m_listStatus.GetItemText(10, 3), QStringLiteral("-----"));
    EXPECT_EQ(boxes.Count(), 0);

    // The page and what the audience saw at the end, for review.
    QDir().mkpath(QStringLiteral("review"));
    EXPECT_TRUE(page->grab().save(QStringLiteral("review/signin_page.png")));
    EXPECT_TRUE(theApp.m_pScreenWnd->grab().save(QStringLiteral("review/signin_screen_counts.png")));
    QTest::mouseClick(&page->m_btnPresentList, Qt::LeftButton);
    EXPECT_TRUE(theApp.m_pScreenWnd->grab().save(QStringLiteral("review/signin_screen_present.png")));
}

TEST_F(SignInEndToEnd, QuorumThroughSupplementarySignIns) {
    OpenPage(QStringLiteral("20"), QStringLiteral("1"), QStringLiteral("50"));
    const QString reached = QStringLiteral("已达到法定人数");
    const QString notReached = QStringLiteral("未达到法定人数");
    auto screenLabels = [] { return theApp.m_pScreenWnd->m_wndChart.Model().Data2(); };

    ASSERT_NO_FATAL_FAILURE(RunSignIn({1, 2, 3, 4, 5, 6, 7, 8, 9}, 9));
    EXPECT_EQ(page->m_strQuorumText, notReached);
    EXPECT_EQ(screenLabels(), QStringLiteral("应到：:已 到：:未 到：:") + notReached + QStringLiteral("::"));
    EXPECT_EQ(StoredCount(), QStringLiteral("9"));

    // A supplementary sign-in keeps the nine and adds the tenth: 50 % is reached.
    ClearFrames();
    ASSERT_NO_FATAL_FAILURE(RunSignIn({10}, 10, true));
    EXPECT_EQ(sim->Frames().value(0).word, LINK_CMD_BEGIN);
    EXPECT_EQ(sim->Frames().value(1).word, LINK_CMD_SIGNIN_SUPPLEMENT);
    EXPECT_EQ(page->m_strQuorumText, reached);
    EXPECT_EQ(screenLabels(), QStringLiteral("应到：:已 到：:未 到：:") + reached + QStringLiteral("::"));
    EXPECT_EQ(StoredCount(), QStringLiteral("10"));
    EXPECT_EQ(
        Query1(MeetingDb(kMeeting), QStringLiteral("select count(*) from SignIn where sign = ?"), {kPresent}),
        QStringLiteral("10"));
    EXPECT_EQ(Query1(MeetingDb(kMeeting), QStringLiteral("select count(*) from SignIn")),
              QStringLiteral("20"));

    // No one expected: no quorum can be judged, and nothing divides by zero.
    CDbConnection conn;
    conn.Open(kSystemDb);
    ASSERT_EQ(conn.Execute(QStringLiteral("update Mottag set DueNum = '0' where MeeName = ?"), {kMeeting}),
              1);
    conn.Close();
    page->ReloadMeeting();
    ASSERT_NO_FATAL_FAILURE(RunSignIn({}, 10, true));
    EXPECT_EQ(page->m_strQuorumText, QString());
    EXPECT_EQ(page->m_pAbsent->text(), QStringLiteral("0"));
    EXPECT_EQ(screenLabels(), QStringLiteral("应到：:已 到：:未 到：:::"));
    EXPECT_EQ(theApp.m_pScreenWnd->m_wndChart.Model().Data1(), QStringLiteral("0:10:0:::"));
    EXPECT_EQ(boxes.Count(), 0);
}

TEST_F(SignInEndToEnd, SingleUnitSignIn) {
    OpenPage(QStringLiteral("15"));
    ASSERT_NO_FATAL_FAILURE(RunSignIn({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 15, 20}, 12));
    ASSERT_TRUE(page->m_btnUnitOk.isEnabled());

    // Unit 13: polled on its own, then marked signed in at the central unit.
    ClearFrames();
    page->m_pUnitEdit->setText(QStringLiteral("13"));
    QTest::mouseClick(&page->m_btnUnitOk, Qt::LeftButton);
    ASSERT_TRUE(WaitUntil([&] { return sim->CountWord(LinkUnitWord(LINK_CMD_SIGNIN_UNIT, 13)) == 1; }, 3000));
    EXPECT_EQ(sim->Words(), (QList<int>{Poll(13), LinkUnitWord(LINK_CMD_SIGNIN_UNIT, 13)}));
    EXPECT_EQ(page->m_pSigned->text(), QStringLiteral("13"));
    EXPECT_EQ(page->m_pAbsent->text(), QStringLiteral("2"));
    EXPECT_EQ(StoredCount(), QStringLiteral("13"));
    EXPECT_EQ(Query1(MeetingDb(kMeeting), QStringLiteral("select sign from SignIn where CellNo = '13'")),
              kPresent);
    EXPECT_EQ(Query1(MeetingDb(kMeeting), QStringLiteral("select sign from Employees where CellNo = '13'")),
              kPresent);
    EXPECT_EQ(page->m_listStatus.GetItemText(12, 3), QStringLiteral("已签到"));

    // Out of range: the edit is emptied and nothing goes on the wire.
    for (const char* typed : {"999", "0"}) {
        ClearFrames();
        page->m_pUnitEdit->setText(QString::fromLatin1(typed));
        QTest::mouseClick(&page->m_btnUnitOk, Qt::LeftButton);
        EXPECT_EQ(page->m_pUnitEdit->text(), QString()) << typed;
        testsupport::Spin(300);
        EXPECT_TRUE(sim->Frames().isEmpty()) << typed;
    }

    // Typed "1a2": unit 12.
    ClearFrames();
    page->m_pUnitEdit->setFocus();
    QTest::keyClicks(page->m_pUnitEdit, QStringLiteral("1a2"));
    ASSERT_EQ(page->m_pUnitEdit->text(), QStringLiteral("12"));
    QTest::mouseClick(&page->m_btnUnitOk, Qt::LeftButton);
    ASSERT_TRUE(WaitUntil([&] { return sim->CountWord(LinkUnitWord(LINK_CMD_SIGNIN_UNIT, 12)) == 1; }, 3000));
    EXPECT_EQ(page->m_pSigned->text(), QStringLiteral("14"));
    EXPECT_EQ(StoredCount(), QStringLiteral("14"));

    // A unit that does not answer is not signed in, whatever it answered before.
    sim->GoOffline(16);
    ClearFrames();
    page->m_pUnitEdit->setText(QStringLiteral("16"));
    QTest::mouseClick(&page->m_btnUnitOk, Qt::LeftButton);
    ASSERT_TRUE(WaitUntil([&] { return sim->CountWord(Poll(16)) == 1; }, 3000));
    testsupport::Spin(400);
    EXPECT_EQ(sim->Words(), QList<int>{Poll(16)});
    EXPECT_EQ(theApp.m_units[15].signedIn, 0);
    EXPECT_EQ(page->m_pSigned->text(), QStringLiteral("14"));
    EXPECT_EQ(StoredCount(), QStringLiteral("14"));
    EXPECT_EQ(boxes.Count(), 0);
}

TEST_F(SignInEndToEnd, ATimedSignInEndsByItself) {
    OpenPage(QStringLiteral("15"));
    QTest::mouseClick(page->m_pTimedCheck, Qt::LeftButton, {}, QPoint(8, 14));
    page->m_pSecondsEdit->setText(QStringLiteral("5"));
    ClearFrames();
    QTest::mouseClick(&page->m_btnStart, Qt::LeftButton);
    ASSERT_TRUE(WaitUntil([&] { return Find(Poll(1)) >= 0; }, 5000));
    const qint64 pollStart = Ms(Find(Poll(1)));
    ASSERT_TRUE(sim->SignIn(3));

    // 00:04 one second after the poll started, 00:00 four seconds later, the end one
    // second after that.
    // (Not sooner; a busy machine may show each later.)
    ASSERT_TRUE(WaitUntil([&] { return page->m_pCountdown->text() == QLatin1String("00:04"); }));
    EXPECT_GE(sim->NowUs() / 1000 - pollStart, 1000 - 300);
    EXPECT_EQ(theApp.m_pScreenWnd->m_wndChart.Model().Title(), QStringLiteral(" 00:04"));
    ASSERT_TRUE(WaitUntil([&] { return page->m_pCountdown->text() == QLatin1String("00:00"); }));
    EXPECT_GE(sim->NowUs() / 1000 - pollStart, 5000 - 400);
    EXPECT_EQ(page->m_bSignInEnded, 0);
    ASSERT_TRUE(WaitUntil([&] { return Find(LINK_CMD_SIGNIN_STOP) >= 0; }));
    EXPECT_GE(Ms(Find(LINK_CMD_SIGNIN_STOP)) - pollStart, 6000 - 400);
    ASSERT_TRUE(WaitUntil([&] { return !page->m_bSignInRunning; }, 6000));
    EXPECT_EQ(page->m_pSigned->text(), QStringLiteral("1"));
    EXPECT_EQ(StoredCount(), QStringLiteral("1"));
    EXPECT_EQ(theApp.m_pScreenWnd->m_wndChart.Model().Title(), QString());
    EXPECT_TRUE(page->m_pSecondsEdit->isEnabled());
    EXPECT_EQ(boxes.Count(), 0);
}

// ---- the link fails during a sign-in ----

namespace {

class SignInLinkLoss : public SignInEndToEnd, public ::testing::WithParamInterface<bool> {
protected:
    // The central unit behind a device path, as the search finds it: a failure of the
    // port is repaired, and the device may come back at the same path.
    void UseDevicePath() {
        const QString device = dir.Path() + QStringLiteral("/ttyUSB0");
        ASSERT_TRUE(sim->MakeLink(device));
        PointPort(1, device);
        serial::Close(1);
        ASSERT_EQ(link->OpenPort(), 1);
        link->m_bPortInUse = 1;
    }
};

} // namespace

// The device goes during the sign-in and stays away, or comes back reset before the
// end: the end button ends the sign-in in the time of the final pass and a second, the
// page is usable again, one message names the failure, and the stored sign-in is the
// one the delegates made before the failure.
TEST_P(SignInLinkLoss, TheSignInEndsAndKeepsWhoSignedIn) {
    const bool comesBack = GetParam();
    UseDevicePath();
    OpenPage(QStringLiteral("20"));
    const QString markFile = dir.File(QStringLiteral("/Data/")) + kMeeting + QStringLiteral(".mdb-running");
    QTest::mouseClick(&page->m_btnStart, Qt::LeftButton);
    ASSERT_TRUE(WaitUntil([&] { return sim->SignInRunning(); }, 5000));
    EXPECT_TRUE(QFile::exists(markFile));
    const QList<int> signing = {1, 2, 3, 5, 8, 13, 19, 20};
    for (int n : signing)
        ASSERT_TRUE(sim->SignIn(n)) << n;
    ASSERT_TRUE(WaitUntil([&] { return page->m_nSignedCount == 8 && page->m_btnEnd.isEnabled(); }, 10000));

    sim->Unplug();
    ASSERT_TRUE(WaitUntil([&] { return link->PortFailed(); }));
    EXPECT_EQ(theApp.m_bLinkDown, 1);
    if (comesBack) {
        ASSERT_TRUE(sim->PlugReset());
        ASSERT_TRUE(WaitUntil([&] { return !link->PortFailed(); }, 3000));
        // The central unit that forgot every sign-in answers again.
        const uint32_t replies = theApp.m_unitReplies[19];
        ASSERT_TRUE(WaitUntil([&] { return theApp.m_unitReplies[19] > replies; }, 3000));
        EXPECT_EQ(page->m_nSignedCount, 8);
    }
    boxes.Clear();
    const uint64_t ticks = link->TicksRun();
    QTest::mouseClick(&page->m_btnEnd, Qt::LeftButton);
    // The final pass: half a second and a tick per unit; the page looks every second.
    // Counted in link ticks, not in milliseconds: a busy machine runs fewer ticks in a
    // second, never more, so the bound holds at any pace and still catches a pass that
    // waits for replies.
    const int passMs = LINK_ONE_SHOT_MS + 21 * LINK_TICK_FAST_MS;
    ASSERT_TRUE(WaitUntil([&] { return StoredCount() == QStringLiteral("8"); }))
        << StoredCount().toStdString();
    EXPECT_LE(link->TicksRun() - ticks, TicksIn(passMs + 1000 + 400));
    ASSERT_TRUE(WaitUntil([&] { return !page->m_bSignInRunning; }));
    EXPECT_LE(link->TicksRun() - ticks, TicksIn(passMs + 1000 + 500 + 600));

    const QString db = QStringLiteral("/Data/") + kMeeting + QStringLiteral(".mdb");
    for (int n = 1; n <= 20; ++n)
        EXPECT_EQ(
            Query1(db, QStringLiteral("select sign from SignIn where CellNo = ?"), {QString::number(n)}),
            signing.contains(n) ? kPresent : kAbsent)
            << n;
    EXPECT_FALSE(QFile::exists(markFile));
    // Usable again: start, supplement and the name lists; the frame lets the page go.
    EXPECT_TRUE(page->m_btnStart.isEnabled());
    EXPECT_TRUE(page->m_btnSupplement.isEnabled());
    EXPECT_TRUE(page->m_btnPresentList.isEnabled());
    EXPECT_EQ(theApp.m_bSignInDone, 1);
    ASSERT_EQ(boxes.Count(), 1);
    const QString text = boxes.Boxes()[0].text;
    EXPECT_TRUE(text.startsWith(ReadUiText("LinkState", "MsgSignInLost"))) << text.toStdString();
    if (comesBack)
        EXPECT_TRUE(text.contains(ReadUiText("LinkState", "MsgAllAnswered"))) << text.toStdString();
    else
        EXPECT_TRUE(text.contains(QStringLiteral("\n1-20\n"))) << text.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Device, SignInLinkLoss, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return std::string(info.param ? "BackReset" : "StaysAway");
                         });
