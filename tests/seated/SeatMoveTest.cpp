// Moving seats: pick, follow the mouse in move mode, drop; leaving move mode saves the
// seat file, and the discussion page's seat map shows the seat where it was put. Also
// the commands of the canvas, scrolling, and the ways a carried seat is dropped.
#include <QScrollBar>
#include <gtest/gtest.h>

#include "core/PageMessage.h"
#include "seated/SeatEditorFixture.h"

using namespace seatedtest;

namespace {

using SeatMove = SeatEditor;

// Sends one command to the canvas as the toolbar does.
void Command(CSystemSetDlg& dlg, int command) {
    SendPageMessage(dlg.m_hSeatCanvas, WM_SEAT_LAYOUT_CMD, command, 0);
}

TEST_F(SeatMove, AMoveIsSavedOnLeavingMoveModeAndShownByTheDiscussionPagesSeatMap) {
    SetRow(5, QStringLiteral("yes"));
    testsupport::WriteFile(SeatFilePath(), SeatRow(5));
    Open();
    ASSERT_EQ(SeatsShown(), 5);
    EXPECT_EQ(button(3)->geometry(), QRect(130, 20, 42, 42));
    EXPECT_EQ(tool().m_btnCustom.GetText(), Found("BtnClewDel"));

    // Picked outside move mode: it stays until move mode is on, then follows at once.
    QTest::mouseClick(button(3), Qt::LeftButton);
    EXPECT_EQ(canvas().m_bCarrying, 1);
    EXPECT_EQ(canvas().m_nCarriedId, 0x9003);
    QTest::mouseMove(&canvas(), QPoint(400, 300));
    EXPECT_EQ(button(3)->pos(), QPoint(130, 20));
    Press(tool().m_btnMove);
    EXPECT_EQ(tool().m_bMoveMode, 1);
    EXPECT_EQ(canvas().m_bMoveMode, 1);
    EXPECT_EQ(tool().m_btnMove.GetText(), Found("BtnClewrivet"));
    QTest::mouseMove(&canvas(), QPoint(300, 200));
    EXPECT_EQ(button(3)->geometry(), QRect(300, 200, 42, 42));
    EXPECT_EQ(label(3)->geometry(), QRect(300, 242, 42, 15));
    // Moves over the seat itself (the pointer sits on its corner) still carry it.
    QTest::mouseMove(button(3), QPoint(20, 10));
    EXPECT_EQ(button(3)->pos(), QPoint(320, 210));
    QTest::mouseMove(&canvas(), QPoint(310, 220));
    EXPECT_EQ(button(3)->pos(), QPoint(310, 220));
    // While the seats move the dialog cannot be left.
    dlg->OnExit();
    EXPECT_TRUE(dlg->isVisible());
    EXPECT_EQ(boxes.Texts(), QStringList({ReadUiText("FrmSysset", "MsgErrClew")}));
    // A click on the seat drops it where it stands; the mouse moves on alone.
    QTest::mouseClick(button(3), Qt::LeftButton, {}, QPoint(0, 0));
    EXPECT_EQ(canvas().m_bCarrying, 0);
    QTest::mouseMove(&canvas(), QPoint(600, 400));
    EXPECT_EQ(button(3)->pos(), QPoint(310, 220));
    // Nothing is written before move mode ends.
    EXPECT_EQ(SeatFile(SeatFilePath()).Seat(3).button, QRect(130, 20, 42, 42));
    Press(tool().m_btnMove);
    EXPECT_EQ(tool().m_bMoveMode, 0);
    EXPECT_EQ(canvas().m_bMoveMode, 0);
    EXPECT_EQ(tool().m_btnMove.GetText(), Found("BtnClewMove"));
    SeatFile file(SeatFilePath());
    EXPECT_EQ(file.Count(), 5);
    EXPECT_EQ(file.Seat(3).caption, QStringLiteral("3"));
    EXPECT_EQ(file.Seat(3).button, QRect(310, 220, 42, 42));
    // The label rectangle is the one of the seat's creation: derived from the file.
    EXPECT_EQ(file.Seat(3).label, QRect(130, 62, 42, 15));
    EXPECT_EQ(file.Seat(4).button, QRect(190, 20, 42, 42));
    dlg->OnExit();
    EXPECT_EQ(dlg->result(), ui::IDOK);
    dlg.reset();

    // The discussion page's seat map, on the same seat table.
    QWidget frame;
    auto page = OpenDiscussion(frame, 5);
    ASSERT_TRUE(page->m_seatMap.Button(3));
    EXPECT_EQ(page->m_seatMap.Button(3)->geometry(), QRect(310, 220, 42, 42));
    EXPECT_EQ(SeatLabel(page->m_seatMap.Seats(), 3)->geometry(), QRect(310, 262, 42, 15));
    EXPECT_EQ(page->m_seatMap.Button(4)->geometry(), QRect(190, 20, 42, 42));
    page.reset();
}

// Seat positions are content coordinates: a seat put down while the canvas is
// scrolled is saved where it lies on the content, not where the window shows it.
TEST_F(SeatMove, ScrolledCanvasMovesAndSavesInContentCoordinates) {
    SetRow(2, QStringLiteral("yes"));
    testsupport::WriteFile(SeatFilePath(), SeatRow(2));
    Open();
    QScrollBar& v = canvas().m_vScroll;
    QScrollBar& h = canvas().m_hScroll;
    EXPECT_EQ(v.maximum(), 100);
    EXPECT_EQ(v.pageStep(), 5);
    v.triggerAction(QAbstractSlider::SliderPageStepAdd);   // 5 units: 50 pixels
    h.triggerAction(QAbstractSlider::SliderSingleStepAdd); // 1 unit: 10 pixels
    EXPECT_EQ(v.value(), 5);
    EXPECT_EQ(h.value(), 1);
    EXPECT_EQ(button(1)->mapTo(&canvas(), QPoint(0, 0)), QPoint(10 - 10, 20 - 50));
    // Beyond the end: the bar stops at the end, the content follows it.
    h.setValue(98);
    h.triggerAction(QAbstractSlider::SliderPageStepAdd);
    EXPECT_EQ(h.value(), 100);
    EXPECT_EQ(content()->pos().x(), -1000);
    h.setValue(1);
    v.triggerAction(QAbstractSlider::SliderPageStepSub);
    v.triggerAction(QAbstractSlider::SliderPageStepSub);
    EXPECT_EQ(v.value(), 0);

    v.triggerAction(QAbstractSlider::SliderPageStepAdd);
    Press(tool().m_btnMove);
    QTest::mouseClick(button(2), Qt::LeftButton, {}, QPoint(0, 0));
    QTest::mouseMove(&canvas(), QPoint(200, 100));
    QTest::mouseClick(button(2), Qt::LeftButton, {}, QPoint(0, 0));
    EXPECT_EQ(button(2)->mapTo(&canvas(), QPoint(0, 0)), QPoint(200, 100));
    Press(tool().m_btnMove);
    EXPECT_EQ(SeatFile(SeatFilePath()).Seat(2).button, QRect(210, 150, 42, 42));
}

// A right click drops the carried seat; rebuild, clear and load drop it too, so no
// seat of the new set follows the mouse.
TEST_F(SeatMove, RightClickAndTheCommandsThatDestroySeatsDropTheCarriedSeat) {
    SetRow(4, QStringLiteral("yes"));
    testsupport::WriteFile(SeatFilePath(), SeatRow(4));
    Open();
    Press(tool().m_btnMove);
    QTest::mouseClick(button(2), Qt::LeftButton);
    QTest::mouseMove(&canvas(), QPoint(500, 300));
    ASSERT_EQ(button(2)->pos(), QPoint(500, 300));
    // Right click on the canvas and on a seat.
    QTest::mouseClick(&canvas(), Qt::RightButton, {}, QPoint(700, 500));
    EXPECT_EQ(canvas().m_bCarrying, 0);
    QTest::mouseMove(&canvas(), QPoint(450, 300));
    EXPECT_EQ(button(2)->pos(), QPoint(500, 300));
    QTest::mouseClick(button(1), Qt::LeftButton);
    ASSERT_EQ(canvas().m_bCarrying, 1);
    QTest::mouseClick(button(4), Qt::RightButton);
    EXPECT_EQ(canvas().m_bCarrying, 0);

    for (const int command : {C::SEATCMD_BUILD, C::SEATCMD_CLEAR, C::SEATCMD_RESET, C::SEATCMD_LOAD}) {
        SCOPED_TRACE(command);
        if (SeatsShown() == 0)
            Command(*dlg, C::SEATCMD_LOAD);
        ASSERT_TRUE(button(1));
        QTest::mouseClick(button(1), Qt::LeftButton, {}, QPoint(0, 0));
        ASSERT_EQ(canvas().m_bCarrying, 1);
        Command(*dlg, command);
        EXPECT_EQ(canvas().m_bCarrying, 0);
        if (CSeatButton* b = button(1)) {
            const QPoint before = b->pos();
            QTest::mouseMove(&canvas(), QPoint(620, 410));
            EXPECT_EQ(b->pos(), before);
        }
    }
    // Move mode is still on: the new seats can be moved.
    QTest::mouseClick(button(1), Qt::LeftButton, {}, QPoint(0, 0));
    QTest::mouseMove(&canvas(), QPoint(630, 420));
    EXPECT_EQ(button(1)->pos(), QPoint(630, 420));
}

// Switching the layout off ends move mode with its save, so the dialog can be left.
TEST_F(SeatMove, LeavingTheCustomLayoutEndsMoveMode) {
    SetRow(3, QStringLiteral("yes"));
    testsupport::WriteFile(SeatFilePath(), SeatRow(3));
    Open();
    Press(tool().m_btnMove);
    QTest::mouseClick(button(1), Qt::LeftButton, {}, QPoint(0, 0));
    QTest::mouseMove(&canvas(), QPoint(250, 260));
    QTest::mouseClick(button(1), Qt::LeftButton, {}, QPoint(0, 0));
    Press(tool().m_btnCustom, ui::IDYES);
    EXPECT_EQ(tool().m_bMoveMode, 0);
    EXPECT_EQ(canvas().m_bMoveMode, 0);
    EXPECT_EQ(tool().m_btnMove.GetText(), Found("BtnClewMove"));
    EXPECT_FALSE(tool().m_btnMove.isEnabled());
    EXPECT_EQ(SeatsShown(), 0);
    EXPECT_EQ(SeatFile(SeatFilePath()).Seat(1).button, QRect(250, 260, 42, 42));
    boxes.Clear();
    dlg->OnExit();
    EXPECT_EQ(boxes.Count(), 0);
    EXPECT_EQ(dlg->result(), ui::IDOK);
}

// The commands one by one: load, clear (the count stays), save of a cleared table,
// pictures, move mode; unknown commands do nothing.
TEST_F(SeatMove, TheCanvasCommands) {
    SetRow(3, QStringLiteral("yes"));
    testsupport::WriteFile(SeatFilePath(), SeatRow(3));
    Open();
    ASSERT_EQ(SeatsShown(), 3);
    Command(*dlg, C::SEATCMD_CLEAR);
    EXPECT_EQ(SeatsShown(), 0);
    EXPECT_EQ(g_seatCount, 3);
    for (int n = 1; n <= MAX_SEATS; ++n)
        ASSERT_EQ(SeatAt(n), SeatItem{}) << n;
    Command(*dlg, C::SEATCMD_LOAD);
    EXPECT_EQ(SeatsShown(), 3);
    EXPECT_EQ(g_seatIniPath, SeatFilePath());
    for (const int unknown : {-1, 9, 1000}) {
        Command(*dlg, unknown);
        EXPECT_EQ(SeatsShown(), 3);
    }
    Command(*dlg, C::SEATCMD_MOVE_ON);
    EXPECT_EQ(canvas().m_bMoveMode, 1);
    Command(*dlg, C::SEATCMD_MOVE_OFF);
    EXPECT_EQ(canvas().m_bMoveMode, 0);
    tool().m_hBackground = QImage(4, 4, QImage::Format_RGB32);
    Command(*dlg, C::SEATCMD_SET_BACKGROUND);
    EXPECT_FALSE(canvas().m_hBackground.isNull());
    Command(*dlg, C::SEATCMD_CLEAR_BACKGROUND);
    EXPECT_TRUE(canvas().m_hBackground.isNull());
    EXPECT_EQ(boxes.Count(), 0);
}

// A seat file that cannot be written is reported to the operator.
TEST_F(SeatMove, AFailedSaveIsReported) {
    SetRow(3, QStringLiteral("yes"));
    testsupport::WriteFile(SeatFilePath(), SeatRow(3));
    Open();
    // A folder stands where the file should be.
    ASSERT_TRUE(QFile::remove(SeatFilePath()));
    ASSERT_TRUE(QDir().mkdir(SeatFilePath()));
    Press(tool().m_btnUpdate);
    ASSERT_EQ(boxes.Count(), 1);
    EXPECT_TRUE(boxes.Boxes()[0].text.startsWith(Found("MsgSaveErr")));
    EXPECT_EQ(boxes.Boxes()[0].caption, Found("Msgclew"));
    EXPECT_TRUE(QFileInfo(SeatFilePath()).isDir());
}

} // namespace

