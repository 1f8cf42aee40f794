// Votes from the voting page through the link to a simulated central unit on a real
// pseudo-terminal: the words on the wire and their spacing, the keys of the delegates
// counted, the result stored with its state and time; the refusal before a sign-in.
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTest>
#include <algorithm>
#include <sqlite3.h>
#include <tuple>

#include "link/ConferenceLink.h"
#include "link/LinkFixture.h"
#include "link/LinkProtocol.h"
#include "link/LinkSerial.h"
#include "platform/profile/Profile.h"
#include "platform/serial/SerialPorts.h"
#include "support/LinkWords.h"
#include "unitsim/CentralUnitSim.h"
#include "vote/VoteFixture.h"

using namespace votetest;
using testsupport::TicksIn;
using testsupport::WaitUntil;

namespace {

class NoWindows : public ILinkHost {
public:
    void HideConnectDialog() override {}
    void HideMain() override {}
    void ShowMainCentered() override {}
};

class VoteEndToEnd : public MeetingTest {
protected:
    void SetUp() override {
        serial::CloseAll();
        MeetingTest::SetUp();
        AddMeeting(QStringLiteral("20"), QStringLiteral("18"));
        QString error;
        ASSERT_TRUE(sim.Open(&error)) << error.toStdString();
        sim.SetUnitCount(20);
        ASSERT_TRUE(profile::WriteString(pd.File("/System/serial.ini"), "Ports", "COM1", sim.SlavePath()));
        link = std::make_unique<CConferenceLink>(&host);
        link->AttachBuffers();
        // The link's tick count when the central unit took each frame.
        QObject::connect(&sim, &unitsim::CentralUnitSim::commandReceived, link.get(),
                         [this](int) { frameTicks << link->TicksRun(); });
        g_nLinkPort = 1;
        ASSERT_EQ(link->OpenPort(), 1);
        theApp.SetUnitCounts(20, 1);
        theApp.m_bSignInDone = 1;
        link->SetTickPeriod(0); // the 30 ms tick
        linktest::ReadAfterEveryTick(*link, sim);
    }
    void TearDown() override {
        link->KillAllTimers();
        page.reset();
        link.reset();
        serial::CloseAll();
        g_nLinkPort = 0;
        MeetingTest::TearDown();
    }

    // Starts the vote on the first motion and waits until the keypads are open
    // (ASSERT_TRUE(StartVote(...)): the test stops when they are not).
    ::testing::AssertionResult StartVote(unitsim::VoteLayout layout) {
        ClickRow(0);
        QTest::mouseClick(&page->m_btnVoteStart, Qt::LeftButton);
        if (page->m_bVoteRunning != 1)
            return ::testing::AssertionFailure() << "the start button started no vote";
        if (!WaitUntil([&] { return sim.Vote() == layout; }))
            return ::testing::AssertionFailure() << "the keypads never opened; on the wire: " << Wire();
        return ::testing::AssertionSuccess();
    }
    // Waits until the page is idle again and the end word is on the wire.
    ::testing::AssertionResult WaitForTheEnd() {
        if (!WaitUntil([&] { return page->m_phase == CVoteDlg::Phase::Idle && !sim.InOperation(); }))
            return ::testing::AssertionFailure() << "the vote did not end (page phase " << int(page->m_phase)
                                                 << "); on the wire: " << Wire();
        if (page->m_bVoteRunning != 0)
            return ::testing::AssertionFailure() << "the page still counts the vote as running";
        return ::testing::AssertionSuccess();
    }
    // Waits until the page has stored this result from a running count.
    bool StoredLive(const QString& result) {
        return WaitUntil([&] { return Column(page->m_strMotionName, "result") == result; });
    }

    // Index of the first frame with the word at or after index `from`; -1 if none (also
    // when `from` is -1, a word before it not found).
    int IndexOf(int word, int from = 0) const {
        const auto& f = sim.Frames();
        if (from < 0)
            return -1;
        for (int i = from; i < f.size(); ++i)
            if (f[i].word == word)
                return i;
        return -1;
    }
    // Milliseconds between two frames, both found.
    double Ms(int from, int to) const {
        const auto& f = sim.Frames();
        if (from < 0 || to < 0 || from >= f.size() || to >= f.size()) {
            ADD_FAILURE() << "no frame " << from << " or " << to << " among " << f.size();
            return 0;
        }
        return double(f[to].timeUs - f[from].timeUs) / 1000;
    }
    // Ticks between two frames, both found.
    uint64_t Ticks(int from, int to) const { return testsupport::TicksBetween(frameTicks, from, to); }
    // The words the central unit received, for failure messages.
    std::string Wire() const {
        QStringList words;
        for (const int w : sim.Words())
            words << QString::number(w, 16);
        return words.join(QLatin1Char(' ')).toStdString();
    }

