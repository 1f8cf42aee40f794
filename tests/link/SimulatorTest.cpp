// The simulated central unit against the link, as the pages will drive it: requests
// through the mailbox, the tick running on its timer, delegates scripted.
#include <bit>

#include <QSet>

#include "link/LinkFixture.h"
#include "unitsim/DelegateAutopilot.h"

using namespace linktest;
using testsupport::WaitUntil;

namespace {

class SimulatorTest : public LinkTest {
protected:
    unitsim::CentralUnitSim& Running(int units) {
        unitsim::CentralUnitSim& sim = Connected(units);
        theApp.m_nUnitCount = units;
        theApp.m_nChairCount = 1;
        sim.SetChairCount(1);
        link->SetTickPeriod(0);
        ReadAfterEveryTick(*link, sim);
        return sim;
    }
    // Posts one request and waits until the central unit has its word.
    static bool Request(unitsim::CentralUnitSim& sim, int mode, int word) {
        const int before = sim.CountWord(word);
        Post(mode, word);
        return WaitUntil([&] { return sim.CountWord(word) > before; });
    }
    // One poll of one unit (mode 13), waiting for the reply to be read.
    bool PollUnit(unitsim::CentralUnitSim& sim, int unit) {
        const uint64_t bytes = link->BytesReceived();
        return Request(sim, LINK_MODE_UNIT_POLL, LinkUnitWord(LINK_CMD_POLL_UNIT, unit)) &&
               WaitUntil([&] { return link->BytesReceived() >= bytes + 4; });
    }
};

TEST_F(SimulatorTest, MicrophoneWordsOpenAndCloseWithEvents) {
    unitsim::CentralUnitSim& sim = Running(8);
    ASSERT_TRUE(Request(sim, LINK_MODE_MIC, LinkUnitWord(LINK_CMD_MIC_OPEN, 3)));
    // No poll runs here: the central unit reports the open microphone by itself, and that event
    // changes the table. Unit 3 is m_units[2].
    ASSERT_TRUE(WaitUntil([] { return theApp.m_units[2].micOpen == 1; }));
    EXPECT_TRUE(sim.Unit(3).micOpen);
    ASSERT_TRUE(Request(sim, LINK_MODE_MIC, LinkUnitWord(LINK_CMD_MIC_OPEN, 6)));
    ASSERT_TRUE(WaitUntil([] { return theApp.m_units[5].micOpen == 1; }));
    ASSERT_TRUE(Request(sim, LINK_MODE_MIC, LinkUnitWord(LINK_CMD_MIC_CLOSE, 3)));
    ASSERT_TRUE(WaitUntil([] { return theApp.m_units[2].micOpen == 0; }));
    EXPECT_EQ(theApp.m_units[5].micOpen, 1);
    // Here the delegate at unit 7 opens the microphone, not the program, and the table has to
    // follow in the same way.
    ASSERT_TRUE(sim.RequestFloor(7));
    ASSERT_TRUE(WaitUntil([] { return theApp.m_units[6].micOpen == 1; }));
    ASSERT_TRUE(Request(sim, LINK_MODE_MIC, LINK_CMD_MIC_CLOSE_ALL));
    ASSERT_TRUE(WaitUntil([] { return theApp.m_units[5].micOpen == 0 && theApp.m_units[6].micOpen == 0; }));
    EXPECT_EQ(sim.OpenMicCount(), 0);
}

TEST_F(SimulatorTest, ForbidAndAllow) {
    unitsim::CentralUnitSim& sim = Running(6);
    ASSERT_TRUE(sim.RequestFloor(4));
    ASSERT_TRUE(WaitUntil([] { return theApp.m_units[3].micOpen == 1; }));
    ASSERT_TRUE(Request(sim, LINK_MODE_MIC, LinkUnitWord(LINK_CMD_UNIT_FORBID, 4)));
    ASSERT_TRUE(WaitUntil([] { return theApp.m_units[3].micOpen == 0; })); // forbidding closes it
    EXPECT_FALSE(sim.RequestFloor(4));
    // Closing the microphone is reported as an event, but the forbidden mark comes with a poll
    // reply, so the unit is polled before the table is checked. The same is done after the allow
    // word.
    ASSERT_TRUE(PollUnit(sim, 4));
    EXPECT_EQ(theApp.m_units[3].forbidden, 1);
    ASSERT_TRUE(Request(sim, LINK_MODE_MIC, LinkUnitWord(LINK_CMD_UNIT_ALLOW, 4)));
    ASSERT_TRUE(PollUnit(sim, 4));
    EXPECT_EQ(theApp.m_units[3].forbidden, 0);
    EXPECT_TRUE(sim.RequestFloor(4));
}

TEST_F(SimulatorTest, SpeakingModeLimitsTheDelegatesAndPriorityClosesThem) {
    unitsim::CentralUnitSim& sim = Running(6);
    ASSERT_TRUE(Request(sim, LINK_MODE_MIC, LINK_CMD_SPEAK_MODE_1));
    EXPECT_EQ(sim.SpeakModeByte(), 0x81);
    EXPECT_EQ(sim.MaxSpeakers(), 3);
    ASSERT_TRUE(Request(sim, LINK_MODE_MIC, LINK_CMD_SPEAK_MODE_2));
    EXPECT_EQ(sim.MaxSpeakers(), 1);
    // Unit 2 takes the single place of this mode. Unit 3 is then refused, while unit 1, the one
    // chair unit, stands outside the limit.
    EXPECT_TRUE(sim.RequestFloor(2));
    EXPECT_FALSE(sim.RequestFloor(3)); // one speaker at a time
    EXPECT_TRUE(sim.RequestFloor(1));  // the chair speaks all the same
    ASSERT_TRUE(WaitUntil([] { return theApp.m_units[0].micOpen && theApp.m_units[1].micOpen; }));
    EXPECT_TRUE(sim.ReleaseFloor(1));
    EXPECT_FALSE(sim.PressPriority(2)); // not a chair unit
    // Priority opens the chair's microphone again after its release and closes that of unit 2, so
    // both table entries change.
    EXPECT_TRUE(sim.PressPriority(1));
    ASSERT_TRUE(WaitUntil([] { return theApp.m_units[0].micOpen == 1 && theApp.m_units[1].micOpen == 0; }));
    EXPECT_FALSE(sim.Unit(2).micOpen);
}

TEST_F(SimulatorTest, ChairCountIsHeldToTheUnitTable) {
    unitsim::CentralUnitSim& sim = Running(6);
    // The count is held between 0 and 250: negative values become 0 and 251 becomes 250.
    for (const auto& [given, held] :
         {std::pair{-1, 0}, std::pair{-300, 0}, std::pair{3, 3}, std::pair{251, 250}}) {
        sim.SetChairCount(given);
        EXPECT_EQ(sim.ChairCount(), held) << given;
    }
    // With no chair units every unit counts against the number of speakers.
    sim.SetChairCount(-1);
    ASSERT_TRUE(Request(sim, LINK_MODE_MIC, LINK_CMD_SPEAK_MODE_2));
    EXPECT_TRUE(sim.RequestFloor(1));
    EXPECT_FALSE(sim.RequestFloor(2));
    // Unit 1 had priority while the chair count was 1. With a count of 0 it is an ordinary
    // delegate and the key is refused.
    EXPECT_FALSE(sim.PressPriority(1));
}

TEST_F(SimulatorTest, SignInWords) {
    unitsim::CentralUnitSim& sim = Running(5);
    // The mark is set directly in the simulator, since signing in is refused while no sign-in
    // runs. It is there to be cleared by the start word.
    sim.Unit(2).signedIn = true;
    EXPECT_FALSE(sim.SignIn(1)); // no sign-in runs
    ASSERT_TRUE(Request(sim, LINK_MODE_COMMAND, LINK_CMD_SIGNIN_START));
    EXPECT_FALSE(sim.Unit(2).signedIn); // a new sign-in starts from nobody
    EXPECT_TRUE(sim.SignIn(1));
    ASSERT_TRUE(Request(sim, LINK_MODE_SIGNIN_END, LINK_CMD_SIGNIN_STOP));
    EXPECT_FALSE(sim.SignIn(3));
    // The supplement opens the sign-in again but, unlike the start word, keeps the marks already
    // made.
    ASSERT_TRUE(Request(sim, LINK_MODE_COMMAND, LINK_CMD_SIGNIN_SUPPLEMENT));
    EXPECT_TRUE(sim.Unit(1).signedIn); // kept
    EXPECT_TRUE(sim.SignIn(3));
    ASSERT_TRUE(Request(sim, LINK_MODE_COMMAND, LinkUnitWord(LINK_CMD_SIGNIN_UNIT, 5)));
    EXPECT_TRUE(sim.Unit(5).signedIn);
    // The sign-in page's poll reads them.
    Post(LINK_MODE_SIGNIN_POLL);
    ASSERT_TRUE(WaitUntil([] {
        return theApp.m_units[0].signedIn && theApp.m_units[2].signedIn && theApp.m_units[4].signedIn;
    }));
    EXPECT_EQ(theApp.m_units[1].signedIn, 0);
}

TEST_F(SimulatorTest, VoteLayoutsLimitTheKeys) {
    unitsim::CentralUnitSim& sim = Running(3);
    EXPECT_FALSE(sim.PressKeys(1, 0x01)); // no vote runs
    // Keys are bits, the first key being 0x01. The layout first drops keys it does not have, then
    // a single-choice vote keeps the lowest one left. Three keys: 0x10 leaves nothing and 0x06
    // leaves 0x02. Three keys with several choices: 0x1D becomes 0x05. Five keys: 0x18 leaves
    // 0x08, and 0x11 stays whole when several choices are allowed.
    const struct {
        int word;
        uint8_t pressed;
        uint8_t held;
    } cases[] = {
        {LINK_CMD_VOTE_3KEY, 0x10, 0x00},       {LINK_CMD_VOTE_3KEY, 0x06, 0x02},
        {LINK_CMD_VOTE_3KEY_MULTI, 0x1D, 0x05}, {LINK_CMD_VOTE_5KEY, 0x18, 0x08},
        {LINK_CMD_VOTE_5KEY_MULTI, 0x11, 0x11},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.word);
        sim.Unit(1).keys = 0x1F;
        ASSERT_TRUE(Request(sim, LINK_MODE_VOTE_COMMAND, c.word));
        EXPECT_EQ(sim.Unit(1).keys, 0); // a start clears the keys
        // A press counts as accepted when at least one key is left after that, so 0x10 in a
        // three-key vote is refused.
        EXPECT_EQ(sim.PressKeys(1, c.pressed), c.held != 0);
        EXPECT_EQ(sim.Unit(1).keys, c.held);
    }
    ASSERT_TRUE(Request(sim, LINK_MODE_VOTE_END, LINK_CMD_VOTE_STOP));
    EXPECT_EQ(sim.Vote(), unitsim::VoteLayout::None);
    EXPECT_EQ(sim.Unit(1).keys, 0x11); // held for the final poll
    // The stop arms the timer for the final pass of poll C. It can still read 0x11 because the
    // central unit clears keys at the next start, not at the stop.
    ASSERT_TRUE(WaitUntil([] { return theApp.m_bVotePollDone != 0; }));
    EXPECT_EQ(theApp.m_units[0].keys, 0x11);
}

