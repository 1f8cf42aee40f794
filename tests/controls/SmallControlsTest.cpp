// The colour combo, the hold button, the picture field and the dialog toolbar.
#include <QEventLoop>
#include <QMenu>
#include <QPainter>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include "Pixels.h"
#include "controls/ColorCombo.h"
#include "controls/DialogToolBar.h"
#include "controls/HoldButton.h"
#include "controls/LabelStatic.h"
#include "controls/PictureStatic.h"
#include "platform/ui/SysColor.h"
#include "support/TestSupport.h"

using controlstest::Grab;
using controlstest::Rgb;

TEST(ColorCombo, SixteenColoursInOrderAndBlackFirst) {
    CColorCombo combo;
    // COLORREF values with red in the low byte, so 0x000080 is a dark red and 0xFF0000 is blue.
    const ui::COLORREF expected[16] = {0x000000, 0x000080, 0x008000, 0x008080, 0x800000, 0x800080,
                                       0x808000, 0x808080, 0xC0C0C0, 0x0000FF, 0x00FF00, 0x00FFFF,
                                       0xFF0000, 0xFF00FF, 0xFFFF00, 0xFFFFFF};
    ASSERT_EQ(combo.count(), 16);
    for (int i = 0; i < 16; ++i) {
        EXPECT_EQ(combo.itemData(i).toUInt(), expected[i]) << i;
        // The items must follow the order of ColorTable, since an index is used for both here.
        EXPECT_EQ(ColorTable()[size_t(i)].colour, expected[i]);
        EXPECT_EQ(combo.itemText(i), QString());
    }
    EXPECT_EQ(combo.currentIndex(), 0);
    EXPECT_EQ(combo.GetSelectedColor(), 0u);
    EXPECT_EQ(combo.m_bFilled, 1);
}

TEST(ColorCombo, SelectionRules) {
    CColorCombo combo;
    combo.SelectColor(0x0000FF); // red
    // Counted from 0, red is entry 9 of the table.
    EXPECT_EQ(combo.currentIndex(), 9);
    EXPECT_EQ(combo.GetSelectedColor(), 0x0000FFu);
    combo.SelectColor(0x123456); // not in the table: the old selection stays
    EXPECT_EQ(combo.GetSelectedColor(), 0x0000FFu);
    // With equal items the last one wins.
    combo.addItem(QString(), QVariant::fromValue<uint>(0xFF0000));
    combo.SelectColor(0xFF0000);
    // Blue is already entry 12, and the added item is 16, so the search does not stop at its first
    // match.
    EXPECT_EQ(combo.currentIndex(), 16);
    // No selection gives 0, the same as black.
    combo.setCurrentIndex(-1);
    // A caller cannot tell this case from black by the colour alone. The current index can.
    EXPECT_EQ(combo.GetSelectedColor(), 0u);
}

TEST(ColorCombo, SwatchInTheLeftHalfAndGreyWhenDisabled) {
    CColorCombo combo;
    combo.SelectColor(0x00FF00);
    QImage img(100, 20, QImage::Format_RGB32);
    img.fill(Qt::white);
    {
        QPainter p(&img);
        // The painter lives in its own block, so it is finished before the pixels are read and
        // before the next painter opens on the same image.
        combo.DrawEntry(p, img.rect(), combo.currentIndex(), false, false);
    }
    EXPECT_EQ(Rgb(img, 20, 10), 0x00FF00u);
    EXPECT_EQ(Rgb(img, 2, 10), 0x000000u);  // black frame
    // The frame starts at x 2, so the white fill of the image is still there at x 1.
    EXPECT_EQ(Rgb(img, 1, 10), 0xFFFFFFu);  // 2 pixels inside the item
    EXPECT_EQ(Rgb(img, 60, 10), 0xFFFFFFu); // right half: the (empty) name
    combo.setEnabled(false);
    {
        QPainter p(&img);
        // Painted over the first result without clearing it, so the entry has to cover its old
        // swatch and background itself.
        combo.DrawEntry(p, img.rect(), combo.currentIndex(), true, false);
    }
    EXPECT_EQ(Rgb(img, 20, 10), 0xD4D0C8u); // inactive caption text colour
    EXPECT_EQ(Rgb(img, 60, 10), 0x0A246Au); // selected: highlight background
}