    NoWindows host;
    unitsim::CentralUnitSim sim;
    std::unique_ptr<CConferenceLink> link;
    QList<uint64_t> frameTicks; // by frame, as sim.Frames()
};

} // namespace

TEST_F(VoteEndToEnd, AYesNoVoteWithATimeLimitEndsByItself) {
    AddMotion({.name = QStringLiteral("预算报告"),
               .timelRes = QStringLiteral("1"),
               .timelValue = QStringLiteral("3")});
    MakePage();
    ASSERT_TRUE(StartVote(unitsim::VoteLayout::ThreeKey));
    for (int u = 1; u <= 10; ++u)
        ASSERT_TRUE(sim.PressKeys(u, 0x01)) << u;
    for (int u = 11; u <= 14; ++u)
        ASSERT_TRUE(sim.PressKeys(u, 0x02)) << u;
    ASSERT_TRUE(sim.PressKeys(15, 0x04));
    sim.Unit(16).keys = 0x03; // two keys at once count nowhere
    ASSERT_TRUE(WaitForTheEnd());

    // E 20, S 18; 10 for, 4 against, 1 abstain; N = 18 - 15; base E; 50.00 is not more than 50.
    const QString result = QStringLiteral("2:20:18:10:4:1:3:50.00%:20.00%:5.00%:本议案未获通过:");
    EXPECT_EQ(Column(QStringLiteral("预算报告"), "result"), result);
    EXPECT_EQ(Column(QStringLiteral("预算报告"), "VoteState"), Text("FrmMeeVote", "DateYes"));
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d{4}/\\d{2}/\\d{2}/-\\d{2}:\\d{2}:\\d{2}$"))
                    .match(Column(QStringLiteral("预算报告"), "PollTimel"))
                    .hasMatch());
    EXPECT_EQ(page->m_listMotions.GetItemText(0, 3), Text("FrmMeeVote", "DateYes"));
    const ResultChartModel& screen = theApp.m_pScreenWnd->m_wndChart.Model();
    EXPECT_EQ(screen.Data1(), result);
    EXPECT_EQ(screen.Caption(), QStringLiteral("本议案未获通过"));
    QDir().mkpath(QStringLiteral("review"));
    frame->grab().save(QStringLiteral("review/vote_page.png"));
    theApp.m_pScreenWnd->grab().save(QStringLiteral("review/vote_screen.png"));

    // The words in their order.
    const int begin = IndexOf(LINK_CMD_BEGIN);
    const int start = IndexOf(LINK_CMD_VOTE_3KEY, begin);
    const int firstPoll = IndexOf(LinkUnitWord(LINK_CMD_POLL_UNIT, 1), start);
    const int stop = IndexOf(LINK_CMD_VOTE_STOP, firstPoll);
    const int finalPoll = IndexOf(LinkUnitWord(LINK_CMD_POLL_UNIT, 1), stop);
    const int end = IndexOf(LINK_CMD_END, finalPoll);
    ASSERT_EQ(begin, 0) << Wire();
    ASSERT_EQ(start, 1) << Wire();
    ASSERT_EQ(firstPoll, start + 1) << Wire();
    ASSERT_GT(stop, firstPoll) << Wire();
    ASSERT_EQ(finalPoll, stop + 1) << Wire();
    ASSERT_EQ(end, sim.Frames().size() - 1) << Wire(); // the end word is the last frame
    // The spacing the central unit needs: a second before the start word and before the
    // first poll, three seconds of countdown and the tick that finds 0, half a second
    // before the final pass and before the end word. The least gaps are checked in
    // milliseconds, the greatest in the link's ticks (a tick or two more for the
    // central unit's reading), so a busy machine that stretches the gaps fails neither.
    EXPECT_GE(Ms(begin, start), 1000 - 250);
    EXPECT_LE(Ticks(begin, start), TicksIn(1000 + 250) + 2);
    EXPECT_GE(Ms(start, firstPoll), 1000 - 250);
    EXPECT_LE(Ticks(start, firstPoll), TicksIn(1000 + 250) + 2);
    EXPECT_GE(Ms(firstPoll, stop), 4000 - 600);
    EXPECT_LE(Ticks(firstPoll, stop), TicksIn(4000 + 600) + 2);
    EXPECT_GE(Ms(stop, finalPoll), 450);
    // The final pass visits units 1 to 20 once, one per tick; then the end word.
    QList<int> finalUnits;
    for (int i = finalPoll; i < end; ++i)
        finalUnits << (sim.Frames()[i].word & 0xFF);
    QList<int> all;
    for (int u = 1; u <= 20; ++u)
        all << u;
    EXPECT_EQ(finalUnits, all);
    EXPECT_GE(Ms(finalPoll, end - 1) / 19, 15);
    EXPECT_LE(Ticks(finalPoll, end - 1), 19u + 2);
    EXPECT_GE(Ms(end - 1, end), 450);
    EXPECT_LE(Ticks(end - 1, end), TicksIn(2500) + 2);
    // While the vote polled, only polls: the units round and round, one per tick.
    int expectedUnit = 1;
    for (int i = firstPoll; i < stop; ++i) {
        EXPECT_EQ(sim.Frames()[i].word, LinkUnitWord(LINK_CMD_POLL_UNIT, expectedUnit)) << i;
        expectedUnit = expectedUnit % 20 + 1;
    }
    EXPECT_EQ(boxes.Count(), 0);
}