TEST_F(SimulatorTest, CameraWordsAndOperationsAreRecorded) {
    unitsim::CentralUnitSim& sim = Running(2);
    ASSERT_TRUE(Request(sim, LINK_MODE_COMMAND, LINK_CMD_BEGIN));
    EXPECT_TRUE(sim.InOperation());
    ASSERT_TRUE(Request(sim, LINK_MODE_CAMERA, LINK_CMD_CAM_LEFT));
    ASSERT_TRUE(Request(sim, LINK_MODE_CAMERA, LinkCameraSelectWord(2)));
    // The begin word went to the central unit too but is not in this list, which keeps camera
    // words in their order of arrival.
    EXPECT_EQ(sim.CameraWords(), (QList<int>{LINK_CMD_CAM_LEFT, 0xE60255}));
    ASSERT_TRUE(Request(sim, LINK_MODE_VOTE_DONE, LINK_CMD_END));
    EXPECT_FALSE(sim.InOperation());
}

TEST_F(SimulatorTest, OfflineUnitsDoNotAnswerTheLineCheck) {
    unitsim::CentralUnitSim& sim = Running(4);
    sim.GoOffline(2);
    // The line check runs here at 200 ms per tick. Four polls and the closing tick take about one
    // second, well inside the limit of five.
    link->SetTickPeriod(1);
    theApp.m_bCheckPollDone = 0;
    Post(LINK_MODE_CHECK_POLL);
    ASSERT_TRUE(WaitUntil([] { return theApp.m_bCheckPollDone != 0; }, 5000));
    EXPECT_EQ(theApp.m_units[0].online, 1);
    // No reply comes for unit 2. The check does not wait for one: the pass goes on to unit 3 and
    // the table entry stays at 0.
    EXPECT_EQ(theApp.m_units[1].online, 0);
    EXPECT_EQ(theApp.m_units[2].online, 1);
    EXPECT_EQ(theApp.m_units[3].online, 1);
}

