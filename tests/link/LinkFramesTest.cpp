// Frames, command words and the parser, over a real pseudo-terminal against the
// simulated central unit.
#include <cstring>

#include "link/LinkFixture.h"

using namespace linktest;

namespace {

QByteArray Bytes(std::initializer_list<int> list) {
    QByteArray out;
    for (int b : list)
        out.append(char(b));
    return out;
}

class LinkFramesTest : public LinkTest {};

TEST(LinkFrame, ChecksumMakesTheFourBytesAddUpToFF) {
    static_assert(LinkChecksum(0xF0, 0x01, 0x0F) == 0xFF);
    static_assert(LinkFrame::FromCommand(LINK_CMD_VOTE_STOP).b[3] == 0xAB);
    const int words[] = {LINK_CMD_BEGIN,
                         LINK_CMD_END,
                         LINK_CMD_SIGNIN_START,
                         LINK_CMD_SIGNIN_SUPPLEMENT,
                         LINK_CMD_SIGNIN_STOP,
                         LINK_CMD_VOTE_3KEY,
                         LINK_CMD_VOTE_3KEY_MULTI,
                         LINK_CMD_VOTE_5KEY,
                         LINK_CMD_VOTE_5KEY_MULTI,
                         LINK_CMD_VOTE_STOP,
                         LINK_CMD_MIC_CLOSE_ALL,
                         LINK_CMD_SPEAK_MODE_1,
                         LINK_CMD_CAM_UP,
                         LINK_CMD_CAM_CLEAR_PRESETS,
                         LinkUnitWord(LINK_CMD_POLL_UNIT, 250)};
    for (int w : words) {
        const LinkFrame f = LinkFrame::FromCommand(w);
        EXPECT_EQ((f.b[0] + f.b[1] + f.b[2] + f.b[3]) & 0xFF, 0xFF) << std::hex << w;
        EXPECT_TRUE(f.IsValid());
        EXPECT_EQ(f.Word(), w);
    }
}

TEST(LinkFrame, WordsThatCarryAUnitOrACount) {
    EXPECT_EQ(LinkUnitWord(LINK_CMD_POLL_UNIT, 1), 0xFA0001);
    EXPECT_EQ(LinkUnitWord(LINK_CMD_SIGNIN_UNIT, 250), 0xF300FA);
    EXPECT_EQ(LinkUnitWord(LINK_CMD_UNIT_ALLOW, 7), 0xF20807);
    EXPECT_EQ(LinkUnitWord(LINK_CMD_MIC_OPEN, 0x1FF), 0xFC00FF); // masked to 8 bits
    EXPECT_EQ(LinkSpeakModeWord(0x81, 3), LINK_CMD_SPEAK_MODE_1);
    EXPECT_EQ(LinkSpeakModeWord(0x04, 1), LINK_CMD_SPEAK_MODE_2);
    EXPECT_EQ(LinkCameraSelectWord(3), 0xE60355);
}

TEST_F(LinkFramesTest, CommandWordsGoOutAsTheirFourBytes) {
    unitsim::CentralUnitSim& sim = Connected();
    const struct {
        int word;
        std::array<uint8_t, 4> bytes;
    } cases[] = {
        {LINK_CMD_BEGIN, {0xF0, 0x01, 0x0F, 0xFF}},
        {LinkUnitWord(LINK_CMD_POLL_UNIT, 1), {0xFA, 0x00, 0x01, 0x04}},
        {LINK_CMD_MIC_CLOSE_ALL, {0xFB, 0xFF, 0xFF, 0x06}},
        {LINK_CMD_VOTE_STOP, {0xF7, 0x55, 0x08, 0xAB}},
    };
    for (const auto& c : cases)
        link->SendCommand(c.word);
    ASSERT_TRUE(WaitFrames(sim, 4));
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(sim.Frames()[i].bytes, cases[i].bytes) << i;
        EXPECT_EQ(0,
                  std::memcmp(g_pLinkTxBuf, cases[3].bytes.data(), 4)); // the last frame stays in the buffer
    }
    EXPECT_EQ(sim.DroppedBytes(), 0);
}