namespace {
// The button covers (20, 20) to (79, 49), so (40, 30) is on it and (180, 90) is off it. All codes
// go into one list in the order they arrive, which lets a test check the order of down and up as
// well as their number. Two separate signal spies would only give the counts.
struct HoldFixture : ::testing::Test {
    QWidget window;
    CHoldButton* button = nullptr;
    std::vector<int> codes;
    void SetUp() override {
        window.resize(200, 100);
        button = new CHoldButton(QStringLiteral("Left"), &window);
        button->setGeometry(20, 20, 60, 30);
        QObject::connect(button, &CHoldButton::Notify, [this](int c) { codes.push_back(c); });
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    }
};
} // namespace

TEST_F(HoldFixture, PressAndReleaseSendDownThenUp) {
    QSignalSpy downs(button, &CHoldButton::HoldDown);
    QSignalSpy ups(button, &CHoldButton::HoldUp);
    QTest::mousePress(window.windowHandle(), Qt::LeftButton, {}, QPoint(40, 30));
    EXPECT_EQ(codes, (std::vector<int>{HOLDBTN_DOWN}));
    EXPECT_TRUE(button->IsHeld());
    QTest::mouseRelease(window.windowHandle(), Qt::LeftButton, {}, QPoint(40, 30));
    EXPECT_EQ(codes, (std::vector<int>{HOLDBTN_DOWN, HOLDBTN_UP}));
    EXPECT_EQ(downs.count(), 1);
    EXPECT_EQ(ups.count(), 1);
}

TEST_F(HoldFixture, ReleaseOutsideStillSendsUpOnce) {
    QTest::mousePress(window.windowHandle(), Qt::LeftButton, {}, QPoint(40, 30));
    QTest::mouseMove(window.windowHandle(), QPoint(180, 90));
    // The pressed widget keeps the mouse until the release, so the button gets this one although
    // the pointer is elsewhere.
    QTest::mouseRelease(window.windowHandle(), Qt::LeftButton, {}, QPoint(180, 90));
    EXPECT_EQ(codes, (std::vector<int>{HOLDBTN_DOWN, HOLDBTN_UP}));
}

TEST_F(HoldFixture, EveryOtherEndOfThePressSendsUpExactlyOnce) {
    // Each entry ends a press without a mouse release: disabling, hiding, the window losing
    // activation and losing the mouse grab. The last two are sent as bare events, so the test does
    // not depend on the window system to produce them.
    const std::vector<std::function<void()>> ends = {
        [&] { button->setEnabled(false); },
        [&] { button->hide(); },
        [&] {
            QEvent e(QEvent::WindowDeactivate);
            QCoreApplication::sendEvent(button, &e);
        },
        [&] {
            QEvent e(QEvent::UngrabMouse);
            QCoreApplication::sendEvent(button, &e);
        },
    };
    for (size_t i = 0; i < ends.size(); ++i) {
        // The first two ends leave the button disabled or hidden, so both are undone before the
        // next press. The codes are cleared after that, so each round starts from an empty list.
        button->setEnabled(true);
        button->show();
        codes.clear();
        QTest::mousePress(window.windowHandle(), Qt::LeftButton, {}, QPoint(40, 30));
        ends[i]();
        // The real release comes after the press has already ended and must not send a second up.
        QTest::mouseRelease(window.windowHandle(), Qt::LeftButton, {}, QPoint(40, 30));
        EXPECT_EQ(codes, (std::vector<int>{HOLDBTN_DOWN, HOLDBTN_UP})) << "end " << i;
        EXPECT_FALSE(button->IsHeld());
    }
}

TEST_F(HoldFixture, APopupTakingTheMouseEndsThePress) {
    QTest::mousePress(window.windowHandle(), Qt::LeftButton, {}, QPoint(40, 30));
    QMenu menu(&window);
    menu.addAction(QStringLiteral("Item"));
    menu.popup(window.mapToGlobal(QPoint(100, 50)));
    // Gives the popup time to open and take the mouse from the button.
    testsupport::Spin(50);
    EXPECT_EQ(codes, (std::vector<int>{HOLDBTN_DOWN, HOLDBTN_UP}));
    EXPECT_FALSE(button->IsHeld());
    menu.close();
    QTest::mouseRelease(window.windowHandle(), Qt::LeftButton, {}, QPoint(40, 30));
    // Still one pair: the late release finds no press to end.
    EXPECT_EQ(codes, (std::vector<int>{HOLDBTN_DOWN, HOLDBTN_UP}));
}

TEST_F(HoldFixture, DoubleClickGivesTwoPairs) {
    QTest::mouseDClick(window.windowHandle(), Qt::LeftButton, {}, QPoint(40, 30));
    // The second press of a double click arrives as a double-click event and not as a press, and
    // it has to send down as well.
    EXPECT_EQ(codes, (std::vector<int>{HOLDBTN_DOWN, HOLDBTN_UP, HOLDBTN_DOWN, HOLDBTN_UP}));
}