TEST_F(VoteEndToEnd, AnElectionOfSeveralAmongFiveEndedByTheButton) {
    AddMotion({.name = QStringLiteral("选举委员"),
               .type = 4,
               .base = "",
               .abet = "",
               .abetValue = "0",
               .unit = "0",
               .viewPer = "0",
               .viewPass = "0",
               .voteDll = "0",
               .candidate = QStringLiteral("甲:乙:丙:丁:戊:")});
    MakePage();
    ASSERT_TRUE(StartVote(unitsim::VoteLayout::FiveKeyMulti));
    // The legend: five keys beside the five names.
    const ResultChartModel& legend = theApp.m_pScreenWnd->m_wndChart.Model();
    EXPECT_EQ(legend.DrawMode(), CHART_LIST);
    EXPECT_EQ(legend.ListItem(4), Text("FrmScrText", "StaticEle5"));
    EXPECT_EQ(legend.ListItem(5), QStringLiteral("甲"));
    EXPECT_EQ(legend.ListItem(9), QStringLiteral("戊"));
    ASSERT_TRUE(sim.PressKeys(1, 0x01));
    ASSERT_TRUE(sim.PressKeys(1, 0x02));
    ASSERT_TRUE(sim.PressKeys(2, 0x1F));
    ASSERT_TRUE(sim.PressKeys(3, 0x10));
    ASSERT_TRUE(sim.PressKeys(4, 0x04));
    ASSERT_TRUE(StoredLive(QStringLiteral("2:2:2:1:2:")));
    ASSERT_TRUE(page->m_btnVoteEnd.isEnabled());
    QTest::mouseClick(&page->m_btnVoteEnd, Qt::LeftButton);
    ASSERT_TRUE(WaitForTheEnd());
    EXPECT_EQ(Column(QStringLiteral("选举委员"), "result"), "2:2:2:1:2:");
    EXPECT_EQ(sim.CountWord(LINK_CMD_VOTE_5KEY_MULTI), 1);
    EXPECT_EQ(sim.CountWord(LINK_CMD_VOTE_STOP), 1);
    EXPECT_EQ(sim.CountWord(LINK_CMD_END), 1);
    const ResultChartModel& screen = theApp.m_pScreenWnd->m_wndChart.Model();
    EXPECT_EQ(screen.Kind(), 5);
    EXPECT_EQ(screen.Data2(), QStringLiteral("甲:乙:丙:丁:戊:"));
    EXPECT_TRUE(page->m_btnVoteStart.isEnabled());
}