TEST_F(LinkFramesTest, OpenPortSetsUpThePortAndFailsOnASecondOpen) {
    AddSim(2);
    g_nLinkPort = 2;
    EXPECT_EQ(link->OpenPort(), 1);
    EXPECT_EQ(link->OpenPort(), 0); // already open: fails, the port stays usable
    EXPECT_TRUE(serial::IsOpen(2));
    g_nLinkPort = 3; // a missing device
    EXPECT_EQ(link->OpenPort(), 0);
    EXPECT_FALSE(serial::IsOpen(3));
}

// A reply F9 E3 05 (enabled, signed in, microphone open, keys 1 and 2) in each mode.
TEST_F(LinkFramesTest, RepliesAreReadByTheLinkMode) {
    unitsim::CentralUnitSim& sim = Connected();
    const UnitState before{/*micOpen*/ 0,  /*online*/ 0, /*forbidden*/ 1,
                           /*signedIn*/ 0, /*spare*/ 0,  /*keys*/ 0x10};
    for (int mode = 1; mode <= 15; ++mode) {
        SCOPED_TRACE(mode);
        theApp.m_units[4] = before;
        theApp.m_nLinkMode = mode;
        link->m_bScanAnswered = 0;
        ASSERT_TRUE(DeliverFrame(sim, 0xF9, 0xE3, 0x05));
        UnitState want = before;
        switch (mode) {
        case 2:
        case 3:
        case 13:
            want.forbidden = 0;
            want.micOpen = 1;
            want.online = 1;
            break;
        case 7:
        case 8:
            want.signedIn = 1;
            want.micOpen = 1;
            break;
        case 11:
        case 12:
            want.keys = 0x03;
            want.micOpen = 1;
            break;
        default:
            break;
        }
        const UnitState& got = theApp.m_units[4];
        EXPECT_EQ(got.micOpen, want.micOpen);
        EXPECT_EQ(got.online, want.online);
        EXPECT_EQ(got.forbidden, want.forbidden);
        EXPECT_EQ(got.signedIn, want.signedIn);
        EXPECT_EQ(got.keys, want.keys);
        EXPECT_EQ(link->m_bScanAnswered, 0); // only unit 1 answers the search
    }
}

TEST_F(LinkFramesTest, TheExamplesOfTheProtocol) {
    unitsim::CentralUnitSim& sim = Connected();
    // F9 A0 05 61 in the first poll: online, not forbidden, microphone open.
    theApp.m_nLinkMode = LINK_MODE_FIRST_POLL;
    theApp.m_units[4].forbidden = 1;
    ASSERT_TRUE(Deliver(sim, Bytes({0xF9, 0xA0, 0x05, 0x61})));
    EXPECT_EQ(theApp.m_units[4].online, 1);
    EXPECT_EQ(theApp.m_units[4].forbidden, 0);
    EXPECT_EQ(theApp.m_units[4].micOpen, 1);
    // The same bytes while idle change nothing.
    theApp.m_units[4] = UnitState{};
    theApp.m_nLinkMode = LINK_MODE_IDLE;
    ASSERT_TRUE(Deliver(sim, Bytes({0xF9, 0xA0, 0x05, 0x61})));
    EXPECT_EQ(theApp.m_units[4].online, 0);
    EXPECT_EQ(theApp.m_units[4].micOpen, 0);
    // F9 00 01 05 in the search: answered; unit 2 does not count.
    theApp.m_nLinkMode = LINK_MODE_SCAN;
    ASSERT_TRUE(DeliverFrame(sim, 0xF9, 0x00, 0x02));
    EXPECT_EQ(link->m_bScanAnswered, 0);
    ASSERT_TRUE(Deliver(sim, Bytes({0xF9, 0x00, 0x01, 0x05})));
    EXPECT_EQ(link->m_bScanAnswered, 1);
    EXPECT_EQ(theApp.m_units[0].online, 0); // the search reply marks no unit
    // F9 43 0C B7 in the vote poll: keys 1 and 2 for unit 12, its microphone closed.
    theApp.m_nLinkMode = LINK_MODE_VOTE_POLL;
    theApp.m_units[11].micOpen = 1;
    theApp.m_units[11].signedIn = 0;
    ASSERT_TRUE(Deliver(sim, Bytes({0xF9, 0x43, 0x0C, 0xB7})));
    EXPECT_EQ(theApp.m_units[11].keys, 0x03);
    EXPECT_EQ(theApp.m_units[11].micOpen, 0);
    EXPECT_EQ(theApp.m_units[11].signedIn, 0); // not read in the vote poll
}