TEST_F(SimulatorTest, AutopilotDelegatesSignInAndVote) {
    unitsim::CentralUnitSim& sim = Running(12);
    sim.GoOffline(12);
    unitsim::DelegateAutopilot pilot(&sim, 7);
    pilot.SetTurnout(100);
    pilot.SetWindow(10, 200);
    ASSERT_TRUE(Request(sim, LINK_MODE_COMMAND, LINK_CMD_SIGNIN_START));
    ASSERT_TRUE(WaitUntil([&] {
        // The wait covers units 1 to 11. Unit 12 is offline and does not sign in even at a turnout
        // of 100, so including it would let the wait run out.
        for (int k = 1; k <= 11; ++k)
            if (!sim.Unit(k).signedIn)
                return false;
        return true;
    }));
    EXPECT_FALSE(sim.Unit(12).signedIn);

    ASSERT_TRUE(Request(sim, LINK_MODE_VOTE_COMMAND, LINK_CMD_VOTE_3KEY));
    ASSERT_TRUE(WaitUntil([&] {
        for (int k = 1; k <= 11; ++k)
            if (!sim.Unit(k).keys)
                return false;
        return true;
    }));
    for (int k = 1; k <= 11; ++k) {
        EXPECT_EQ(sim.Unit(k).keys & ~0x07, 0) << k;                  // three keys
        EXPECT_EQ(std::popcount(unsigned(sim.Unit(k).keys)), 1) << k; // one choice
    }
}