TEST_F(VoteEndToEnd, AScoringVote) {
    AddMotion({.name = QStringLiteral("满意度评分"),
               .type = 5,
               .base = "",
               .abet = "",
               .abetValue = "0",
               .unit = "0",
               .viewPer = "0",
               .viewPass = "0",
               .voteDll = "0",
               .mark = QStringLiteral("0:25:50:75:100:")});
    MakePage();
    ASSERT_TRUE(StartVote(unitsim::VoteLayout::FiveKey));
    ASSERT_TRUE(sim.PressKeys(1, 0x01));
    ASSERT_TRUE(sim.PressKeys(2, 0x04));
    ASSERT_TRUE(sim.PressKeys(3, 0x10));
    ASSERT_TRUE(sim.PressKeys(4, 0x10));
    ASSERT_TRUE(StoredLive(QStringLiteral("62.50:")));
    QTest::mouseClick(&page->m_btnVoteEnd, Qt::LeftButton);
    ASSERT_TRUE(WaitForTheEnd());
    EXPECT_EQ(Column(QStringLiteral("满意度评分"), "result"), "62.50:");
    EXPECT_EQ(sim.CountWord(LINK_CMD_VOTE_5KEY), 1);
    EXPECT_EQ(theApp.m_pScreenWnd->m_wndChart.Model().Data1(), "62.50:");
}

TEST_F(VoteEndToEnd, NothingGoesOnTheWireBeforeASignIn) {
    AddMotion({.name = QStringLiteral("议案")});
    MakePage();
    theApp.m_bSignInDone = 0;
    ClickRow(0);
    QTest::mouseClick(&page->m_btnVoteStart, Qt::LeftButton);
    ASSERT_EQ(boxes.Count(), 1);
    EXPECT_EQ(boxes.Boxes()[0].text, Text("FrmMeeVote", "MsgLogFirst"));
    const uint64_t ticks = link->TicksRun();
    ASSERT_TRUE(WaitUntil([&] { return link->TicksRun() >= ticks + 40; }, 5000));
    EXPECT_TRUE(sim.Frames().isEmpty());
    EXPECT_EQ(page->m_bVoteRunning, 0);
    EXPECT_EQ(Column(QStringLiteral("议案"), "result"), "");
}

// ---- the link fails during a vote ----

namespace {

// One vote kind: its motion, the keypad layout the central unit opens, the keys the
// delegates press (unit -> keys) and the result of those keys.
struct LossCase {
    const char* name;
    int type;
    unitsim::VoteLayout layout;
    const char* mark;
    const char* expected;
};

void PrintTo(const LossCase& c, std::ostream* os) {
    *os << c.name;
}

// Units 1-6 press the first key, 7-9 the second, 10 the third (the fifth for scoring).
uint8_t KeysOf(const LossCase& c, int unit) {
    if (unit <= 6)
        return 0x01;
    if (unit <= 9)
        return 0x02;
    if (unit == 10)
        return c.type == 5 ? 0x10 : 0x04;
    return 0;
}

const LossCase kLossCases[] = {
    {"yes/no", 0, unitsim::VoteLayout::ThreeKey, "", "2:20:18:6:3:1:8:30.00%:15.00%:5.00%:本议案未获通过:"},
    {"election", 1, unitsim::VoteLayout::ThreeKey, "", "6:3:1:"},
    {"scoring", 5, unitsim::VoteLayout::FiveKey, "5:4:3:2:1:", "4.30:"},
    {"satisfaction", 6, unitsim::VoteLayout::ThreeKey, "",
     "2:20:18:6:3:1:8:30.00%:15.00%:5.00%:本议案未获通过:"},
};

class VoteLinkLoss : public VoteEndToEnd, public ::testing::WithParamInterface<std::tuple<LossCase, bool>> {
protected:
    // The central unit behind a device path, as the search finds it: a failure of the
    // port is repaired, and the device may come back at the same path.
    void UseDevicePath() {
        const QString device = pd.Path() + QStringLiteral("/ttyUSB0");
        ASSERT_TRUE(sim.MakeLink(device));
        ASSERT_TRUE(profile::WriteString(pd.File("/System/serial.ini"), "Ports", "COM1", device));
        serial::Close(1);
        ASSERT_EQ(link->OpenPort(), 1);
        link->m_bPortInUse = 1;
    }
};

std::string LossName(const ::testing::TestParamInfo<std::tuple<LossCase, bool>>& info) {
    std::string name = std::get<0>(info.param).name;
    name.erase(std::remove(name.begin(), name.end(), '/'), name.end());
    return name + (std::get<1>(info.param) ? "_BackReset" : "_StaysAway");
}

} // namespace