TEST_F(LinkFramesTest, ClearStatusBitsClearTheFields) {
    unitsim::CentralUnitSim& sim = Connected();
    theApp.m_nLinkMode = LINK_MODE_CHECK_POLL;
    theApp.m_units[2] = UnitState{1, 1, 0, 1, 0, 0x1F};
    ASSERT_TRUE(DeliverFrame(sim, 0xF9, 0x00, 0x03));
    EXPECT_EQ(theApp.m_units[2].forbidden, 1);
    EXPECT_EQ(theApp.m_units[2].micOpen, 0);
    EXPECT_EQ(theApp.m_units[2].online, 1); // a reply never clears online
    theApp.m_nLinkMode = LINK_MODE_SIGNIN_POLL;
    ASSERT_TRUE(DeliverFrame(sim, 0xF9, 0x00, 0x03));
    EXPECT_EQ(theApp.m_units[2].signedIn, 0);
}

TEST_F(LinkFramesTest, MicrophoneEventsInEveryMode) {
    unitsim::CentralUnitSim& sim = Connected();
    const struct {
        uint8_t code;
        int before;
        int after;
    } cases[] = {
        {LINK_MIC_CLOSED, 1, 0},
        {LINK_MIC_OPENED, 0, 1},
        {LINK_MIC_OPENED_2, 0, 1},
        {LINK_MIC_CLOSED_4, 1, 0},
        {LINK_MIC_CLOSED_30, 1, 0},
        {0x10, 1, 1}, // unknown: ignored
        {0x03, 0, 0},
        {0xFF, 1, 1},
    };
    for (int mode : {LINK_MODE_SCAN, LINK_MODE_MIC, LINK_MODE_IDLE, LINK_MODE_VOTE_POLL}) {
        theApp.m_nLinkMode = mode;
        for (const auto& c : cases) {
            SCOPED_TRACE(testing::Message() << "mode " << mode << " code " << int(c.code));
            theApp.m_units[6].micOpen = c.before;
            ASSERT_TRUE(DeliverFrame(sim, 0xE0, c.code, 0x07));
            EXPECT_EQ(theApp.m_units[6].micOpen, c.after);
            EXPECT_EQ(theApp.m_units[6].online, 0); // an event touches the microphone only
        }
    }
}

TEST_F(LinkFramesTest, PriorityClosesTheDelegatesThenOpensTheSender) {
    unitsim::CentralUnitSim& sim = Connected();
    theApp.m_nChairCount = 2;
    theApp.m_nUnitCount = 10;
    for (auto& u : theApp.m_units)
        u.micOpen = 1;
    ASSERT_TRUE(Deliver(sim, Bytes({0xE0, 0x08, 0x07, 0x10})));
    for (int unit = 1; unit <= 12; ++unit) {
        const int want = (unit <= 2 || unit == 7 || unit > 10) ? 1 : 0;
        EXPECT_EQ(theApp.m_units[unit - 1].micOpen, want) << unit;
    }
    // No delegate units when the chairs are not fewer than the units: only the sender changes.
    theApp.m_nChairCount = 10;
    for (auto& u : theApp.m_units)
        u.micOpen = 0;
    theApp.m_units[3].micOpen = 1;
    ASSERT_TRUE(DeliverFrame(sim, 0xE0, 0x08, 0x01));
    EXPECT_EQ(theApp.m_units[0].micOpen, 1);
    EXPECT_EQ(theApp.m_units[3].micOpen, 1);
}

