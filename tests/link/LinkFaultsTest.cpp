// The link on a noisy or failing line, with real timers over a real pseudo-terminal:
// stray bytes and garbage in the passes that read every unit once, replies cut across
// reads and ticks, a device that goes away and comes back, and a port range far beyond
// the ports that exist.
#include <algorithm>
#include <climits>

#include "link/LinkFixture.h"
#include "support/LinkWords.h"

using namespace linktest;
using testsupport::Poll;
using testsupport::WaitUntil;

namespace {

constexpr int kUnits = 20;

// The four passes that read every unit once, each in its own link mode.
enum class Pass { FirstPoll, LineCheck, SignInFinal, VoteFinal };

const char* PassName(Pass p) {
    switch (p) {
    case Pass::FirstPoll:
        return "first poll";
    case Pass::LineCheck:
        return "line check";
    case Pass::SignInFinal:
        return "final sign-in pass";
    case Pass::VoteFinal:
        return "final vote pass";
    }
    return "";
}

class LinkFaultsTest : public LinkTest {
protected:
    // Units 1..kUnits online, each signed in and holding a key of its own, so that every
    // pass has something to read from every unit.
    unitsim::CentralUnitSim& Line() {
        unitsim::CentralUnitSim& sim = Connected(kUnits);
        m_sim = &sim;
        for (int k = 1; k <= kUnits; ++k) {
            sim.Unit(k).signedIn = true;
            sim.Unit(k).keys = uint8_t(1u << (k % 5));
        }
        theApp.m_nUnitCount = kUnits;
        link->SetTickPeriod(0);
        return sim;
    }

    // Runs one pass as its requester does and waits for its end.
    void RunPass(Pass pass) {
        theApp.m_units.fill(UnitState{});
        switch (pass) {
        case Pass::FirstPoll:
            theApp.m_bLinkReady = 0;
            link->OnTimer(TIMER_FIRST_POLL);
            ASSERT_TRUE(WaitUntil([] { return theApp.m_bLinkReady != 0; }));
            // Its end word follows 500 ms later, and ends the first-poll mode.
            ASSERT_TRUE(WaitUntil([this] { return !link->IsTimerActive(TIMER_LINK_IDLE); }));
            break;
        case Pass::LineCheck:
            theApp.m_bCheckPollDone = 0;
            Post(LINK_MODE_CHECK_POLL);
            ASSERT_TRUE(WaitUntil([] { return theApp.m_bCheckPollDone != 0; }));
            break;
        case Pass::SignInFinal:
            theApp.m_bSignInPollDone = 0;
            Post(LINK_MODE_SIGNIN_END, LINK_CMD_SIGNIN_STOP);
            ASSERT_TRUE(WaitUntil([] { return theApp.m_bSignInPollDone != 0; }));
            break;
        case Pass::VoteFinal:
            theApp.m_bVotePollDone = 0;
            Post(LINK_MODE_VOTE_END, LINK_CMD_VOTE_STOP);
            ASSERT_TRUE(WaitUntil([] { return theApp.m_bVotePollDone != 0; }));
            break;
        }
        // The pass ends one tick after its last poll; a page reads the table on its
        // own timer later, when what the central unit sent has arrived.
        ASSERT_TRUE(WaitUntil([this] { return m_sim->PendingToProgram() == 0; }));
    }
    unitsim::CentralUnitSim* m_sim = nullptr;