// ---- the autopilot: a live meeting for a person watching ----

int SignedIn(const unitsim::CentralUnitSim& sim) {
    // The whole table of the simulator is counted, not just the units in use, so a mark on a unit
    // outside the meeting would show as well.
    int n = 0;
    for (int k = 1; k <= unitsim::SIM_MAX_UNITS; ++k)
        n += sim.Unit(k).signedIn ? 1 : 0;
    return n;
}
int Voted(const unitsim::CentralUnitSim& sim) {
    int n = 0;
    for (int k = 1; k <= unitsim::SIM_MAX_UNITS; ++k)
        n += sim.Unit(k).keys ? 1 : 0;
    return n;
}

TEST_F(SimulatorTest, WithoutAnAutopilotNobodyActs) {
    unitsim::CentralUnitSim& sim = Running(10);
    ASSERT_TRUE(Request(sim, LINK_MODE_COMMAND, LINK_CMD_SIGNIN_START));
    ASSERT_TRUE(Request(sim, LINK_MODE_VOTE_COMMAND, LINK_CMD_VOTE_5KEY));
    // That nothing happens can be seen only by letting time pass: half a second goes by with both
    // a sign-in and a vote open.
    testsupport::Spin(500);
    EXPECT_EQ(SignedIn(sim), 0);
    EXPECT_EQ(Voted(sim), 0);
    EXPECT_EQ(sim.OpenMicCount(), 0);
}