TEST_F(LinkFramesTest, UnitNumbersOutsideOneTo250AreIgnored) {
    unitsim::CentralUnitSim& sim = Connected();
    theApp.m_nLinkMode = LINK_MODE_FIRST_POLL;
    ASSERT_TRUE(DeliverFrame(sim, 0xF9, 0x80, 250));
    EXPECT_EQ(theApp.m_units[249].online, 1);
    const auto snapshot = theApp.m_units;
    for (int unit : {0, 251, 255}) {
        ASSERT_TRUE(DeliverFrame(sim, 0xF9, 0xA0, uint8_t(unit)));
        ASSERT_TRUE(DeliverFrame(sim, 0xE0, 0x01, uint8_t(unit)));
    }
    EXPECT_TRUE(std::memcmp(snapshot.data(), theApp.m_units.data(), sizeof snapshot) == 0);
}

TEST_F(LinkFramesTest, AFrameWithOneByteChangedIsDropped) {
    unitsim::CentralUnitSim& sim = Connected();
    theApp.m_nLinkMode = LINK_MODE_FIRST_POLL;
    const QByteArray good = Bytes({0xF9, 0xA0, 0x05, 0x61});
    for (int i = 0; i < 4; ++i) {
        QByteArray bad = good;
        bad[i] = char(bad[i] ^ 0x01);
        ASSERT_TRUE(Deliver(sim, bad));
        link->LinkTick(); // nothing carried into the next case
    }
    EXPECT_EQ(theApp.m_units[4].online, 0);
    ASSERT_TRUE(Deliver(sim, good));
    EXPECT_EQ(theApp.m_units[4].online, 1);
}

TEST_F(LinkFramesTest, OneReadIsScannedForFramesByteByByte) {
    theApp.m_nLinkMode = LINK_MODE_FIRST_POLL;
    const uint8_t bytes[7] = {0xF9, 0xA0, 0x05, 0x61, 0xF9, 0xA0, 0x06};
    std::memcpy(g_pLinkRxBuf, bytes, 7);
    EXPECT_EQ(link->OnLinkFrames(7), 1);
    EXPECT_EQ(theApp.m_units[4].online, 1);
    EXPECT_EQ(theApp.m_units[5].online, 0);
    // A frame one byte off its place is found all the same.
    const LinkFrame seven = LinkFrame::Make(0xF9, 0xA0, 0x07);
    const uint8_t shifted[8] = {0x00, seven.b[0], seven.b[1], seven.b[2], seven.b[3], 0, 0, 0};
    std::memcpy(g_pLinkRxBuf, shifted, 8);
    EXPECT_EQ(link->OnLinkFrames(8), 1);
    EXPECT_EQ(theApp.m_units[6].online, 1);
    // Four bytes that add up to 0xFF but begin with no frame type are no frame: the
    // reply that begins inside them is taken (the checksum holds for any order).
    const LinkFrame g = LinkFrame::Make(0xF9, 0x80, 0x08);
    const uint8_t rotated[7] = {g.b[1], g.b[2], g.b[3], g.b[0], g.b[1], g.b[2], g.b[3]};
    std::memcpy(g_pLinkRxBuf, rotated, 7);
    EXPECT_EQ(link->OnLinkFrames(7), 1);
    EXPECT_EQ(theApp.m_units[7].online, 1);
    // A full buffer gives 256 groups; the last frame of the same unit wins.
    for (int i = 0; i < 256; ++i) {
        const LinkFrame f = LinkFrame::Make(0xF9, i == 255 ? 0x00 : 0x80, 9);
        std::memcpy(g_pLinkRxBuf + 4 * i, f.b.data(), 4);
    }
    EXPECT_EQ(link->OnLinkFrames(1024), 256);
    EXPECT_EQ(theApp.m_units[8].forbidden, 1);
}

