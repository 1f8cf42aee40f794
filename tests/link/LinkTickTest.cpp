// The link tick: requests, the port search, the three polls and their final passes,
// precedence within one tick, the window requests and the timers.
#include "link/LinkFixture.h"

using namespace linktest;
using testsupport::WaitUntil;

namespace {

// Units count from 1 in the words, so Poll(1) is 0xFA0001, but from 0 in the unit table, where
// unit 1 is m_units[0].
int Poll(int unit) {
    return LinkUnitWord(LINK_CMD_POLL_UNIT, unit);
}

class LinkTickTest : public LinkTest {};

// ---- the port search, with real timers ----

TEST_F(LinkTickTest, SearchFindsTheCentralUnitOnTheSecondPort) {
    unitsim::CentralUnitSim& silent = AddSim(1);
    silent.SetAnswering(false); // a line with no central unit
    unitsim::CentralUnitSim& sim = AddSim(2, 5);
    link->m_nComLow = 1;
    link->m_nComHigh = 3;
    theApp.m_nUnitCount = 5;

    int modeAtBegin = -1;
    int firstPollTimer = 0;
    QObject::connect(&sim, &unitsim::CentralUnitSim::commandReceived, [&](int word) {
        if (word == LINK_CMD_BEGIN) {
            modeAtBegin = theApp.m_nLinkMode;
            firstPollTimer = link->TimerInterval(TIMER_FIRST_POLL);
        }
    });
    link->Start();
    ReadAfterEveryTick(*link, sim);
    EXPECT_EQ(link->TimerInterval(TIMER_LINK_TICK), 30);
    ASSERT_TRUE(WaitUntil([] { return theApp.m_bLinkReady != 0; }, 10000));
    EXPECT_EQ(g_nLinkPort, 2); // the port that answered
    EXPECT_EQ(theApp.m_bScanFailed, 0);
    EXPECT_EQ(modeAtBegin, LINK_MODE_IDLE);
    EXPECT_EQ(firstPollTimer, 500);

    // The silent port had its probe; the central unit: probe, begin, then every unit once.
    EXPECT_EQ(silent.Words(), QList<int>{Poll(1)});
    const QList<int> want{Poll(1), LINK_CMD_BEGIN, Poll(1), Poll(2), Poll(3), Poll(4), Poll(5)};
    ASSERT_EQ(sim.Words().mid(0, 7), want);
    const auto& f = sim.Frames();
    EXPECT_GE(f[2].timeUs - f[1].timeUs, 450'000); // the first poll about 500 ms after the begin
    for (int unit = 1; unit <= 5; ++unit)
        EXPECT_EQ(theApp.m_units[unit - 1].online, 1) << unit;
    EXPECT_EQ(theApp.m_units[5].online, 0);

    // The connect dialog went and the main window came, in the tick that ended the poll.
    EXPECT_EQ(host.calls,
              (QStringList{QStringLiteral("HideConnectDialog"), QStringLiteral("ShowMainCentered")}));
    EXPECT_EQ(theApp.m_bShowMain, 0);
    EXPECT_EQ(theApp.m_nLinkMode, LINK_MODE_FIRST_POLL);
    EXPECT_TRUE(link->IsTimerActive(TIMER_LINK_IDLE));

    // 500 ms later: the end word and the idle mode.
    ASSERT_TRUE(WaitUntil([&] { return sim.CountWord(LINK_CMD_END) == 1; }));
    EXPECT_EQ(theApp.m_nLinkMode, LINK_MODE_IDLE);
    EXPECT_EQ(sim.Words().size(), 8);
    EXPECT_FALSE(serial::IsOpen(3)); // never tried
}

// Without an answer the search goes up one port per step and gives up one step after the highest.
// Failure leaves the mode at the search and the port number at the last port tried.
TEST_F(LinkTickTest, SearchWithNoAnswerFailsAfterTheLastPort) {
    unitsim::CentralUnitSim& com3 = AddSim(3);
    unitsim::CentralUnitSim& com4 = AddSim(4);
    com3.SetAnswering(false);
    com4.SetAnswering(false);
    unitsim::CentralUnitSim& com1 = AddSim(1); // below the range: never tried
    link->m_nComLow = 3;
    link->m_nComHigh = 5; // COM5 is a missing device: probed all the same
    theApp.m_nUnitCount = 5;
    link->Start();
    ASSERT_TRUE(WaitUntil([] { return theApp.m_bScanFailed != 0; }, 10000));
    EXPECT_EQ(link->m_bScanning, 0);
    EXPECT_EQ(theApp.m_nLinkMode, LINK_MODE_SCAN);
    EXPECT_EQ(theApp.m_bLinkReady, 0);
    EXPECT_EQ(g_nLinkPort, 5);
    EXPECT_EQ(com3.Words(), QList<int>{Poll(1)});
    EXPECT_EQ(com4.Words(), QList<int>{Poll(1)});
    EXPECT_TRUE(com1.Words().isEmpty());
    EXPECT_TRUE(host.calls.isEmpty());

    // Searching again (the connect dialog's button): the ports are still open, their
    // second opening fails, and the probes go out through them once more.
    theApp.m_bScanFailed = 0;
    Post(LINK_MODE_SCAN);
    // The failure flag had to be cleared before the new request, or this wait would end at once on
    // the result of the first search.
    ASSERT_TRUE(WaitUntil([] { return theApp.m_bScanFailed != 0; }, 10000));
    EXPECT_EQ(com3.Words(), (QList<int>{Poll(1), Poll(1)}));
    EXPECT_EQ(com4.Words(), (QList<int>{Poll(1), Poll(1)}));
}

TEST_F(LinkTickTest, SearchStepsComeOnEveryThirdTick) {
    unitsim::CentralUnitSim& com1 = AddSim(1);
    com1.SetAnswering(false);
    link->m_nComLow = 1;
    link->m_nComHigh = 1;
    // Start is not called, so the ticks are run by hand and can be counted. Tick 1 takes the
    // request and sets the port to one below the range, 1 - 1 = 0; the search steps then fall on
    // ticks 3 and 6.
    Post(LINK_MODE_SCAN);
    link->OnTimer(TIMER_LINK_TICK); // the request starts the search
    EXPECT_EQ(link->m_bScanning, 1);
    EXPECT_EQ(g_nLinkPort, 0);
    link->OnTimer(TIMER_LINK_TICK);
    EXPECT_EQ(g_nLinkPort, 0);
    EXPECT_EQ(Tick(com1), QList<int>{Poll(1)}); // third tick: COM1 opened and probed
    EXPECT_EQ(g_nLinkPort, 1);
    EXPECT_TRUE(Tick(com1).isEmpty());
    EXPECT_TRUE(Tick(com1).isEmpty());
    EXPECT_EQ(theApp.m_bScanFailed, 0);
    EXPECT_TRUE(Tick(com1).isEmpty()); // sixth tick: no port left
    EXPECT_EQ(theApp.m_bScanFailed, 1);
}

TEST_F(LinkTickTest, ARangeWithTheTopBelowTheBottomFailsAtTheFirstStep) {
    // The search starts from the bottom minus one, 4 - 1 = 3, which is already above the top of 2.
    // The first step, on the third tick, therefore finds no port left and opens nothing.
    link->m_nComLow = 4;
    link->m_nComHigh = 2;
    Post(LINK_MODE_SCAN);
    link->OnTimer(TIMER_LINK_TICK);
    EXPECT_EQ(g_nLinkPort, 3);
    link->OnTimer(TIMER_LINK_TICK);
    EXPECT_EQ(theApp.m_bScanFailed, 0);
    link->OnTimer(TIMER_LINK_TICK);
    EXPECT_EQ(theApp.m_bScanFailed, 1);
    for (int port = 1; port <= 8; ++port)
        EXPECT_FALSE(serial::IsOpen(port));
}

TEST_F(LinkTickTest, ALowestPortBelowOneStartsAtCom1) {
    Post(LINK_MODE_SCAN);
    // The range is read when the tick takes the request, not when it is posted. 0 - 1 would give
    // port -1; the start is held at 0, so the first step goes to COM1.
    link->m_nComLow = 0;
    link->LinkTick();
    EXPECT_EQ(g_nLinkPort, 0);
    EXPECT_EQ(link->m_bScanning, 1);
}

TEST_F(LinkTickTest, AnAnswerLeftFromAnEarlierSearchDoesNotEndTheNextOne) {
    unitsim::CentralUnitSim& com1 = AddSim(1);
    com1.SetAnswering(false);
    link->m_nComLow = 1;
    link->m_nComHigh = 1;
    link->m_bScanAnswered = 1; // a late reply after a failed search
    Post(LINK_MODE_SCAN);
    // Taking the request has to clear the stale answer. If it stayed, the next step would take a
    // port for found and send the begin word without a probe.
    link->LinkTick(); // takes the request
    // LinkTick is called directly and so passes by the tick counter in OnTimer; the mark for a
    // search step is set by hand.
    link->m_bScanTick = 1;
    EXPECT_EQ(SentBy(com1, [this] { link->LinkTick(); }), QList<int>{Poll(1)}); // a probe, not the begin word
    EXPECT_EQ(link->m_bScanning, 1);
    EXPECT_EQ(g_nLinkPort, 1);
}

// ---- precedence within one tick ----

TEST_F(LinkTickTest, OneFramePerTickByPrecedence) {
    unitsim::CentralUnitSim& sim = Connected();
    theApp.m_nUnitCount = 10;
    // The cases fix the order in which a tick picks its one frame: poll C, poll B, poll A, the
    // search step, then the request. A second frame in the same tick would show as a longer list.
    struct Case {
        const char* name;
        std::function<void()> setUp;
        int want;
    };
    const Case cases[] = {
        {"request alone", [] { Post(LINK_MODE_MIC, LinkUnitWord(LINK_CMD_MIC_OPEN, 4)); }, 0xFC0004},
        {"poll A over a request",
         [this] {
             link->m_bPollA = 1;
             // The counter holds the last unit polled, so 2 makes unit 3 the next. Polls B and C
             // count in the same way.
             link->m_nPollAUnit = 2;
             Post(LINK_MODE_MIC, LinkUnitWord(LINK_CMD_MIC_OPEN, 4));
         },
         Poll(3)},
        {"poll B over a request",
         [this] {
             link->m_bPollB = 1;
             link->m_nPollBUnit = 5;
             Post(LINK_MODE_CAMERA, LINK_CMD_CAM_UP);
         },
         Poll(6)},
        {"poll C over poll B and poll A",
         [this] {
             link->m_bPollA = 1;
             link->m_nPollAUnit = 1;
             link->m_bPollB = 1;
             link->m_nPollBUnit = 2;
             link->m_bPollC = 1;
             link->m_nPollCUnit = 7;
         },
         Poll(8)},
        {"poll B over poll A",
         [this] {
             link->m_bPollA = 1;
             link->m_nPollAUnit = 1;
             link->m_bPollB = 1;
             link->m_nPollBUnit = 2;
         },
         Poll(3)},
        {"search step over a request",
         [this] {
             // Together these flags mean that a port has answered and a search step is due; such a
             // step sends the begin word instead of a probe.
             link->m_bScanning = 1;
             link->m_bScanAnswered = 1;
             link->m_bScanTick = 1;
             Post(LINK_MODE_VOTE_DONE, LINK_CMD_END);
         },
         LINK_CMD_BEGIN},
        {"poll A over the search step",
         [this] {
             link->m_bScanning = 1;
             link->m_bScanAnswered = 1;
             link->m_bScanTick = 1;
             link->m_bPollA = 1;
             link->m_nPollAUnit = 0;
         },
         Poll(1)},
        {"a stopping request stops poll B first",
         [this] {
             // The sign-in stop switches poll B off before the tick picks its frame. Otherwise
             // poll B would win and Poll(4) would go out here.
             link->m_bPollB = 1;
             link->m_nPollBUnit = 3;
             Post(LINK_MODE_SIGNIN_END, LINK_CMD_SIGNIN_STOP);
         },
         LINK_CMD_SIGNIN_STOP},
        {"a stopping request stops poll C first",
         [this] {
             link->m_bPollC = 1;
             link->m_nPollCUnit = 3;
             Post(LINK_MODE_VOTE_END, LINK_CMD_VOTE_STOP);
         },
         LINK_CMD_VOTE_STOP},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        link->m_bPollA = link->m_bPollB = link->m_bPollC = 0;
        link->m_bScanning = link->m_bScanAnswered = link->m_bScanTick = 0;
        // The begin word and the stop words arm 500 ms timers, which could start a poll during a
        // later case.
        link->KillAllTimers();
        c.setUp();
        EXPECT_EQ(SentBy(sim, [this] { link->LinkTick(); }), QList<int>{c.want});
    }
}

TEST_F(LinkTickTest, ACommandRequestWhilePollBRunsIsTakenButThePollIsSent) {
    unitsim::CentralUnitSim& sim = Connected(4);
    theApp.m_nUnitCount = 4;
    Post(LINK_MODE_SIGNIN_POLL);
    EXPECT_EQ(SentBy(sim, [this] { link->LinkTick(); }), QList<int>{Poll(1)});
    link->m_bPollBFinal = 1;
    Post(LINK_MODE_COMMAND, LINK_CMD_SIGNIN_START);
    // The request is taken, which changes the mode and clears the final flag, but poll B has the
    // frame of this tick, so the command word does not go out.
    EXPECT_EQ(SentBy(sim, [this] { link->LinkTick(); }), QList<int>{Poll(2)});
    EXPECT_EQ(theApp.m_bNewCommand, 0);
    EXPECT_EQ(link->m_bPollBFinal, 0);
    EXPECT_EQ(link->m_bPollB, 1);
    // From now on the replies are not read, while poll B goes on.
    sim.Unit(3).signedIn = true;
    theApp.m_units[2].signedIn = 0;
    const uint64_t bytes = link->BytesReceived();
    EXPECT_EQ(SentBy(sim, [this] { link->LinkTick(); }), QList<int>{Poll(3)});
    // A reply is four bytes. Waiting for them shows that the answer did arrive, so the mode, and
    // not a late reply, is why the table stays as it was.
    ASSERT_TRUE(WaitUntil([&] { return link->BytesReceived() >= bytes + 4; }));
    EXPECT_EQ(theApp.m_units[2].signedIn, 0);
}

TEST_F(LinkTickTest, OfTwoRequestsInOneTickOnlyTheSecondIsActedOn) {
    unitsim::CentralUnitSim& sim = Connected();
    Post(LINK_MODE_MIC, LinkUnitWord(LINK_CMD_MIC_OPEN, 3));
    // The mailbox holds a single request, so this one overwrites the word for unit 3 before a tick
    // has seen it. To send both, a tick must run between the two posts.
    Post(LINK_MODE_MIC, LinkUnitWord(LINK_CMD_MIC_OPEN, 4));
    EXPECT_EQ(SentBy(sim, [this] { link->LinkTick(); }), QList<int>{0xFC0004});
    EXPECT_TRUE(SentBy(sim, [this] { link->LinkTick(); }).isEmpty());
}

TEST_F(LinkTickTest, RequestsWithoutAnActionOnlyChangeHowRepliesAreRead) {
    unitsim::CentralUnitSim& sim = Connected();
    for (int mode : {LINK_MODE_FIRST_POLL, LINK_MODE_UNUSED_9, LINK_MODE_IDLE}) {
        SCOPED_TRACE(mode);
        Post(mode, LINK_CMD_BEGIN);
        EXPECT_TRUE(SentBy(sim, [this] { link->LinkTick(); }).isEmpty());
        EXPECT_EQ(theApp.m_nLinkMode, mode);
        EXPECT_EQ(theApp.m_bNewCommand, 0);
    }
    // Asking for this mode does not start poll A; the first-poll timer does that. The mode decides
    // how replies are read, so a frame delivered by hand is enough to mark unit 2 online.
    Post(LINK_MODE_FIRST_POLL);
    link->LinkTick();
    ASSERT_TRUE(DeliverFrame(sim, 0xF9, 0x80, 0x02));
    EXPECT_EQ(theApp.m_units[1].online, 1);
}

TEST_F(LinkTickTest, RequestsThatSendTheirWord) {
    unitsim::CentralUnitSim& sim = Connected();
    const struct {
        int mode;
        int word;
    } cases[] = {{LINK_MODE_CAMERA, LINK_CMD_CAM_ZOOM_IN},
                 {LINK_MODE_MIC, LINK_CMD_MIC_CLOSE_ALL},
                 {LINK_MODE_COMMAND, LINK_CMD_BEGIN},
                 {LINK_MODE_VOTE_COMMAND, LINK_CMD_VOTE_3KEY},
                 {LINK_MODE_UNIT_POLL, Poll(9)},
                 {LINK_MODE_VOTE_DONE, LINK_CMD_END},
                 {LINK_MODE_SIGNIN_END, LINK_CMD_SIGNIN_STOP},
                 {LINK_MODE_VOTE_END, LINK_CMD_VOTE_STOP}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        link->m_bPollBFinal = link->m_bPollCFinal = 1;
        Post(c.mode, c.word);
        EXPECT_EQ(SentBy(sim, [this] { link->LinkTick(); }), QList<int>{c.word});
        // Modes 6 and 13 clear poll B's final flag, mode 10 poll C's.
        const bool clearsB = c.mode == LINK_MODE_COMMAND || c.mode == LINK_MODE_UNIT_POLL;
        EXPECT_EQ(link->m_bPollBFinal, clearsB ? 0 : 1);
        EXPECT_EQ(link->m_bPollCFinal, c.mode == LINK_MODE_VOTE_COMMAND ? 0 : 1);
    }
    // The polling modes never send their word.
    for (int mode : {LINK_MODE_SIGNIN_POLL, LINK_MODE_VOTE_POLL, LINK_MODE_CHECK_POLL}) {
        // With no units a poll has nothing to send, so a word seen here could be nothing but the
        // posted one. A poll left over from the previous mode is switched off first.
        link->m_bPollA = link->m_bPollB = link->m_bPollC = 0;
        theApp.m_nUnitCount = 0;
        Post(mode, LINK_CMD_BEGIN);
        EXPECT_TRUE(SentBy(sim, [this] { link->LinkTick(); }).isEmpty());
    }
}

// ---- polls ----

TEST_F(LinkTickTest, PollAOverThreeUnitsEndsOnTheFourthTick) {
    unitsim::CentralUnitSim& sim = Connected(3);
    theApp.m_nUnitCount = 3;
    theApp.m_bCheckPollDone = 0;
    Post(LINK_MODE_CHECK_POLL);
    QList<int> sent;
    // Ticks 1 to 3 send one poll each. The fourth finds the unit count reached, sends nothing and
    // sets the done flag, so a pass takes one tick more than there are units.
    for (int i = 0; i < 3; ++i)
        sent += SentBy(sim, [this] { link->LinkTick(); });
    EXPECT_EQ(sent, (QList<int>{0xFA0001, 0xFA0002, 0xFA0003}));
    EXPECT_EQ(theApp.m_bCheckPollDone, 0);
    EXPECT_TRUE(SentBy(sim, [this] { link->LinkTick(); }).isEmpty());
    EXPECT_EQ(theApp.m_bCheckPollDone, 1);
    EXPECT_EQ(link->m_bPollA, 0);
    EXPECT_TRUE(host.calls.isEmpty()); // only the first poll shows the main window
    for (int unit = 1; unit <= 3; ++unit)
        EXPECT_EQ(theApp.m_units[unit - 1].online, 1);
}

TEST_F(LinkTickTest, ACommandEndsARunningPollAAndGoesOut) {
    unitsim::CentralUnitSim& sim = Connected(10);
    theApp.m_nUnitCount = 10;
    theApp.m_bCheckPollDone = 0;
    Post(LINK_MODE_CHECK_POLL);
    EXPECT_EQ(SentBy(sim, [this] { link->LinkTick(); }), QList<int>{Poll(1)});
    EXPECT_EQ(SentBy(sim, [this] { link->LinkTick(); }), QList<int>{Poll(2)});
    // The line check closed in the middle of its pass asks for the end word.
    Post(LINK_MODE_COMMAND, LINK_CMD_END);
    // Unlike poll B, poll A is switched off by a command request, so the end word goes out in this
    // tick in place of Poll(3).
    EXPECT_EQ(SentBy(sim, [this] { link->LinkTick(); }), QList<int>{LINK_CMD_END});
    EXPECT_EQ(link->m_bPollA, 0);
    EXPECT_TRUE(SentBy(sim, [this] { link->LinkTick(); }).isEmpty());
    EXPECT_EQ(theApp.m_bCheckPollDone, 0); // the pass did not end by itself
    // Poll B goes on through a command, as before.
    Post(LINK_MODE_SIGNIN_POLL);
    EXPECT_EQ(SentBy(sim, [this] { link->LinkTick(); }), QList<int>{Poll(1)});
    Post(LINK_MODE_COMMAND, LINK_CMD_SIGNIN_START);
    EXPECT_EQ(SentBy(sim, [this] { link->LinkTick(); }), QList<int>{Poll(2)});
    EXPECT_EQ(link->m_bPollB, 1);
}

TEST_F(LinkTickTest, PollAEndingInAnotherModeDoesNothingMore) {
    Post(LINK_MODE_CHECK_POLL);
    theApp.m_nUnitCount = 1;
    link->LinkTick();
    EXPECT_EQ(link->m_bPollA, 1);
    // The mode is changed directly, without a request, so poll A still runs to its own end. What
    // that end does depends on the mode: the line check gets its done flag, the first poll the
    // ready flag, and this mode neither.
    theApp.m_nLinkMode = LINK_MODE_MIC;
    link->LinkTick();
    EXPECT_EQ(link->m_bPollA, 0);
    EXPECT_EQ(theApp.m_bCheckPollDone, 0);
    EXPECT_EQ(theApp.m_bLinkReady, 0);
}

TEST_F(LinkTickTest, AContinuousPollLeavesOneTickBetweenPasses) {
    unitsim::CentralUnitSim& sim = Connected(3);
    theApp.m_nUnitCount = 3;
    Post(LINK_MODE_VOTE_POLL);
    QList<QList<int>> ticks;
    // Three units and one silent tick make a cycle of four, so the ninth tick is the first of the
    // third pass.
    for (int i = 0; i < 9; ++i)
        ticks << SentBy(sim, [this] { link->LinkTick(); });
    const QList<QList<int>> want{{Poll(1)}, {Poll(2)}, {Poll(3)}, {},       {Poll(1)},
                                 {Poll(2)}, {Poll(3)}, {},        {Poll(1)}};
    EXPECT_EQ(ticks, want);
    EXPECT_EQ(theApp.m_bVotePollDone, 0);
}

TEST_F(LinkTickTest, AUnitCountChangeTakesEffectAtOnce) {
    unitsim::CentralUnitSim& sim = Connected(5);
    theApp.m_nUnitCount = 5;
    Post(LINK_MODE_SIGNIN_POLL);
    EXPECT_EQ(SentBy(sim, [this] { link->LinkTick(); }), QList<int>{Poll(1)});
    EXPECT_EQ(SentBy(sim, [this] { link->LinkTick(); }), QList<int>{Poll(2)});
    // The count is read at every tick. Two units have been polled, so this tick ends the pass
    // where Poll(3) would have gone out, and the next pass starts at unit 1.
    theApp.m_nUnitCount = 2;
    EXPECT_TRUE(SentBy(sim, [this] { link->LinkTick(); }).isEmpty());
    EXPECT_EQ(SentBy(sim, [this] { link->LinkTick(); }), QList<int>{Poll(1)});
}

// A sign-in as the sign-in page runs it, with real timers: the final pass after the
// stop visits every unit and sets the hand-shake flag.
TEST_F(LinkTickTest, FinalSignInPassSetsItsFlagAndStopsPollB) {
    unitsim::CentralUnitSim& sim = Connected(4);
    theApp.m_nUnitCount = 4;
    link->SetTickPeriod(0);

    Post(LINK_MODE_COMMAND, LINK_CMD_SIGNIN_START);
    ASSERT_TRUE(WaitUntil([&] { return sim.SignInRunning(); }));
    Post(LINK_MODE_SIGNIN_POLL);
    ASSERT_TRUE(WaitUntil([&] { return sim.CountWord(Poll(4)) >= 1; }));
    EXPECT_TRUE(sim.SignIn(1));
    EXPECT_TRUE(sim.SignIn(3));
    ASSERT_TRUE(WaitUntil([] { return theApp.m_units[0].signedIn && theApp.m_units[2].signedIn; }));
    EXPECT_EQ(theApp.m_bSignInPollDone, 0); // a running pass is not final

    // The flag is cleared before the stop is posted. Clearing it later could wipe out the end of
    // the final pass, and the wait for it would then fail.
    theApp.m_bSignInPollDone = 0;
    Post(LINK_MODE_SIGNIN_END, LINK_CMD_SIGNIN_STOP);
    ASSERT_TRUE(WaitUntil([&] { return sim.CountWord(LINK_CMD_SIGNIN_STOP) == 1; }));
    EXPECT_EQ(link->m_bPollB, 0);
    EXPECT_EQ(link->m_bPollBFinal, 1);
    EXPECT_EQ(link->TimerInterval(TIMER_SIGNIN_POLL), 500);
    EXPECT_FALSE(sim.SignIn(2)); // the sign-in is over at the central unit

    // The timer starts poll B for one more pass. At its end the final flag makes it set the
    // hand-shake flag and stop rather than begin again.
    ASSERT_TRUE(WaitUntil([] { return theApp.m_bSignInPollDone != 0; }));
    EXPECT_EQ(link->m_bPollB, 0);
    EXPECT_FALSE(link->IsTimerActive(TIMER_SIGNIN_POLL));
    const QList<int> words = sim.Words();
    const qsizetype stop = words.indexOf(LINK_CMD_SIGNIN_STOP);
    EXPECT_EQ(words.mid(stop + 1), (QList<int>{Poll(1), Poll(2), Poll(3), Poll(4)}));
    EXPECT_EQ(theApp.m_units[0].signedIn, 1);
    EXPECT_EQ(theApp.m_units[1].signedIn, 0);
    EXPECT_EQ(theApp.m_units[2].signedIn, 1);
    EXPECT_EQ(theApp.m_units[3].signedIn, 0);

    // No pass follows the final one.
    const uint64_t ticks = link->TicksRun();
    // A poll over four units stays silent for one tick between passes, so six ticks are enough to
    // show one that was still running.
    ASSERT_TRUE(WaitUntil([&] { return link->TicksRun() >= ticks + 6; }));
    EXPECT_EQ(sim.Words().size(), words.size());
}

TEST_F(LinkTickTest, FinalVotePassSetsItsFlagAndStopsPollC) {
    unitsim::CentralUnitSim& sim = Connected(5);
    theApp.m_nUnitCount = 5;
    link->SetTickPeriod(0);

    Post(LINK_MODE_VOTE_COMMAND, LINK_CMD_VOTE_5KEY);
    ASSERT_TRUE(WaitUntil([&] { return sim.Vote() == unitsim::VoteLayout::FiveKey; }));
    Post(LINK_MODE_VOTE_POLL);
    EXPECT_TRUE(sim.PressKeys(2, 0x10));
    EXPECT_TRUE(sim.PressKeys(5, 0x01));
    ASSERT_TRUE(WaitUntil([] { return theApp.m_units[1].keys == 0x10 && theApp.m_units[4].keys == 0x01; }));

    theApp.m_bVotePollDone = 0;
    Post(LINK_MODE_VOTE_END, LINK_CMD_VOTE_STOP);
    ASSERT_TRUE(WaitUntil([&] { return sim.CountWord(LINK_CMD_VOTE_STOP) == 1; }));
    EXPECT_EQ(link->m_bPollC, 0);
    EXPECT_EQ(link->TimerInterval(TIMER_VOTE_POLL), 500);
    EXPECT_TRUE(sim.Unit(4).keys == 0);
    ASSERT_TRUE(WaitUntil([] { return theApp.m_bVotePollDone != 0; }));
    const QList<int> words = sim.Words();
    EXPECT_EQ(words.mid(words.indexOf(LINK_CMD_VOTE_STOP) + 1),
              (QList<int>{Poll(1), Poll(2), Poll(3), Poll(4), Poll(5)}));
    EXPECT_EQ(link->m_bPollC, 0);
    EXPECT_EQ(theApp.m_units[1].keys, 0x10);
    EXPECT_EQ(theApp.m_units[4].keys, 0x01);
    EXPECT_EQ(theApp.m_units[0].keys, 0);
}

TEST_F(LinkTickTest, AVoteCommandDuringTheFinalPassMakesItNotFinal) {
    Post(LINK_MODE_VOTE_END, LINK_CMD_VOTE_STOP);
    theApp.m_nUnitCount = 2;
    link->LinkTick();
    // Calling the timer's step by hand saves the 500 ms wait. It stops its own timer and starts
    // poll C while the final flag is still set.
    link->OnTimer(TIMER_VOTE_POLL); // as the timer would
    EXPECT_FALSE(link->IsTimerActive(TIMER_VOTE_POLL));
    EXPECT_EQ(link->m_bPollC, 1);
    Post(LINK_MODE_VOTE_COMMAND, LINK_CMD_VOTE_3KEY);
    // Two units make a pass of three ticks, so four ticks carry poll C past an end. The vote
    // command has cleared the final flag, so that end sets nothing.
    for (int i = 0; i < 4; ++i)
        link->LinkTick();
    EXPECT_EQ(theApp.m_bVotePollDone, 0);
    EXPECT_EQ(link->m_bPollC, 1); // goes on pass after pass
}

// ---- window requests and timers ----

TEST_F(LinkTickTest, HideAndShowInOneTickHideFirst) {
    theApp.m_bHideMain = 1;
    theApp.m_bShowMain = 1;
    // Both flags are taken in one tick, hide before show, so a pair of requests leaves the window
    // visible.
    link->LinkTick();
    EXPECT_EQ(host.calls, (QStringList{QStringLiteral("HideMain"), QStringLiteral("ShowMainCentered")}));
    EXPECT_EQ(theApp.m_bHideMain, 0);
    EXPECT_EQ(theApp.m_bShowMain, 0);
    link->LinkTick();
    EXPECT_EQ(host.calls.size(), 2);
    // Without a host the requests are taken all the same.
    link->SetHost(nullptr);
    theApp.m_bShowMain = 1;
    link->LinkTick();
    EXPECT_EQ(theApp.m_bShowMain, 0);
}

TEST_F(LinkTickTest, TickPeriods) {
    link->Start();
    EXPECT_EQ(theApp.m_nLinkMode, LINK_MODE_SCAN);
    EXPECT_EQ(theApp.m_bNewCommand, 1);
    EXPECT_EQ(link->TimerInterval(TIMER_LINK_TICK), 30);
    link->SetTickPeriod(1);
    EXPECT_EQ(link->TimerInterval(TIMER_LINK_TICK), 200);
    link->SetTickPeriod(0);
    EXPECT_EQ(link->TimerInterval(TIMER_LINK_TICK), 30);
    // The tick counter runs 1, 2, 0 and marks every third tick for the search.
    link->KillAllTimers();
    link->m_nTickCount = 0;
    link->OnTimer(TIMER_LINK_TICK);
    link->OnTimer(TIMER_LINK_TICK);
    EXPECT_EQ(link->m_nTickCount, 2);
    link->OnTimer(TIMER_LINK_TICK);
    EXPECT_EQ(link->m_nTickCount, 0);
}

TEST_F(LinkTickTest, OneShotTimersDoTheirStep) {
    theApp.m_nUnitCount = 2;
    link->OnTimer(TIMER_FIRST_POLL);
    EXPECT_EQ(theApp.m_nLinkMode, LINK_MODE_FIRST_POLL);
    EXPECT_EQ(link->m_bPollA, 1);
    // Two units and the closing tick make three ticks; the last one sets the ready flag and arms
    // the idle timer.
    link->LinkTick();
    link->LinkTick();
    link->LinkTick(); // the end of the first poll
    EXPECT_EQ(theApp.m_bLinkReady, 1);
    EXPECT_EQ(link->TimerInterval(TIMER_LINK_IDLE), 500);
    link->OnTimer(TIMER_LINK_IDLE);
    EXPECT_FALSE(link->IsTimerActive(TIMER_LINK_IDLE));
    EXPECT_EQ(theApp.m_nLinkMode, LINK_MODE_IDLE);
    // The idle step leaves the end word pending for a later tick to send, so it does not write to
    // the port itself.
    EXPECT_EQ(link->m_bSendPending, 1);
    EXPECT_EQ(link->m_nPendingWord, LINK_CMD_END);
    link->OnTimer(TIMER_SIGNIN_POLL);
    EXPECT_EQ(link->m_bPollB, 1);
    EXPECT_EQ(link->m_nPollBUnit, 0);
    link->OnTimer(TIMER_VOTE_POLL);
    EXPECT_EQ(link->m_bPollC, 1);
}

} // namespace