TEST_F(SimulatorTest, AutopilotSignsInSomeUnitsOneAfterAnother) {
    unitsim::CentralUnitSim& sim = Running(20);
    sim.GoOffline(4);
    sim.GoOffline(9);
    unitsim::DelegateAutopilot pilot(&sim, 11);
    pilot.SetTurnout(80);
    pilot.SetWindow(100, 900);
    pilot.SetFloorRequests(0, 0);
    QList<int> order;
    QObject::connect(&pilot, &unitsim::DelegateAutopilot::acted, [&](const QString& what) {
        // The second word of the message is the unit number, so the list records who acted in
        // which order and can be compared with the plan.
        order << what.section(u' ', 1, 1).toInt();
        EXPECT_TRUE(what.endsWith("signed in")) << what.toStdString();
    });
    ASSERT_TRUE(Request(sim, LINK_MODE_COMMAND, LINK_CMD_SIGNIN_START));
    const QList<int> planned = pilot.Planned();
    // Two of the 20 units are offline. 80 % of 18 is 14.4, which is cut to 14.
    EXPECT_EQ(planned.size(), 14); // 80 % of the 18 online units: not all of them
    EXPECT_FALSE(planned.contains(4));
    EXPECT_FALSE(planned.contains(9));
    // Not all at once: a moment with some signed in and others still to come.
    bool between = false;
    ASSERT_TRUE(WaitUntil([&] {
        const int n = SignedIn(sim);
        between = between || (n > 0 && n < 14);
        return n == 14;
    }));
    EXPECT_TRUE(between);
    EXPECT_EQ(order, planned);
    // Some more time passes to show that the four units left out of the plan do not follow later.
    testsupport::Spin(200);
    EXPECT_EQ(SignedIn(sim), 14);

    // The supplementary sign-in: the rest, but again not necessarily all.
    ASSERT_TRUE(Request(sim, LINK_MODE_COMMAND, LINK_CMD_SIGNIN_SUPPLEMENT));
    for (int k : pilot.Planned())
        EXPECT_FALSE(planned.contains(k)) << k;
    // The new plan is made from the 18 - 14 = 4 online units still missing. 80 % of 4 is 3.2, cut
    // to 3, and 14 + 3 gives the 17 awaited below.
    EXPECT_EQ(pilot.Planned().size(), 3); // 80 % of the 4 left
    ASSERT_TRUE(WaitUntil([&] { return SignedIn(sim) == 17; }));
    // The same seed plans the same delegates in the same order.
    unitsim::CentralUnitSim other;
    ASSERT_TRUE(other.Open());
    other.SetUnitCount(20);
    other.GoOffline(4);
    other.GoOffline(9);
    unitsim::DelegateAutopilot twin(&other, 11);
    twin.SetTurnout(80);
    twin.SetFloorRequests(0, 0);
    // The signal is sent by hand because no link is connected to this simulator; the autopilot
    // plans as soon as it gets the word. The time window was left at its default here and changes
    // neither the choice nor the order.
    emit other.commandReceived(LINK_CMD_SIGNIN_START); // as when the word arrives
    EXPECT_EQ(twin.Planned(), planned);
}