TEST_F(LinkFramesTest, StrayBytesAfterAFrameAreDroppedAtTheNextRead) {
    unitsim::CentralUnitSim& sim = Connected();
    theApp.m_nLinkMode = LINK_MODE_FIRST_POLL;
    ASSERT_TRUE(Deliver(sim, Bytes({0xF9, 0xA0, 0x05, 0x61, 0x11, 0x22, 0x33})));
    EXPECT_EQ(theApp.m_units[4].online, 1);
    // The three stray bytes were kept as the start of a frame; with the next read they
    // start none, and the frame behind them is found.
    ASSERT_TRUE(DeliverFrame(sim, 0xF9, 0x80, 0x06));
    EXPECT_EQ(theApp.m_units[5].online, 1);
}

TEST_F(LinkFramesTest, AFrameDeliveredOneByteAtATimeIsParsed) {
    unitsim::CentralUnitSim& sim = Connected();
    theApp.m_nLinkMode = LINK_MODE_FIRST_POLL;
    const QByteArray frame = Bytes({0xF9, 0xA0, 0x05, 0x61});
    const uint64_t reads = link->ReadsDone();
    for (char c : frame)
        ASSERT_TRUE(Deliver(sim, QByteArray(1, c)));
    EXPECT_EQ(link->ReadsDone(), reads + 4); // four reads of one byte each
    EXPECT_EQ(theApp.m_units[4].online, 1);
    EXPECT_EQ(theApp.m_units[4].micOpen, 1);
}

TEST_F(LinkFramesTest, FramesSplitAcrossReadsAreKept) {
    unitsim::CentralUnitSim& sim = Connected();
    theApp.m_nLinkMode = LINK_MODE_VOTE_POLL;
    QByteArray stream;
    for (int unit = 1; unit <= 5; ++unit) {
        const LinkFrame f = LinkFrame::Make(0xF9, uint8_t(unit), uint8_t(unit));
        stream.append(reinterpret_cast<const char*>(f.b.data()), 4);
    }
    // Reads of 3, 5, 2, 6 and 4 bytes.
    for (int len : {3, 5, 2, 6, 4}) {
        ASSERT_TRUE(Deliver(sim, stream.left(len)));
        stream.remove(0, len);
    }
    for (int unit = 1; unit <= 5; ++unit)
        EXPECT_EQ(theApp.m_units[unit - 1].keys, unit) << unit;
}

TEST_F(LinkFramesTest, StrayBytesOnTheirOwnDoNotShiftTheNextRead) {
    unitsim::CentralUnitSim& sim = Connected();
    theApp.m_nLinkMode = LINK_MODE_FIRST_POLL;
    for (const QByteArray& noise : {Bytes({0x55}), Bytes({0x55, 0x66}), Bytes({0x55, 0x66, 0x77})}) {
        SCOPED_TRACE(noise.size());
        theApp.m_units[2].online = 0;
        ASSERT_TRUE(Deliver(sim, noise));
        ASSERT_TRUE(DeliverFrame(sim, 0xF9, 0x80, 0x03));
        EXPECT_EQ(theApp.m_units[2].online, 1);
    }
}

TEST_F(LinkFramesTest, AStrayByteInsideAReadCostsNoFrame) {
    unitsim::CentralUnitSim& sim = Connected();
    theApp.m_nLinkMode = LINK_MODE_VOTE_POLL;
    // One good frame, then a stray byte that shifts the rest of the read: the frame
    // after it is found one byte further on, and the next read is whole.
    const LinkFrame a = LinkFrame::Make(0xF9, 0x01, 0x01);
    const LinkFrame b = LinkFrame::Make(0xF9, 0x02, 0x02);
    const LinkFrame c = LinkFrame::Make(0xF9, 0x04, 0x03);
    QByteArray read = QByteArray(reinterpret_cast<const char*>(a.b.data()), 4) + Bytes({0x5A}) +
                      QByteArray(reinterpret_cast<const char*>(b.b.data()), 4);
    ASSERT_TRUE(Deliver(sim, read));
    EXPECT_EQ(theApp.m_units[0].keys, 0x01);
    EXPECT_EQ(theApp.m_units[1].keys, 0x02);
    ASSERT_TRUE(Deliver(sim, QByteArray(reinterpret_cast<const char*>(c.b.data()), 4)));
    EXPECT_EQ(theApp.m_units[2].keys, 0x04);
}

