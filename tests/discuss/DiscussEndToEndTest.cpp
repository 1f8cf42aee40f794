// The discussion page against the simulated central unit over a real pseudo-terminal:
// the link ticks at 30 ms, the page's buttons put their words on the wire, delegates
// take and leave the floor at their units, and the seat map and the secondary screen
// follow what the central unit reports.
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <gtest/gtest.h>

#include "discuss/DiscussFixture.h"
#include "link/LinkFixture.h"
#include "link/LinkProtocol.h"

using namespace discusstest;
using testsupport::WaitUntil;

namespace {

class DiscussEndToEnd : public linktest::LinkTest {
protected:
    void SetUp() override {
        LinkTest::SetUp();
        InitSeatTable();
        sim = &Connected(10);
        sim->SetChairCount(2);
        theApp.SetUnitCounts(10, 2);
        theApp.m_nLinkMode = LINK_MODE_IDLE;
        link->SetTickPeriod(0); // the tick runs at 30 ms from now on
        linktest::ReadAfterEveryTick(*link, *sim);
        testsupport::WriteFile(dir.File("/System/seat.ini"), SeatRow(10));
        SetSeatLayout(QStringLiteral("yes"));
        AddMeeting({{"1", QStringLiteral("主席甲")},
                    {"2", QStringLiteral("主席乙")},
                    {"4", QStringLiteral("李娜")},
                    {"6", QStringLiteral("王芳")}});
        page = OpenPage(frame, 10);
        theApp.m_hDiscussionPage = page.get();
        sim->GoOffline(8);
        // The line's poll marks the units that answer online, as the first poll does.
        ASSERT_NO_FATAL_FAILURE(Poll());
    }
    void TearDown() override {
        page.reset();
        InitSeatTable();
        LinkTest::TearDown();
    }

    // One pass of poll A over the units; the replies fill the unit table.
    void Poll() {
        const auto replies = theApp.m_unitReplies;
        theApp.m_bCheckPollDone = 0;
        Post(LINK_MODE_CHECK_POLL);
        ASSERT_TRUE(WaitUntil([] { return theApp.m_bCheckPollDone != 0; }));
        // Every unit online has answered, read in the poll's mode.
        for (int u = 1; u <= sim->UnitCount(); ++u)
            if (sim->Unit(u).online)
                ASSERT_TRUE(WaitUntil([&] {
                    return theApp.m_unitReplies[size_t(u - 1)] > replies[size_t(u - 1)];
                })) << "no reply of unit "
                    << u;
        Post(LINK_MODE_IDLE);
        ASSERT_TRUE(WaitUntil([] { return !theApp.m_bNewCommand; }, 2000));
    }
    // Clicks and waits until the central unit has the word.
    void ClickFor(QAbstractButton* button, int word) {
        const int before = sim->CountWord(word);
        QTest::mouseClick(button, Qt::LeftButton);
        EXPECT_TRUE(WaitUntil([&] { return sim->CountWord(word) > before; }, 3000))
            << std::hex << word << " for " << button->text().toStdString();
    }
    void TypeUnit(int unit) {
        page->m_pUnit->clear();
        QTest::keyClicks(page->m_pUnit, QString::number(unit));
    }
    void Choose(QComboBox* combo, int index, int word) {
        const int before = sim->CountWord(word);
        combo->setFocus();
        if (index == 0)
            QTest::keyClick(combo, Qt::Key_Home);
        while (combo->currentIndex() < index)
            QTest::keyClick(combo, Qt::Key_Down);
        while (combo->currentIndex() > index)
            QTest::keyClick(combo, Qt::Key_Up);
        EXPECT_TRUE(WaitUntil([&] { return sim->CountWord(word) > before; }, 3000)) << std::hex << word;
    }
    bool SeatShows(int n, int picture) const {
        return WaitUntil([&] { return page->m_seatMap.Button(n)->Picture() == picture; }, 3000);
    }
    static bool PromptIs(const QString& text) {
        return WaitUntil([&] { return PromptLine() == text; }, 3000);
    }