    // Whether the pass read unit k.
    static bool Read(Pass pass, const unitsim::CentralUnitSim& sim, int k) {
        const UnitState& u = theApp.m_units[k - 1];
        switch (pass) {
        case Pass::FirstPoll:
        case Pass::LineCheck:
            return u.online == 1;
        case Pass::SignInFinal:
            return u.signedIn == 1;
        case Pass::VoteFinal:
            return u.keys == sim.Unit(k).keys;
        }
        return false;
    }
    // The units the pass missed.
    static QList<int> Missed(Pass pass, const unitsim::CentralUnitSim& sim) {
        QList<int> out;
        for (int k = 1; k <= kUnits; ++k)
            if (!Read(pass, sim, k))
                out << k;
        return out;
    }
};

// One stray byte before each reply of a 20-unit pass costs no reply: the parser finds
// each frame one byte further on.
class StrayBytePerPass : public LinkFaultsTest, public ::testing::WithParamInterface<Pass> {};

TEST_P(StrayBytePerPass, LosesNoReply) {
    const Pass pass = GetParam();
    SCOPED_TRACE(PassName(pass));
    unitsim::CentralUnitSim& sim = Line();
    for (int k = 1; k <= kUnits; ++k)
        sim.StrayBeforeReply(k); // every pass polls from unit 1, and every unit answers
    const int replies = sim.RepliesSent();
    RunPass(pass);
    ASSERT_EQ(sim.RepliesSent(), replies + kUnits); // every unit answered once
    EXPECT_EQ(Missed(pass, sim), QList<int>{});
}

std::string PassParamName(const ::testing::TestParamInfo<Pass>& info) {
    std::string name = PassName(info.param);
    name.erase(std::remove_if(name.begin(), name.end(), [](char c) { return c == ' ' || c == '-'; }),
               name.end());
    return name;
}

INSTANTIATE_TEST_SUITE_P(Passes, StrayBytePerPass,
                         ::testing::Values(Pass::FirstPoll, Pass::LineCheck, Pass::SignInFinal,
                                           Pass::VoteFinal),
                         PassParamName);

TEST_F(LinkFaultsTest, AReplyCutAtEachInnerBoundaryOrAcrossATickIsRead) {
    unitsim::CentralUnitSim& sim = Line();
    // Cut after its first, second and third byte; the rest at once (two reads) or
    // after 45 ms (the next tick of 30 ms comes between the two reads).
    const struct {
        int unit, at, gapMs;
    } cuts[] = {{2, 1, 0}, {5, 2, 0}, {8, 3, 0}, {11, 1, 45}, {14, 2, 45}, {17, 3, 45}, {20, 2, 45}};
    for (const auto& c : cuts)
        sim.CutReply(c.unit, c.at, c.gapMs);
    const uint64_t reads = link->ReadsDone();
    RunPass(Pass::VoteFinal);
    EXPECT_EQ(Missed(Pass::VoteFinal, sim), QList<int>{});
    EXPECT_GE(link->ReadsDone(), reads + kUnits + 3); // the cuts without a gap took two reads each
}

TEST_F(LinkFaultsTest, GarbageBeforeRepliesCostsNoReply) {
    unitsim::CentralUnitSim& sim = Line();
    // Bursts of 1 to 9 bytes that hold no frame the link would take.
    const QByteArray burst = QByteArray::fromHex("13572468ace0bdf135");
    for (int k = 1, len = 1; k <= kUnits; k += 3, ++len)
        sim.StrayBeforeReply(k, burst.left(len));
    RunPass(Pass::LineCheck);
    EXPECT_EQ(Missed(Pass::LineCheck, sim), QList<int>{});
    // Garbage on its own, between passes, costs nothing.
    sim.SendRaw(burst);
    ASSERT_TRUE(WaitUntil([&] { return sim.PendingToProgram() == 0; }));
    RunPass(Pass::LineCheck);
    EXPECT_EQ(Missed(Pass::LineCheck, sim), QList<int>{});
}

// The device goes away and comes back (a USB adapter pulled and plugged in again).
class LinkDeviceTest : public LinkFaultsTest {
protected:
    // A central unit at a fixed path on COM1, found by the search, the first poll over.
    unitsim::CentralUnitSim& Found() {
        auto owned = std::make_unique<unitsim::CentralUnitSim>();
        unitsim::CentralUnitSim& sim = *owned;
        m_sim = &sim;
        sims.push_back(std::move(owned));
        EXPECT_TRUE(sim.Open());
        sim.SetUnitCount(kUnits);
        const QString device = dir.Path() + QStringLiteral("/ttyUSB0");
        EXPECT_TRUE(sim.MakeLink(device));
        PointPort(1, device);
        theApp.m_nUnitCount = kUnits;
        link->m_nComLow = 1;
        link->m_nComHigh = 1;
        link->Start();
        EXPECT_TRUE(WaitUntil([] { return theApp.m_bLinkReady != 0; }, 10000));
        EXPECT_TRUE(WaitUntil([&] { return sim.CountWord(LINK_CMD_END) == 1; }));
        return sim;
    }
};

TEST_F(LinkDeviceTest, WhileTheDeviceIsAwayThePollGoesOnAndIsBackWithinTwoSeconds) {
    unitsim::CentralUnitSim& sim = Found();
    host.calls.clear();
    sim.ClearFrames();
    Post(LINK_MODE_VOTE_POLL);
    ASSERT_TRUE(WaitUntil([&] { return sim.CountWord(Poll(7)) >= 1; }));

    sim.Unplug();
    ASSERT_TRUE(WaitUntil([&] { return link->PortFailed(); }));
    EXPECT_FALSE(serial::IsOpen(1));
    EXPECT_TRUE(link->IsTimerActive(TIMER_PORT_REOPEN));
    EXPECT_EQ(theApp.m_bLinkDown, 1);
    EXPECT_EQ(theApp.m_nLinkLosses, 1u);
    EXPECT_EQ(host.calls, QStringList{QStringLiteral("LinkDown")});
    // The pass goes on counting, one unit per tick, without a port to write to.
    const uint64_t ticks = link->TicksRun();
    QList<int> polled;
    ASSERT_TRUE(WaitUntil(
        [&] {
            if (polled.isEmpty() || polled.last() != link->m_nPollCUnit)
                polled << link->m_nPollCUnit;
            return link->TicksRun() >= ticks + 2 * kUnits;
        },
        5000));
    EXPECT_GE(polled.size(), kUnits); // every unit number, more than once
    EXPECT_TRUE(link->PortFailed());  // a reopening fails while the device is away

    // Open for a moment only, with nothing answering (a terminal whose other side went
    // again): the operator was told of the loss once, and hears nothing of this.
    sim.SetAnswering(false);
    sim.ClearFrames();
    ASSERT_TRUE(sim.Plug());
    ASSERT_TRUE(WaitUntil([&] { return !link->PortFailed(); }, 3000));
    ASSERT_TRUE(WaitUntil([&] { return !sim.Frames().isEmpty(); }, 3000)); // written to again
    sim.Unplug();
    ASSERT_TRUE(WaitUntil([&] { return link->PortFailed(); }));
    testsupport::Spin(LINK_REOPEN_MS + 200);
    EXPECT_EQ(host.calls, QStringList{QStringLiteral("LinkDown")});
    EXPECT_EQ(theApp.m_bLinkDown, 1);
    EXPECT_EQ(theApp.m_nLinkLosses, 1u);

    sim.ClearFrames();
    sim.SetAnswering(true);
    ASSERT_TRUE(sim.Plug());
    // Times are counted in link ticks: a busy machine runs fewer in a second, never more.
    const uint64_t back = link->TicksRun();
    ASSERT_TRUE(WaitUntil([&] { return !sim.Frames().isEmpty(); }));
    EXPECT_LT(link->TicksRun() - back, uint64_t(2000 / LINK_TICK_FAST_MS));
    EXPECT_FALSE(link->PortFailed());
    // The first reply: back.
    ASSERT_TRUE(WaitUntil([&] { return theApp.m_bLinkDown == 0; }));
    EXPECT_FALSE(link->IsTimerActive(TIMER_PORT_REOPEN));
    EXPECT_EQ(host.calls, (QStringList{QStringLiteral("LinkDown"), QStringLiteral("LinkUp")}));
    // The poll goes on from where its count stands; every unit is polled again.
    for (int k = 1; k <= kUnits; ++k)
        ASSERT_TRUE(WaitUntil([&] { return sim.CountWord(Poll(k)) >= 1; })) << k;
}

TEST_F(LinkDeviceTest, AVoteStoppedWhileTheDeviceIsAwayEndsInThePassTimeAndKeepsTheKeys) {
    unitsim::CentralUnitSim& sim = Found();
    Post(LINK_MODE_VOTE_COMMAND, LINK_CMD_VOTE_5KEY);
    ASSERT_TRUE(WaitUntil([&] { return sim.Vote() == unitsim::VoteLayout::FiveKey; }));
    sim.ClearFrames();
    Post(LINK_MODE_VOTE_POLL);
    for (int k = 1; k <= kUnits; ++k)
        ASSERT_TRUE(sim.PressKeys(k, uint8_t(1u << (k % 5))));
    // A whole pass has read every key.
    ASSERT_TRUE(WaitUntil(
        [&] { return sim.CountWord(Poll(kUnits)) >= 1 && Missed(Pass::VoteFinal, sim).isEmpty(); }));

    sim.Unplug();
    ASSERT_TRUE(WaitUntil([&] { return link->PortFailed(); }));
    // The operator stops the vote meanwhile: the request is taken, the final pass runs
    // without a port and ends in its time (500 ms and one tick per unit).
    theApp.m_bVotePollDone = 0;
    // Counted in link ticks: a busy machine runs fewer in a second, never more.
    const uint64_t ticks = link->TicksRun();
    Post(LINK_MODE_VOTE_END, LINK_CMD_VOTE_STOP);
    ASSERT_TRUE(WaitUntil([] { return theApp.m_bVotePollDone != 0; }));
    EXPECT_LT(link->TicksRun() - ticks,
              uint64_t((LINK_ONE_SHOT_MS + (kUnits + 1) * LINK_TICK_FAST_MS + 1000) / LINK_TICK_FAST_MS));
    EXPECT_EQ(theApp.m_bNewCommand, 0);
    // Nobody answered; every unit keeps the key it had reported.
    EXPECT_EQ(Missed(Pass::VoteFinal, sim), QList<int>{});

    // Back again, the stop word goes out first.
    sim.ClearFrames();
    ASSERT_TRUE(sim.Plug());
    ASSERT_TRUE(WaitUntil([&] { return !sim.Frames().isEmpty(); }, 3000));
    EXPECT_EQ(sim.Frames().first().word, LINK_CMD_VOTE_STOP);
}

TEST_F(LinkDeviceTest, ACentralUnitBackResetDoesNotClearWhatWasEnteredBeforeTheLoss) {
    unitsim::CentralUnitSim& sim = Found();
    // Signed in and keys held before the loss; the central unit comes back without them.
    Post(LINK_MODE_SIGNIN_POLL);
    for (int k = 1; k <= kUnits; ++k) {
        sim.Unit(k).signedIn = k <= 12;
        sim.Unit(k).keys = k <= 15 ? uint8_t(1u << (k % 3)) : 0;
    }
    ASSERT_TRUE(WaitUntil([&] { return Missed(Pass::SignInFinal, sim).size() == kUnits - 12; }));
    Post(LINK_MODE_VOTE_POLL);
    ASSERT_TRUE(WaitUntil([&] {
        for (int k = 1; k <= kUnits; ++k)
            if (theApp.m_units[k - 1].keys != sim.Unit(k).keys)
                return false;
        return true;
    }));
    const auto before = theApp.m_units;

    sim.Unplug();
    ASSERT_TRUE(WaitUntil([&] { return link->PortFailed(); }));
    EXPECT_EQ(theApp.m_bKeepSignIns, 1);
    EXPECT_EQ(theApp.m_bKeepKeys, 1);
    ASSERT_TRUE(sim.PlugReset());
    sim.Unit(16).keys = 0x04; // a unit that votes after the return is read
    sim.Unit(3).keys = 0x10;  // a different key replaces the one before
    const uint32_t replies = theApp.m_unitReplies[kUnits - 1];
    ASSERT_TRUE(WaitUntil([&] { return theApp.m_unitReplies[kUnits - 1] >= replies + 2; }, 5000));
    for (int k = 1; k <= kUnits; ++k) {
        const int keys = k == 16 ? 0x04 : k == 3 ? 0x10 : before[k - 1].keys;
        EXPECT_EQ(theApp.m_units[k - 1].keys, keys) << k;
    }
    Post(LINK_MODE_SIGNIN_POLL);
    ASSERT_TRUE(WaitUntil([&] { return theApp.m_unitReplies[kUnits - 1] >= replies + 4; }, 5000));
    for (int k = 1; k <= kUnits; ++k)
        EXPECT_EQ(theApp.m_units[k - 1].signedIn, k <= 12 ? 1 : 0) << k;
}

TEST_F(LinkDeviceTest, WordsNotWrittenWhileTheDeviceIsAwayGoFirstWhenItIsBack) {
    unitsim::CentralUnitSim& sim = Found();
    link->KillTimer(TIMER_LINK_TICK); // the test runs the ticks
    sim.Unplug();
    // The tick runs before the line reports the loss: the write itself fails.
    Post(LINK_MODE_MIC, LINK_CMD_MIC_CLOSE_ALL);
    link->LinkTick();
    EXPECT_TRUE(link->PortFailed());
    EXPECT_FALSE(serial::IsOpen(1));
    // A request while the port is away is taken; its word waits for the port.
    Post(LINK_MODE_MIC, LinkUnitWord(LINK_CMD_MIC_OPEN, 3));
    link->LinkTick();
    EXPECT_EQ(theApp.m_bNewCommand, 0);
    // A whole operation begun and ended meanwhile is not sent afterwards.
    for (int word : {LINK_CMD_BEGIN, LINK_CMD_SIGNIN_START, LINK_CMD_END}) {
        Post(LINK_MODE_COMMAND, word);
        link->LinkTick();
    }
    sim.ClearFrames();
    ASSERT_TRUE(sim.Plug());
    ASSERT_TRUE(WaitUntil([&] { return !link->PortFailed(); }, 3000));
    EXPECT_EQ(SentBy(sim, [this] { link->LinkTick(); }), QList<int>{LINK_CMD_MIC_CLOSE_ALL});
    EXPECT_EQ(SentBy(sim, [this] { link->LinkTick(); }), QList<int>{LinkUnitWord(LINK_CMD_MIC_OPEN, 3)});
    EXPECT_EQ(SentBy(sim, [this] { link->LinkTick(); }), QList<int>{});
}

// The port opens again and fails at once, on the first kept word it writes: that word
// stays first, so a vote's start does not go out after its stop and end.
TEST_F(LinkDeviceTest, AKeptWordWhoseWriteFailsAgainStaysFirst) {
    unitsim::CentralUnitSim& sim = Found();
    link->KillTimer(TIMER_LINK_TICK); // the test runs the ticks
    sim.Unplug();
    for (int word : {LINK_CMD_VOTE_3KEY, LINK_CMD_VOTE_STOP, LINK_CMD_END}) {
        Post(LINK_MODE_COMMAND, word);
        link->LinkTick();
    }
    ASSERT_TRUE(link->PortFailed());
    ASSERT_TRUE(sim.Plug());
    ASSERT_TRUE(WaitUntil([&] { return !link->PortFailed(); }, 3000));
    sim.Unplug();
    link->LinkTick(); // the vote's start is written, and the write fails
    ASSERT_TRUE(link->PortFailed());
    sim.ClearFrames();
    ASSERT_TRUE(sim.Plug());
    ASSERT_TRUE(WaitUntil([&] { return !link->PortFailed(); }, 3000));
    QList<int> sent;
    for (int k = 0; k < 3; ++k)
        sent += SentBy(sim, [this] { link->LinkTick(); });
    EXPECT_EQ(sent, (QList<int>{LINK_CMD_VOTE_3KEY, LINK_CMD_VOTE_STOP, LINK_CMD_END}));
}

TEST_F(LinkDeviceTest, ANewSearchEndsTheRepair) {
    Found().Unplug();
    ASSERT_TRUE(WaitUntil([&] { return link->PortFailed(); }));
    unitsim::CentralUnitSim& other = AddSim(2, 3);
    link->m_nComLow = 2;
    link->m_nComHigh = 2;
    theApp.m_bLinkReady = 0;
    Post(LINK_MODE_SCAN);
    ASSERT_TRUE(WaitUntil([] { return theApp.m_bLinkReady != 0; }, 10000));
    EXPECT_FALSE(link->PortFailed());
    EXPECT_FALSE(link->IsTimerActive(TIMER_PORT_REOPEN));
    EXPECT_EQ(g_nLinkPort, 2);
    EXPECT_EQ(other.CountWord(LINK_CMD_BEGIN), 1);
}

TEST_F(LinkFaultsTest, ASearchUpToTheLargestNumberEndsAtTheLastPort) {
    // Every port the serial layer has leads nowhere.
    QByteArray ini = "[Ports]\r\n";
    for (int n = 1; n <= serial::MAX_PORT; ++n)
        ini += QStringLiteral("COM%1=%2/none-%1\r\n").arg(n).arg(dir.Path()).toUtf8();
    testsupport::WriteFile(SerialIni(), ini);
    link->m_nComLow = 1;
    link->m_nComHigh = INT_MAX;
    Post(LINK_MODE_SCAN);
    int ticks = 0;
    while (!theApp.m_bScanFailed && ticks < 10 * serial::MAX_PORT) {
        link->OnTimer(TIMER_LINK_TICK);
        ++ticks;
    }
    EXPECT_EQ(theApp.m_bScanFailed, 1);
    EXPECT_EQ(g_nLinkPort, serial::MAX_PORT);
    // One port every third tick: the time of the real range (about 23 s at 30 ms).
    EXPECT_LE(ticks, 3 * (serial::MAX_PORT + 1));

    // A range that begins beyond the last port fails at its first step.
    for (int low : {serial::MAX_PORT + 1, INT_MAX}) {
        theApp.m_bScanFailed = 0;
        link->m_nComLow = low;
        Post(LINK_MODE_SCAN);
        for (int i = 0; i < 3; ++i)
            link->OnTimer(TIMER_LINK_TICK);
        EXPECT_EQ(theApp.m_bScanFailed, 1) << low;
        EXPECT_EQ(g_nLinkPort, serial::MAX_PORT);
    }
}

} // namespace