TEST_F(LinkFramesTest, FirstBytesOfAFrameWaitAShortWhileOnly) {
    unitsim::CentralUnitSim& sim = Connected();
    theApp.m_nLinkMode = LINK_MODE_FIRST_POLL;
    const LinkFrame f = LinkFrame::Make(0xF9, 0x80, 0x05);
    // The rest of a frame comes within milliseconds: a byte that completes three bytes
    // kept for longer than LINK_CARRY_MS makes no frame with them.
    ASSERT_TRUE(Deliver(sim, Bytes({f.b[0], f.b[1], f.b[2]})));
    testsupport::Spin(LINK_CARRY_MS + 50);
    ASSERT_TRUE(Deliver(sim, Bytes({f.b[3]})));
    EXPECT_EQ(theApp.m_units[4].online, 0);
    // Within the time it does. (Another unit: the checksum adds the bytes in any order,
    // so the byte left over and the same frame again would pass as one rotated frame.)
    const LinkFrame g = LinkFrame::Make(0xF9, 0x80, 0x06);
    ASSERT_TRUE(Deliver(sim, Bytes({g.b[0], g.b[1], g.b[2]})));
    ASSERT_TRUE(Deliver(sim, Bytes({g.b[3]})));
    EXPECT_EQ(theApp.m_units[5].online, 1);
}

TEST_F(LinkFramesTest, AFrameSplitAcrossATickIsKept) {
    unitsim::CentralUnitSim& sim = Connected();
    theApp.m_nLinkMode = LINK_MODE_FIRST_POLL;
    // A microphone event or reply whose bytes come in two reads on either side of a tick.
    const LinkFrame f = LinkFrame::Make(0xF9, 0x80, 0x05);
    ASSERT_TRUE(Deliver(sim, Bytes({f.b[0], f.b[1]})));
    link->LinkTick();
    ASSERT_TRUE(Deliver(sim, Bytes({f.b[2], f.b[3]})));
    EXPECT_EQ(theApp.m_units[4].online, 1);
}

TEST_F(LinkFramesTest, BytesOnAnotherPortOfTheSearchAreNotRead) {
    unitsim::CentralUnitSim& first = AddSim(1);
    unitsim::CentralUnitSim& second = AddSim(2);
    g_nLinkPort = 1;
    ASSERT_EQ(link->OpenPort(), 1);
    g_nLinkPort = 2;
    ASSERT_EQ(link->OpenPort(), 1);
    theApp.m_nLinkMode = LINK_MODE_FIRST_POLL;
    // The earlier port of the search speaks: its bytes stay with the serial layer,
    // unread by the link, until somebody reads that port.
    const uint64_t bytes = link->BytesReceived();
    first.SendFrame(0xF9, 0x80, 0x08);
    int got = 0;
    ASSERT_TRUE(testsupport::WaitUntil([&] {
        uint8_t buf[8];
        got += std::max(0, serial::Read(1, buf, 8));
        return got >= 4;
    }));
    EXPECT_EQ(got, 4);
    EXPECT_EQ(link->BytesReceived(), bytes);
    EXPECT_EQ(theApp.m_units[7].online, 0);
    // The port in use is read and parsed.
    ASSERT_TRUE(DeliverFrame(second, 0xF9, 0x80, 0x09));
    EXPECT_EQ(theApp.m_units[8].online, 1);
}

} // namespace