    unitsim::CentralUnitSim* sim = nullptr;
    QWidget frame;
    std::unique_ptr<CDiscussDlg> page;
    testsupport::MessageBoxRecorder boxes;
};

TEST_F(DiscussEndToEnd, TheButtonsPutTheirWordsOnTheWire) {
    ASSERT_TRUE(SeatShows(8, SEAT_PIC_OFFLINE));
    ASSERT_TRUE(SeatShows(5, SEAT_PIC_MIC_CLOSED));

    // Open and close one unit's microphone; the seat follows the central unit's events.
    TypeUnit(5);
    ClickFor(&page->m_btnOpenMic, 0xFC0005);
    EXPECT_TRUE(sim->Unit(5).micOpen);
    EXPECT_TRUE(SeatShows(5, SEAT_PIC_MIC_OPEN));
    ClickFor(&page->m_btnCloseMic, 0xFB0005);
    EXPECT_FALSE(sim->Unit(5).micOpen);
    EXPECT_TRUE(SeatShows(5, SEAT_PIC_MIC_CLOSED));

    // Forbid: the seat turns at once, the unit may no longer take the floor; allow again.
    TypeUnit(6);
    ClickFor(&page->m_btnForbid, 0xF20006);
    EXPECT_TRUE(SeatShows(6, SEAT_PIC_FORBIDDEN));
    EXPECT_FALSE(page->m_seatMap.Button(6)->isEnabled());
    EXPECT_FALSE(sim->Unit(6).enabled);
    EXPECT_FALSE(sim->RequestFloor(6));
    ClickFor(&page->m_btnAllow, 0xF20806);
    EXPECT_TRUE(SeatShows(6, SEAT_PIC_MIC_CLOSED));
    EXPECT_TRUE(sim->Unit(6).enabled);
    // A poll confirms what the page wrote.
    ASSERT_NO_FATAL_FAILURE(Poll());
    EXPECT_EQ(theApp.m_units[5].forbidden, 0);
    EXPECT_EQ(theApp.m_units[7].online, 0);

    // The speaking modes and counts.
    Choose(page->m_pMode, 1, LINK_CMD_SPEAK_MODE_2);
    EXPECT_EQ(sim->SpeakModeByte(), 0x04);
    Choose(page->m_pCount, 2, 0xFE0403);
    EXPECT_EQ(sim->MaxSpeakers(), 3);
    Choose(page->m_pMode, 2, LINK_CMD_SPEAK_MODE_3);
    EXPECT_EQ(sim->SpeakModeByte(), 0x02);
    Choose(page->m_pMode, 0, LINK_CMD_SPEAK_MODE_1);
    EXPECT_EQ(sim->SpeakModeByte(), 0x81);
    EXPECT_EQ(boxes.Count(), 0);
}

TEST_F(DiscussEndToEnd, CloseAllKeepsTheChairsOnTheSeatMap) {
    for (int u : {1, 4, 6})
        ASSERT_TRUE(sim->RequestFloor(u)) << u;
    for (int u : {1, 4, 6})
        EXPECT_TRUE(SeatShows(u, SEAT_PIC_MIC_OPEN)) << u;
    const int before = sim->CountWord(LINK_CMD_MIC_CLOSE_ALL);
    QTest::mouseClick(&page->m_btnCloseAll, Qt::LeftButton);
    // The page has cleared the delegates at once; the chair keeps its microphone.
    EXPECT_EQ(theApp.m_units[0].micOpen, 1);
    EXPECT_EQ(theApp.m_units[3].micOpen, 0);
    EXPECT_EQ(theApp.m_units[5].micOpen, 0);
    ASSERT_TRUE(WaitUntil([&] { return sim->CountWord(LINK_CMD_MIC_CLOSE_ALL) > before; }, 3000));
    EXPECT_TRUE(SeatShows(4, SEAT_PIC_MIC_CLOSED));
    EXPECT_TRUE(SeatShows(6, SEAT_PIC_MIC_CLOSED));
}

TEST_F(DiscussEndToEnd, TheSpeakersNameFollowsTheNewestOpenMicrophone) {
    QTest::mouseClick(page->m_pNamePrompt, Qt::LeftButton);
    ASSERT_TRUE(page->m_pNamePrompt->isChecked());
    ASSERT_TRUE(sim->RequestFloor(4));
    EXPECT_TRUE(SeatShows(4, SEAT_PIC_MIC_OPEN));
    EXPECT_TRUE(PromptIs(QStringLiteral("李娜正在发言")));
    ASSERT_TRUE(sim->RequestFloor(6));
    EXPECT_TRUE(PromptIs(QStringLiteral("王芳正在发言")));
    // The newest speaker leaves: the previous one, still speaking, returns.
    ASSERT_TRUE(sim->ReleaseFloor(6));
    EXPECT_TRUE(PromptIs(QStringLiteral("李娜正在发言")));
    EXPECT_TRUE(SeatShows(6, SEAT_PIC_MIC_CLOSED));
    // A unit without a delegate speaks: an empty line.
    ASSERT_TRUE(sim->RequestFloor(9));
    EXPECT_TRUE(WaitUntil([&] { return page->m_nPromptUnit == 9; }, 3000));
    EXPECT_EQ(PromptLine(), "");
    // The chair's priority key closes every delegate and gives the chair the floor.
    ASSERT_TRUE(sim->PressPriority(2));
    EXPECT_TRUE(PromptIs(QStringLiteral("主席乙正在发言")));
    EXPECT_TRUE(SeatShows(4, SEAT_PIC_MIC_CLOSED));
    EXPECT_TRUE(SeatShows(9, SEAT_PIC_MIC_CLOSED));
    EXPECT_TRUE(SeatShows(2, SEAT_PIC_MIC_OPEN));
    ASSERT_TRUE(sim->ReleaseFloor(2));
    EXPECT_TRUE(WaitUntil([&] { return page->m_nPromptUnit == 0; }, 3000));
    EXPECT_EQ(PromptLine(), "");
}

TEST_F(DiscussEndToEnd, TheSeatMapFollowsTheUnitsOnlineState) {
    EXPECT_TRUE(SeatShows(8, SEAT_PIC_OFFLINE));
    EXPECT_FALSE(page->m_seatMap.Button(8)->isEnabled());
    sim->GoOnline(8);
    ASSERT_NO_FATAL_FAILURE(Poll());
    EXPECT_TRUE(SeatShows(8, SEAT_PIC_MIC_CLOSED));
    EXPECT_TRUE(page->m_seatMap.Button(8)->isEnabled());
    // Clicked, the seat names its unit in the field, and the page opens its microphone.
    QTest::mouseClick(page->m_seatMap.Button(8), Qt::LeftButton);
    EXPECT_EQ(page->m_pUnit->text(), "8");
    ClickFor(&page->m_btnOpenMic, 0xFC0008);
    EXPECT_TRUE(SeatShows(8, SEAT_PIC_MIC_OPEN));
}

} // namespace