// The device goes during the vote and stays away, or comes back reset before the end:
// the end button ends the vote in the time of the final pass and a second, the page is
// usable again, one message names the failure, and the stored result is what the
// delegates had entered before the failure.
TEST_P(VoteLinkLoss, TheVoteEndsAndKeepsWhatWasEntered) {
    const LossCase& c = std::get<0>(GetParam());
    const bool comesBack = std::get<1>(GetParam());
    UseDevicePath();
    const QString motion = QString::fromUtf8(c.name);
    AddMotion({.name = motion,
               .type = c.type,
               .mark = QString::fromLatin1(c.mark),
               .candidate = QStringLiteral("甲:乙:丙:")});
    MakePage();
    ASSERT_TRUE(StartVote(c.layout));
    const QString markFile = pd.File("/Data/") + meeting + QStringLiteral(".mdb-running");
    EXPECT_TRUE(QFile::exists(markFile));
    for (int u = 1; u <= 20; ++u)
        if (const uint8_t keys = KeysOf(c, u))
            ASSERT_TRUE(sim.PressKeys(u, keys)) << u;
    ASSERT_TRUE(StoredLive(QString::fromUtf8(c.expected))) << Column(motion, "result").toStdString();

    sim.Unplug();
    ASSERT_TRUE(WaitUntil([&] { return link->PortFailed(); }));
    EXPECT_EQ(theApp.m_bLinkDown, 1);
    if (comesBack) {
        ASSERT_TRUE(sim.PlugReset());
        ASSERT_TRUE(WaitUntil([&] { return !link->PortFailed(); }, 3000));
        // The central unit that forgot every key answers again.
        const uint32_t replies = theApp.m_unitReplies[19];
        ASSERT_TRUE(WaitUntil([&] { return theApp.m_unitReplies[19] > replies; }, 3000));
    }
    boxes.Clear();
    const uint64_t ticks = link->TicksRun();
    QTest::mouseClick(&page->m_btnVoteEnd, Qt::LeftButton);
    ASSERT_EQ(page->m_phase, CVoteDlg::Phase::Ending);
    // The final pass: half a second and a tick per unit; the page looks every second.
    const int passMs = LINK_ONE_SHOT_MS + 21 * LINK_TICK_FAST_MS;
    ASSERT_TRUE(WaitUntil([&] { return page->m_phase != CVoteDlg::Phase::Ending; }));
    EXPECT_LE(link->TicksRun() - ticks, TicksIn(passMs + 1000 + 400));
    // The end word half a second later (on the wire only when the device is back).
    ASSERT_TRUE(WaitUntil([&] { return page->m_phase == CVoteDlg::Phase::Idle; }));
    EXPECT_LE(link->TicksRun() - ticks, TicksIn(passMs + 1000 + 500 + 600));
    if (comesBack)
        EXPECT_TRUE(WaitUntil([&] { return !sim.InOperation(); })) << Wire();

    EXPECT_EQ(Column(motion, "result"), QString::fromUtf8(c.expected));
    EXPECT_EQ(Column(motion, "VoteState"), Text("FrmMeeVote", "DateYes"));
    EXPECT_FALSE(QFile::exists(markFile));
    // Usable again: the list, the start button, and the frame would let the page go.
    EXPECT_TRUE(page->m_listMotions.isEnabled());
    EXPECT_TRUE(page->m_btnVoteStart.isEnabled());
    EXPECT_EQ(page->m_bVoteRunning, 0);
    // One message: the link was lost during the vote, and who did not answer.
    ASSERT_EQ(boxes.Count(), 1);
    const QString text = boxes.Boxes()[0].text;
    EXPECT_TRUE(text.startsWith(Text("LinkState", "MsgVoteLost"))) << text.toStdString();
    if (comesBack)
        EXPECT_TRUE(text.contains(Text("LinkState", "MsgAllAnswered"))) << text.toStdString();
    else
        EXPECT_TRUE(text.contains(QStringLiteral("\n1-20\n"))) << text.toStdString();
    EXPECT_EQ(boxes.Boxes()[0].caption, Text("FrmMeeVote", "MsgClew"));
}

INSTANTIATE_TEST_SUITE_P(Kinds, VoteLinkLoss,
                         ::testing::Combine(::testing::ValuesIn(kLossCases), ::testing::Bool()), LossName);