namespace {

// A damaged seat file in the editor: one message naming the values, seats of the usual
// size inside the seat area.
TEST_F(SeatMove, ADamagedSeatFileIsNamedOnceAndItsSeatsLieInTheSeatArea) {
    SetRow(3, QStringLiteral("yes"));
    QByteArray file = SeatRow(3);
    file.replace("right=52\r\n", "right=99999999999\r\n");
    file.replace("left=70\r\ntop=20\r\n", "left=70\r\ntop=2147483647\r\n");
    testsupport::WriteFile(SeatFilePath(), file);
    Open();
    ASSERT_EQ(boxes.Count(), 1);
    EXPECT_EQ(boxes.Boxes()[0].caption, Found("Msgclew"));
    EXPECT_TRUE(boxes.Texts()[0].contains(QStringLiteral("[Control1] right=99999999999")));
    EXPECT_TRUE(boxes.Texts()[0].contains(QStringLiteral("[Control2] top=2147483647")));
    EXPECT_EQ(button(1)->geometry(), QRect(10, 20, 42, 42));
    EXPECT_EQ(button(2)->geometry(), QRect(70, SEAT_AREA_HEIGHT - SEAT_LABEL_HEIGHT - 42, 42, 42));
    EXPECT_TRUE(content()->rect().contains(label(2)->geometry()));
}

} // namespace
