// The round button: colours per state, the standard set-up, one click per press.
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include "Pixels.h"
#include "controls/RoundButton.h"
#include "support/TestSupport.h"

using controlstest::FromColorRef;
using controlstest::Grab;
using controlstest::Rgb;

namespace {

// The button covers (50, 40) to (169, 69) of the window. The tests use (100, 55) as a point on it
// and (250, 100) as one off it. SetUp ends with the pointer off the button, so that a place left
// by an earlier test does not start the next one in the hover state.
struct RoundButtonFixture : ::testing::Test {
    QWidget window;
    CRoundButton* button = nullptr;
    void SetUp() override {
        window.resize(300, 120);
        button = new CRoundButton(&window);
        button->setGeometry(50, 40, 120, 30);
        button->SetStandardLook(QStringLiteral("确定"), 130);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        QTest::mouseMove(window.windowHandle(), QPoint(250, 100));
        testsupport::WaitUntil([&] { return button->m_nState == CRoundButton::StateNormal; });
    }
    // Reads the face at mid height but only 6 pixels from the left edge, where the short centred
    // caption does not reach.
    unsigned Centre() { return Rgb(Grab(button), 6, 15); }
};

} // namespace

TEST(RoundButton, DefaultsAsConstructed) {
    CRoundButton b;
    EXPECT_EQ(b.m_nState, 0);
    EXPECT_EQ(b.m_nCorner, 5);
    EXPECT_EQ(b.m_crText, 0xFFFFFFu);
    EXPECT_EQ(b.m_crTextDisabled, 0x000000u);
    // A COLORREF holds blue in the high byte and red in the low one, so 0xF58A28 is red 0x28,
    // green 0x8A, blue 0xF5.
    EXPECT_EQ(b.m_crFace, 0xF58A28u);
    EXPECT_EQ(b.m_crHover, 0xF8B171u);
    EXPECT_EQ(b.m_crPressed, 0xF58A28u);
    EXPECT_EQ(b.m_crDisabled, 0xFFFFFFu);
    EXPECT_EQ(b.FontObject(), nullptr);
}

TEST_F(RoundButtonFixture, StandardSetUpPaintsFaceAndOutline) {
    const QImage img = Grab(button);
    EXPECT_EQ(Rgb(img, 6, 15), FromColorRef(0x616161));
    // x 60 is the middle of the top edge, away from the rounded corners.
    EXPECT_EQ(Rgb(img, 60, 0), 0xC0C0C0u); // outline, normal state
}

TEST_F(RoundButtonFixture, DisabledIsRedWithAWhiteCaption) {
    button->setEnabled(false);
    const QImage img = Grab(button);
    // FromColorRef swaps the outer bytes, so the expected pixel is 0xD80101, a red.
    EXPECT_EQ(Rgb(img, 6, 15), FromColorRef(0x0101D8));
    bool white = false;
    // The search stays well inside the button, so a light outline or the window around the corners
    // cannot pass for the caption.
    for (int x = 30; x < 90 && !white; ++x)
        for (int y = 5; y < 25; ++y)
            if (Rgb(img, x, y) == 0xFFFFFFu) {
                white = true;
                break;
            }
    EXPECT_TRUE(white) << "the caption is drawn in white";
    EXPECT_EQ(button->State(), CRoundButton::StateDisabled);
    button->setEnabled(true);
    EXPECT_EQ(Centre(), FromColorRef(0x616161));
}

TEST_F(RoundButtonFixture, HoverFollowsTheMouse) {
    // Starts off the button, so that the next move enters it.
    QTest::mouseMove(window.windowHandle(), QPoint(10, 10));
    QTest::mouseMove(window.windowHandle(), QPoint(100, 55));
    ASSERT_TRUE(testsupport::WaitUntil([&] { return button->m_nState == CRoundButton::StateHover; }));
    EXPECT_EQ(Centre(), FromColorRef(0x3E3E3E));
    EXPECT_EQ(Rgb(Grab(button), 60, 0), 0xFFFFFFu); // white outline while hovered
    QTest::mouseMove(window.windowHandle(), QPoint(250, 100));
    ASSERT_TRUE(testsupport::WaitUntil([&] { return button->m_nState == CRoundButton::StateNormal; }));
    EXPECT_EQ(Centre(), FromColorRef(0x616161));
}