TEST(PictureStatic, NothingWithoutAPictureAndStretchedWithOne) {
    CPictureStatic field;
    field.resize(40, 40);
    QImage target(40, 40, QImage::Format_RGB32);
    target.fill(QColor(0x11, 0x22, 0x33));
    // With empty render flags Qt paints no widget background, so an unchanged target shows that
    // the field itself drew nothing.
    field.render(&target, QPoint(), QRegion(), QWidget::RenderFlags());
    EXPECT_EQ(Rgb(target, 20, 20), 0x112233u);
    QImage pic(2, 2, QImage::Format_RGB32);
    pic.setPixel(0, 0, 0xFFFF0000);
    pic.setPixel(1, 0, 0xFF00FF00);
    pic.setPixel(0, 1, 0xFF0000FF);
    pic.setPixel(1, 1, 0xFFFFFFFF);
    field.SetBitmap(pic);
    EXPECT_FALSE(field.GetBitmap().isNull());
    field.render(&target, QPoint(), QRegion(), QWidget::RenderFlags());
    // Stretched from 2 x 2 to 40 x 40, each source pixel fills a quarter of the field. The four
    // points lie 2 pixels from the corners, far from the seams where colours could mix.
    EXPECT_EQ(Rgb(target, 2, 2), 0xFF0000u);
    EXPECT_EQ(Rgb(target, 37, 2), 0x00FF00u);
    EXPECT_EQ(Rgb(target, 2, 37), 0x0000FFu);
    EXPECT_EQ(Rgb(target, 37, 37), 0xFFFFFFu);
    CLabelStatic label(QStringLiteral("12"), nullptr);
    EXPECT_EQ(label.text(), QStringLiteral("12"));
}

TEST(DialogToolBar, IdleUpdateEnablesAndChecksButtons) {
    QWidget dlg;
    dlg.resize(400, 200);
    auto* bar = new CDialogToolBar(&dlg);
    QImage strip(16 * 3, 16, QImage::Format_RGB32);
    strip.fill(Qt::blue);
    // The strip holds three 16-pixel pictures for the three nonzero ids. The 0 between them has no
    // picture of its own.
    ASSERT_TRUE(bar->SetButtons(strip, {57603, 0, 32773, 57635}));
    bar->SetButtonText(32773, QStringLiteral("Bold\nBold"));
    bar->SetCheckStyle(32773);
    bool bold = false;
    int saves = 0;
    bar->OnCommand(57603, [&] { ++saves; });
    bar->OnCommand(32773, [&] { bold = !bold; });
    // Runs at idle time and copies the variable into the button, so the variable holds the truth
    // and the check mark only follows it.
    bar->OnUpdate(32773, [&](CCmdUI& ui) { ui.SetCheck(bold ? 1 : 0); });
    QSignalSpy commands(bar, &CDialogToolBar::Command);
    // The idle update runs when the event loop has nothing left to do.
    auto idle = [] {
        // A local loop runs the pending events, falls idle and is stopped by the timer after 30
        // ms.
        QEventLoop loop;
        QTimer::singleShot(30, &loop, &QEventLoop::quit);
        loop.exec();
    };
    dlg.show();
    idle();
    // A command handler alone is enough to enable a button. This id has no update handler.
    EXPECT_TRUE(bar->Action(57603)->isEnabled());
    EXPECT_FALSE(bar->Action(57635)->isEnabled()); // no handler: disabled
    // The text has two parts around the line break, and the tip shows only one of them.
    EXPECT_EQ(bar->Action(32773)->toolTip(), QStringLiteral("Bold"));
    bar->Action(32773)->trigger();
    EXPECT_TRUE(bold);
    // Checked straight after the trigger, without an idle update in between.
    EXPECT_TRUE(bar->Action(32773)->isChecked());
    bold = false; // changed elsewhere: the next idle update follows
    idle();
    EXPECT_FALSE(bar->Action(32773)->isChecked());
    bar->Action(57603)->trigger();
    EXPECT_EQ(saves, 1);
    // One signal for each trigger, in order. The idle updates and the change of the check mark
    // send none.
    ASSERT_EQ(commands.count(), 2);
    EXPECT_EQ(commands.at(1).at(0).toInt(), 57603);
    // An id that is not on the bar gives a null pointer, so callers have to test for it before
    // use.
    EXPECT_EQ(bar->Action(12345), nullptr);
}