// A vote on an unbroken link says nothing about the link, and leaves no mark.
TEST_F(VoteEndToEnd, AVoteWithoutAFailureTellsNothingOfTheLink) {
    AddMotion({.name = QStringLiteral("议案"), .voteDll = QStringLiteral("2")});
    MakePage();
    ASSERT_TRUE(StartVote(unitsim::VoteLayout::ThreeKey));
    ASSERT_TRUE(sim.PressKeys(1, 0x01));
    ASSERT_TRUE(WaitUntil([&] { return page->m_btnVoteEnd.isEnabled(); }));
    QTest::mouseClick(&page->m_btnVoteEnd, Qt::LeftButton);
    ASSERT_TRUE(WaitForTheEnd());
    EXPECT_EQ(boxes.Count(), 0);
    EXPECT_FALSE(QFile::exists(pd.File("/Data/") + meeting + QStringLiteral(".mdb-running")));
}

// Another program holds the meeting database locked for a few seconds of a running
// vote: the count and the live display go on, the failed stores show in one notice
// that does not wait for the operator, the vote ends on time, and its final result is
// in the database once the lock is gone.
TEST_F(VoteEndToEnd, ALockedMeetingDatabaseNeitherStopsTheVoteNorLosesItsResult) {
    AddMotion({.name = QStringLiteral("预算报告")}); // no time limit, live display on
    MakePage();
    ASSERT_TRUE(StartVote(unitsim::VoteLayout::ThreeKey));
    for (int u = 1; u <= 3; ++u)
        ASSERT_TRUE(sim.PressKeys(u, 0x01)) << u;
    ASSERT_TRUE(StoredLive(QStringLiteral("2:20:18:3:0:0:15:15.00%:0.00%:0.00%:本议案未获通过:")));

    sqlite3* holder = nullptr;
    ASSERT_EQ(sqlite3_open_v2(QFile::encodeName(pd.File(DbPath())).constData(), &holder,
                              SQLITE_OPEN_READWRITE, nullptr),
              SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(holder, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    const uint64_t heldSince = link->TicksRun();

    for (int u = 4; u <= 12; ++u)
        ASSERT_TRUE(sim.PressKeys(u, 0x01)) << u;
    ASSERT_TRUE(sim.PressKeys(13, 0x02));
    const QString live = QStringLiteral("2:20:18:12:1:0:5:60.00%:5.00%:0.00%:本议案获得通过:");
    ASSERT_TRUE(WaitUntil([&] { return page->m_count.m_strResult == live; }, 5000))
        << page->m_count.m_strResult.toStdString();
    const ResultChartModel& screen = theApp.m_pScreenWnd->m_wndChart.Model();
    EXPECT_TRUE(WaitUntil([&] { return screen.Data1() == live; }, 2000)) << screen.Data1().toStdString();
    // One notice for the failed stores of two and a half seconds of counting; no box
    // that waits.
    ASSERT_TRUE(WaitUntil([&] { return boxes.Count() >= 1; }));
    ASSERT_TRUE(WaitUntil([&] { return link->TicksRun() >= heldSince + TicksIn(2500); }));
    ASSERT_EQ(boxes.Count(), 1) << boxes.Texts().join(" | ").toStdString();
    const ui::MessageBoxRequest notice = boxes.Boxes()[0];
    EXPECT_TRUE(notice.flags & ui::MB_MODELESS);
    EXPECT_TRUE(notice.text.startsWith(Text("DbError", "MsgVoteStore"))) << notice.text.toStdString();
    EXPECT_TRUE(notice.text.contains(pd.File(DbPath()))) << notice.text.toStdString();
    EXPECT_TRUE(notice.text.contains(Text("DbError", "ReasonBusy"))) << notice.text.toStdString();

    // The vote ends while the lock is still held.
    ASSERT_TRUE(sim.PressKeys(14, 0x02));
    QTest::mouseClick(&page->m_btnVoteEnd, Qt::LeftButton);
    ASSERT_TRUE(WaitForTheEnd());
    const QString final = QStringLiteral("2:20:18:12:2:0:4:60.00%:10.00%:0.00%:本议案获得通过:");
    EXPECT_EQ(page->m_count.m_strResult, final);
    EXPECT_EQ(screen.Data1(), final);

    ASSERT_EQ(sqlite3_exec(holder, "ROLLBACK", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(holder);
    // Stored once the lock is gone, and the operator is told.
    EXPECT_TRUE(WaitUntil([&] { return Column(QStringLiteral("预算报告"), "result") == final; }, 5000))
        << Column(QStringLiteral("预算报告"), "result").toStdString();
    EXPECT_EQ(Column(QStringLiteral("预算报告"), "VoteState"), Text("FrmMeeVote", "DateYes"));
    ASSERT_TRUE(WaitUntil([&] { return boxes.Count() == 2; }, 3000))
        << boxes.Texts().join(" | ").toStdString();
    EXPECT_EQ(boxes.Boxes()[1].text, Text("DbError", "MsgVoteStored"));
    EXPECT_TRUE(boxes.Boxes()[1].flags & ui::MB_MODELESS);
    EXPECT_TRUE(WaitUntil(
        [&] { return page->m_listMotions.GetItemText(0, 3) == Text("FrmMeeVote", "DateYes"); }, 3000));
}

// The lock outlasts the page: the page's last try fails, and the result is shown to
// the operator with its text rather than lost unseen.
TEST_F(VoteEndToEnd, AResultStillWaitingWhenThePageGoesIsShown) {
    AddMotion({.name = QStringLiteral("预算报告")});
    MakePage();
    ASSERT_TRUE(StartVote(unitsim::VoteLayout::ThreeKey));
    ASSERT_TRUE(sim.PressKeys(1, 0x01));
    sqlite3* holder = nullptr;
    ASSERT_EQ(sqlite3_open_v2(QFile::encodeName(pd.File(DbPath())).constData(), &holder,
                              SQLITE_OPEN_READWRITE, nullptr),
              SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(holder, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    ASSERT_TRUE(WaitUntil([&] { return page->m_count.m_nKeyCount[0] == 1; }, 5000));
    QTest::mouseClick(&page->m_btnVoteEnd, Qt::LeftButton);
    ASSERT_TRUE(WaitForTheEnd());
    const QString final = page->m_count.m_strResult;
    ASSERT_FALSE(final.isEmpty());
    boxes.Clear();
    page.reset();
    ASSERT_EQ(boxes.Count(), 1) << boxes.Texts().join(" | ").toStdString();
    EXPECT_TRUE(boxes.Boxes()[0].text.startsWith(Text("DbError", "MsgVoteNotStored").arg(final)))
        << boxes.Boxes()[0].text.toStdString();
    EXPECT_FALSE(boxes.Boxes()[0].flags & ui::MB_MODELESS);
    sqlite3_exec(holder, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(holder);
}

// The lock is gone just before the page goes, before the page's own retry: its last
// try stores the final result, and nothing at the next start calls the vote
// interrupted.
TEST_F(VoteEndToEnd, AResultStoredByThePagesLastTryLeavesNoInterruptedMark) {
    AddMotion({.name = QStringLiteral("预算报告")});
    MakePage();
    ASSERT_TRUE(StartVote(unitsim::VoteLayout::ThreeKey));
    const QString markFile = pd.File("/Data/") + meeting + QStringLiteral(".mdb-running");
    ASSERT_TRUE(sim.PressKeys(1, 0x01));
    sqlite3* holder = nullptr;
    ASSERT_EQ(sqlite3_open_v2(QFile::encodeName(pd.File(DbPath())).constData(), &holder,
                              SQLITE_OPEN_READWRITE, nullptr),
              SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(holder, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    ASSERT_TRUE(WaitUntil([&] { return page->m_count.m_nKeyCount[0] == 1; }, 5000));
    QTest::mouseClick(&page->m_btnVoteEnd, Qt::LeftButton);
    ASSERT_TRUE(WaitForTheEnd());
    const QString final = page->m_count.m_strResult;
    ASSERT_FALSE(final.isEmpty());
    EXPECT_TRUE(QFile::exists(markFile)); // the stored result is partial still
    ASSERT_EQ(sqlite3_exec(holder, "ROLLBACK", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(holder);
    boxes.Clear();
    page.reset();
    EXPECT_EQ(Column(QStringLiteral("预算报告"), "result"), final);
    EXPECT_EQ(boxes.Count(), 0) << boxes.Texts().join(" | ").toStdString();
    EXPECT_FALSE(QFile::exists(markFile));
}