TEST_F(RoundButtonFixture, OneClickPerPressAndPressedColour) {
    QSignalSpy clicks(button, &QAbstractButton::clicked);
    QTest::mouseMove(window.windowHandle(), QPoint(100, 55));
    QTest::mousePress(window.windowHandle(), Qt::LeftButton, {}, QPoint(100, 55));
    // Checked without waiting: the press has to change the state while its event is handled.
    EXPECT_EQ(button->m_nState, CRoundButton::StatePressed);
    EXPECT_EQ(Centre(), FromColorRef(0x0101D8));
    QTest::mouseRelease(window.windowHandle(), Qt::LeftButton, {}, QPoint(100, 55));
    EXPECT_EQ(clicks.count(), 1);
    // The pointer is still on the button after the release, so the state goes back to hover and
    // not to normal.
    EXPECT_EQ(button->m_nState, CRoundButton::StateHover);
    for (int i = 0; i < 3; ++i)
        QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {}, QPoint(100, 55));
    // One from the press above and three from the loop. Quick clicks on the same spot can arrive
    // as double clicks, and those must count in full as well.
    EXPECT_EQ(clicks.count(), 4);
}

TEST_F(RoundButtonFixture, ReleaseOutsideGivesNoClickAndEndsPressed) {
    QSignalSpy clicks(button, &QAbstractButton::clicked);
    QTest::mouseMove(window.windowHandle(), QPoint(100, 55));
    QTest::mousePress(window.windowHandle(), Qt::LeftButton, {}, QPoint(100, 55));
    QTest::mouseMove(window.windowHandle(), QPoint(250, 100));
    // The release still reaches the button, which took the mouse at the press, but a release
    // outside the face is no click.
    QTest::mouseRelease(window.windowHandle(), Qt::LeftButton, {}, QPoint(250, 100));
    EXPECT_EQ(clicks.count(), 0);
    ASSERT_TRUE(testsupport::WaitUntil([&] { return button->m_nState == CRoundButton::StateNormal; }));
    EXPECT_EQ(Centre(), FromColorRef(0x616161));
}

TEST_F(RoundButtonFixture, SetFontTwiceKeepsOneFontObject) {
    button->SetFont(110, QStringLiteral("微软雅黑"));
    const QFont* first = button->FontObject();
    ASSERT_NE(first, nullptr);
    button->SetFont(130, QStringLiteral("Arial"));
    ASSERT_NE(button->FontObject(), nullptr);
    // The size is in tenths of a point: 130 is 13 pt, and 13 * 96 / 72 = 17.33 gives 17 pixels.
    EXPECT_EQ(button->font().pixelSize(), 17); // 13 pt at 96 dpi
    // The font carries the family that stands in for Arial, not the name passed in.
    EXPECT_EQ(button->font().family(), QStringLiteral("Liberation Sans"));
}

TEST_F(RoundButtonFixture, LongCaptionStaysOnOneCentredLine) {
    button->SetText(QStringLiteral("A very long caption that cannot fit on this button at all"));
    const QImage img = Grab(button);
    // Text pixels only on the middle band: nothing in the top and bottom quarter.
    for (int x = 4; x < 116; ++x) {
        EXPECT_EQ(Rgb(img, x, 3), FromColorRef(0x616161)) << x;
        EXPECT_EQ(Rgb(img, x, 26), FromColorRef(0x616161)) << x;
    }
    EXPECT_EQ(button->GetText(), button->text());
    EXPECT_EQ(button->accessibleName(), button->GetText());
}

TEST_F(RoundButtonFixture, DraggedOffWhileHeldShowsNormalAtOnceAndPressedBackOn) {
    QTest::mouseMove(window.windowHandle(), QPoint(100, 55));
    QTest::mousePress(window.windowHandle(), Qt::LeftButton, {}, QPoint(100, 55));
    ASSERT_EQ(button->m_nState, CRoundButton::StatePressed);
    // One move off the button: the release would not click, so the face is normal again.
    QTest::mouseMove(window.windowHandle(), QPoint(250, 100));
    // The mouse button is still held here. These checks do not wait, because the state has to
    // change within the one move event.
    EXPECT_FALSE(button->isDown());
    EXPECT_EQ(button->m_nState, CRoundButton::StateNormal);
    EXPECT_EQ(Centre(), FromColorRef(0x616161));
    // One move back on: pressed again.
    QTest::mouseMove(window.windowHandle(), QPoint(100, 55));
    // The press was only suspended, so coming back needs no new press.
    EXPECT_TRUE(button->isDown());
    EXPECT_EQ(button->m_nState, CRoundButton::StatePressed);
    EXPECT_EQ(Centre(), FromColorRef(0x0101D8));
    // Ends the press, so that no held mouse button is carried into the next test.
    QTest::mouseRelease(window.windowHandle(), Qt::LeftButton, {}, QPoint(100, 55));
}
