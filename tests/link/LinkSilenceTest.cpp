// The link's state comes from the replies, over a real pseudo-terminal whose peer stops
// answering but keeps its terminal open: a whole pass without a reply is a lost link,
// the frames go on meanwhile, and the link is back with the first reply, never because
// a port opened again.
#include <QFileInfo>
#include <QProcess>
#include <csignal>

#include "link/LinkFixture.h"
#include "support/LinkWords.h"

using namespace linktest;
using testsupport::AllReplies;
using testsupport::Poll;
using testsupport::WaitUntil;

namespace {

constexpr int kUnits = 20;

class LinkSilenceTest : public LinkTest {
protected:
    // A central unit at a device path on COM1, found as the search finds it.
    unitsim::CentralUnitSim& Line() {
        unitsim::CentralUnitSim& sim = Connected(kUnits);
        const QString device = dir.Path() + QStringLiteral("/ttyUSB0");
        EXPECT_TRUE(sim.MakeLink(device));
        PointPort(1, device);
        serial::Close(1);
        EXPECT_EQ(link->OpenPort(), 1);
        link->m_bPortInUse = 1;
        theApp.m_nUnitCount = kUnits;
        link->SetTickPeriod(0);
        return sim;
    }
    // Waits until the central unit has received n more polls of unit k.
    static bool PolledAgain(unitsim::CentralUnitSim& sim, int k, int n = 1) {
        const int before = sim.CountWord(Poll(k));
        return WaitUntil([&] { return sim.CountWord(Poll(k)) >= before + n; }, 10000);
    }
};

TEST_F(LinkSilenceTest, ASilentLineIsALostLinkAndTheFirstReplyBringsItBack) {
    unitsim::CentralUnitSim& sim = Line();
    Post(LINK_MODE_VOTE_POLL);
    ASSERT_TRUE(WaitUntil([&] { return theApp.m_unitReplies[kUnits - 1] >= 1; }));
    EXPECT_EQ(theApp.m_bLinkDown, 0);

    sim.SetAnswering(false);
    ASSERT_TRUE(WaitUntil([] { return theApp.m_bLinkDown == 1; }, 10000));
    EXPECT_EQ(host.calls, QStringList{QStringLiteral("LinkDown")});
    EXPECT_EQ(theApp.m_nLinkLosses, 1u);
    EXPECT_EQ(theApp.m_bKeepKeys, 1);
    EXPECT_EQ(theApp.m_bKeepSignIns, 1);
    // The port is fine: nothing is repaired, and the polls go on being written.
    EXPECT_FALSE(link->PortFailed());
    EXPECT_FALSE(link->IsTimerActive(TIMER_PORT_REOPEN));
    for (int k : {1, kUnits})
        ASSERT_TRUE(PolledAgain(sim, k, 2)) << k;
    EXPECT_EQ(theApp.m_bLinkDown, 1);
    EXPECT_EQ(host.calls, QStringList{QStringLiteral("LinkDown")}); // told once

    // The central unit answers again: back with its first reply, once.
    const uint64_t replies = AllReplies();
    sim.SetAnswering(true);
    ASSERT_TRUE(WaitUntil([] { return theApp.m_bLinkDown == 0; }, 10000));
    EXPECT_GT(AllReplies(), replies);
    EXPECT_EQ(host.calls, (QStringList{QStringLiteral("LinkDown"), QStringLiteral("LinkUp")}));
    ASSERT_TRUE(PolledAgain(sim, kUnits, 2));
    EXPECT_EQ(theApp.m_bLinkDown, 0);
}

TEST_F(LinkSilenceTest, APassInWhichOneUnitAnswersKeepsTheLinkUp) {
    unitsim::CentralUnitSim& sim = Line();
    for (int k = 1; k <= kUnits; ++k)
        if (k != 13)
            sim.GoOffline(k);
    Post(LINK_MODE_SIGNIN_POLL);
    // Three whole passes, each with the one reply of unit 13.
    ASSERT_TRUE(PolledAgain(sim, kUnits, 3));
    EXPECT_GE(theApp.m_unitReplies[12], 3u);
    EXPECT_EQ(theApp.m_bLinkDown, 0);
    EXPECT_TRUE(host.calls.isEmpty());
    // Then nobody: down. With the polls stopped, a microphone event, which is an
    // answer of a unit too, brings it back.
    sim.GoOffline(13);
    ASSERT_TRUE(WaitUntil([] { return theApp.m_bLinkDown == 1; }, 10000));
    EXPECT_EQ(host.calls, QStringList{QStringLiteral("LinkDown")});
    link->m_bPollB = 0;
    sim.GoOnline(2);
    ASSERT_TRUE(sim.RequestFloor(2));
    ASSERT_TRUE(WaitUntil([] { return theApp.m_bLinkDown == 0; }, 10000));
    EXPECT_EQ(host.calls, (QStringList{QStringLiteral("LinkDown"), QStringLiteral("LinkUp")}));
}

// The central unit goes (the device is pulled) and a terminal that reads but never
// answers opens in its place: the port opens again and the frames go out, but the link
// stays down until a unit answers.
TEST_F(LinkSilenceTest, AReopenedTerminalThatNeverAnswersBringsNothingBack) {
    unitsim::CentralUnitSim& sim = Line();
    Post(LINK_MODE_VOTE_POLL);
    ASSERT_TRUE(WaitUntil([&] { return theApp.m_unitReplies[kUnits - 1] >= 1; }));
    sim.Unplug();
    ASSERT_TRUE(WaitUntil([&] { return link->PortFailed(); }));
    EXPECT_EQ(theApp.m_bLinkDown, 1);
    sim.SetAnswering(false);
    sim.ClearFrames();
    ASSERT_TRUE(sim.Plug());
    ASSERT_TRUE(WaitUntil([&] { return !link->PortFailed(); }, 5000));
    // Written to again, pass after pass, and still down.
    ASSERT_TRUE(PolledAgain(sim, kUnits, 2));
    EXPECT_FALSE(link->IsTimerActive(TIMER_PORT_REOPEN));
    EXPECT_EQ(theApp.m_bLinkDown, 1);
    EXPECT_EQ(host.calls, QStringList{QStringLiteral("LinkDown")});

    sim.SetAnswering(true);
    ASSERT_TRUE(WaitUntil([] { return theApp.m_bLinkDown == 0; }, 10000));
    EXPECT_EQ(host.calls, (QStringList{QStringLiteral("LinkDown"), QStringLiteral("LinkUp")}));
    EXPECT_EQ(theApp.m_nLinkLosses, 1u);
}

// A search whose probes nobody answers leaves the link down, told by the connect dialog
// (not by the host); a central unit that answers later brings it back.
TEST_F(LinkSilenceTest, ASearchWithoutAnAnswerLeavesTheLinkDown) {
    unitsim::CentralUnitSim& sim = AddSim(1, kUnits);
    sim.SetAnswering(false);
    theApp.m_nUnitCount = kUnits;
    link->m_nComLow = 1;
    link->m_nComHigh = 1;
    link->Start();
    ASSERT_TRUE(WaitUntil([] { return theApp.m_bScanFailed != 0; }, 10000));
    EXPECT_EQ(theApp.m_bLinkDown, 1);
    EXPECT_TRUE(host.calls.isEmpty());
    // Gone on without the central unit: requests go out on the last port tried.
    sim.SetAnswering(true);
    Post(LINK_MODE_SIGNIN_POLL);
    ASSERT_TRUE(WaitUntil([] { return theApp.m_bLinkDown == 0; }, 10000));
    EXPECT_EQ(host.calls, QStringList{QStringLiteral("LinkUp")});
    // A new search starts from a link that is up.
    sim.SetAnswering(false);
    theApp.m_bScanFailed = 0;
    Post(LINK_MODE_SCAN);
    link->OnTimer(TIMER_LINK_TICK);
    EXPECT_EQ(theApp.m_bLinkDown, 0);
    ASSERT_TRUE(WaitUntil([] { return theApp.m_bScanFailed != 0; }, 10000));
    EXPECT_EQ(theApp.m_bLinkDown, 1);
}

// The command for people, stopped with SIGSTOP (its terminal stays open, nothing
// answers) and continued; then its own switch, SIGUSR1, makes it silent and answering.
TEST_F(LinkSilenceTest, TheCommandStoppedOrSwitchedSilentIsALostLink) {
    const QString linkPath = dir.File(QStringLiteral("/unitsim.pty"));
    QProcess proc;
    QByteArray out;
    QObject::connect(&proc, &QProcess::readyReadStandardOutput, [&] { out += proc.readAllStandardOutput(); });
    proc.start(QStringLiteral(UNITSIM_EXE),
               {QStringLiteral("--units"), QString::number(kUnits), QStringLiteral("--link"), linkPath,
                QStringLiteral("--ini"), SerialIni(), QStringLiteral("--quiet")});
    ASSERT_TRUE(proc.waitForStarted());
    ASSERT_TRUE(WaitUntil([&] { return out.contains("points at it"); }, 5000)) << out.toStdString();
    theApp.m_nUnitCount = kUnits;
    link->m_nComLow = 1;
    link->m_nComHigh = 1;
    link->Start();
    ASSERT_TRUE(WaitUntil([] { return theApp.m_bLinkReady != 0; }, 10000));
    Post(LINK_MODE_VOTE_POLL);
    ASSERT_TRUE(WaitUntil([] { return theApp.m_unitReplies[kUnits - 1] >= 2; }, 5000));
    EXPECT_EQ(theApp.m_bLinkDown, 0);
    host.calls.clear();

    const auto pid = static_cast<pid_t>(proc.processId());
    ASSERT_EQ(::kill(pid, SIGSTOP), 0);
    const bool lost = WaitUntil([] { return theApp.m_bLinkDown == 1; }, 10000);
    ASSERT_EQ(::kill(pid, SIGCONT), 0);
    ASSERT_TRUE(lost);
    EXPECT_FALSE(link->PortFailed());
    ASSERT_TRUE(WaitUntil([] { return theApp.m_bLinkDown == 0; }, 10000));
    EXPECT_EQ(host.calls, (QStringList{QStringLiteral("LinkDown"), QStringLiteral("LinkUp")}));

    ASSERT_EQ(::kill(pid, SIGUSR1), 0);
    ASSERT_TRUE(WaitUntil([] { return theApp.m_bLinkDown == 1; }, 10000));
    EXPECT_TRUE(proc.state() == QProcess::Running);
    ASSERT_EQ(::kill(pid, SIGUSR1), 0);
    ASSERT_TRUE(WaitUntil([] { return theApp.m_bLinkDown == 0; }, 10000));
    EXPECT_EQ(host.calls.size(), 4);

    proc.terminate();
    ASSERT_TRUE(proc.waitForFinished(testsupport::kStateWaitMs));
    EXPECT_EQ(proc.exitCode(), 0);
}

} // namespace