// Each key layout: the keys pressed belong to it, and the live result grows.
TEST_F(SimulatorTest, AutopilotVotesWithTheKeysOfEachLayout) {
    const struct {
        int word;
        uint8_t allowed;
        int maxKeys;
    } layouts[] = {{LINK_CMD_VOTE_3KEY, 0x07, 1},
                   {LINK_CMD_VOTE_3KEY_MULTI, 0x07, 2},
                   {LINK_CMD_VOTE_5KEY, 0x1F, 1},
                   {LINK_CMD_VOTE_5KEY_MULTI, 0x1F, 3}};
    unitsim::CentralUnitSim& sim = Running(30);
    unitsim::DelegateAutopilot pilot(&sim, 5);
    pilot.SetTurnout(90);
    pilot.SetVoteWindow(100, 1200);
    pilot.SetFloorRequests(0, 0);
    // Twenty units signed in; the others are absent and do not vote.
    for (int k = 1; k <= 20; ++k)
        sim.Unit(k).signedIn = true;

    for (const auto& l : layouts) {
        SCOPED_TRACE(testing::Message() << std::hex << l.word);
        ASSERT_TRUE(Request(sim, LINK_MODE_VOTE_COMMAND, l.word));
        EXPECT_EQ(pilot.Planned().size(), 18); // 90 % of the twenty present
        bool growing = false;
        // Each start clears the keys, so the count begins at 0 for every layout. A value strictly
        // between 0 and 18 must be seen on the way, or the votes came all at once.
        ASSERT_TRUE(WaitUntil([&] {
            const int n = Voted(sim);
            growing = growing || (n > 0 && n < 18);
            return n == 18;
        }));
        EXPECT_TRUE(growing);
        QSet<uint8_t> seen;
        for (int k = 1; k <= 30; ++k) {
            const uint8_t keys = sim.Unit(k).keys;
            if (k > 20)
                EXPECT_EQ(keys, 0) << "absent unit " << k;
            // Two of the twenty present units are outside the 90 % and have no keys to check.
            if (!keys)
                continue;
            EXPECT_EQ(keys & ~l.allowed, 0) << k;
            EXPECT_LE(std::popcount(unsigned(keys)), l.maxKeys) << k;
            seen << keys;
        }
        // Different key values are gathered over all voters; a single one would mean that all 18
        // had voted alike.
        EXPECT_GE(seen.size(), 2); // not every delegate presses the same key
        ASSERT_TRUE(Request(sim, LINK_MODE_VOTE_END, LINK_CMD_VOTE_STOP));
    }
}

TEST_F(SimulatorTest, AutopilotDelegatesAskForTheFloorNowAndThen) {
    unitsim::CentralUnitSim& sim = Running(8);
    theApp.m_nLinkMode = LINK_MODE_IDLE; // microphone events are read in every mode
    unitsim::DelegateAutopilot pilot(&sim, 3);
    pilot.SetFloorRequests(50, 150, 100, 200);
    QStringList acts;
    QObject::connect(&pilot, &unitsim::DelegateAutopilot::acted, [&](const QString& what) { acts << what; });
    int seenOpen = 0;
    // A microphone may open and close again while the test waits, so the table is sampled at every
    // turn and the highest unit seen open is kept.
    ASSERT_TRUE(WaitUntil([&] {
        for (int k = 1; k <= 8; ++k)
            seenOpen = std::max(seenOpen, theApp.m_units[k - 1].micOpen ? k : 0);
        return seenOpen > 0 && acts.filter("gives the floor back").size() >= 2;
    }));
    EXPECT_GT(seenOpen, 1); // a delegate, not the chair unit
    EXPECT_TRUE(acts.first().endsWith("asks for the floor")) << acts.first().toStdString();
    // Every request ends: the microphones close again.
    pilot.SetFloorRequests(0, 0);
    // Turning the requests off stops new ones, while a delegate who is speaking still gives the
    // floor back. The table follows by events and may lag behind the simulator, hence the second
    // wait.
    ASSERT_TRUE(WaitUntil([&] { return sim.OpenMicCount() == 0; }));
    ASSERT_TRUE(WaitUntil([&] {
        for (int k = 1; k <= 8; ++k)
            if (theApp.m_units[k - 1].micOpen)
                return false;
        return true;
    }));
}

} // namespace
