// The owner-drawn and gradient buttons and the palette image behind them.
#include <QDialog>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include "Pixels.h"
#include "controls/GradientButton.h"
#include "platform/ui/CrtRand.h"
#include "platform/ui/SysColor.h"
#include "support/TestSupport.h"

using controlstest::Grab;
using controlstest::Rgb;

// Checks the gradient buttons from the bottom up: first the palette image, then the shades that
// BuildShade computes into a normal and a hover image, then the live buttons. The shade tests
// compare palette entries and pixel indexes with formulas worked out in the test, seeding the
// random generator where noise matters. The button tests move the mouse over a real window and
// wait for the hover flag before they grab pixels, since the events arrive later.
TEST(DibImage, RowsPaddedAndCountedFromTheBottom) {
    CDibImage dib;
    ASSERT_TRUE(dib.Create(5, 3, 8));
    // Rows are padded to a multiple of four bytes: 5 pixels of 8 bits take 5 bytes and become 8.
    // Further down, 9 pixels of 1 bit need 2 bytes and become 4, and 3 pixels of 24 bits need 9
    // and become 12.
    EXPECT_EQ(dib.RowLength(), 8);
    EXPECT_EQ(dib.PaletteSize(), 256);
    dib.SetPixel(1, 0, 7); // top row
    dib.SetPixel(2, 2, 9); // bottom row
    // The rows are stored bottom first, so y = 0 of 3 rows is stored row 2 and its pixel x = 1 is
    // at byte 2 * 8 + 1 = 17.
    EXPECT_EQ(dib.GetBits()[2 * 8 + 1], 7);
    EXPECT_EQ(dib.GetBits()[0 * 8 + 2], 9);
    EXPECT_EQ(dib.GetPixelIndex(1, 0), 7);
    dib.SetPixel(-1, 0, 1); // outside: ignored
    dib.SetPixel(5, 0, 1);
    dib.SetPixel(0, 3, 1);
    dib.SetPaletteEntry(256, 1, 2, 3); // beyond the table: ignored
    dib.SetPaletteEntry(7, 10, 20, 30);
    EXPECT_EQ(dib.GetPaletteEntry(7), ui::RGB(10, 20, 30));
    const QImage img = dib.ToImage();
    // A palette entry has red in its low byte, while QImage has it in the high one: 10, 20, 30 is
    // read back as 0x0A141E.
    EXPECT_EQ(img.pixel(1, 0) & 0xFFFFFF, 0x0A141Eu);
    CDibImage one;
    ASSERT_TRUE(one.Create(9, 2, 1));
    EXPECT_EQ(one.RowLength(), 4);
    EXPECT_EQ(one.PaletteSize(), 2);
    CDibImage deep;
    ASSERT_TRUE(deep.Create(3, 1, 24));
    EXPECT_EQ(deep.RowLength(), 12);
    EXPECT_EQ(deep.PaletteSize(), 0);
    // Without a palette the value is the colour itself, with red in the high byte as in QImage,
    // unlike the palette entries.
    deep.SetPixel(0, 0, 0x112233);
    EXPECT_EQ(deep.ToImage().pixel(0, 0) & 0xFFFFFF, 0x112233u);
}

TEST(DibImage, EmptySizesGiveEmptyImages) {
    CDibImage dib;
    EXPECT_FALSE(dib.Create(0, 10, 8));
    EXPECT_TRUE(dib.IsEmpty());
    EXPECT_FALSE(dib.Create(10, 0, 8));
    EXPECT_FALSE(dib.Create(10, 10, 7));
    EXPECT_TRUE(dib.ToImage().isNull());
}

TEST(DibImage, BlendCountsAboveHundredAsHundred) {
    CDibImage dib;
    dib.Create(1, 1, 8);
    dib.SetPaletteEntry(0, 100, 100, 100);
    dib.SetPaletteEntry(1, 0, 0, 0);
    CDibImage copy;
    // Copied before the first blend, so that both blends start from the same palette.
    copy.CopyFrom(dib);
    dib.BlendPalette(ui::RGB(200, 0, 50), 150);
    EXPECT_EQ(dib.GetPaletteEntry(0), ui::RGB(200, 0, 50));
    copy.BlendPalette(ui::RGB(200, 0, 50), 50);
    // Halfway between the old and the new colour: (100 + 200) / 2 = 150, (100 + 0) / 2 = 50 and
    // (100 + 50) / 2 = 75.
    EXPECT_EQ(copy.GetPaletteEntry(0), ui::RGB(150, 50, 75));
    EXPECT_EQ(copy.GetPaletteEntry(1), ui::RGB(100, 0, 25));
}

TEST(GradientShade, TheColourTableFromShadowToFaceToHighlight) {
    CDibImage n, h;
    // Both percentages are 0, so no colour is blended in and the normal image keeps the bare
    // table.
    CGradientButton::BuildShade(n, h, 20, 10, 7, 0, 0, 0, 0);
    const ui::COLORREF S = ui::GetSysColor(ui::COLOR_BTNSHADOW), L = ui::GetSysColor(ui::COLOR_BTNHIGHLIGHT);
    EXPECT_EQ(n.GetPaletteEntry(0), S);
    // Entry 128 comes from the second rule: (F * 127 + L) / 128.
    EXPECT_EQ(n.GetPaletteEntry(128),
              ui::RGB((212 * 127 + 255) / 128, (208 * 127 + 255) / 128, (200 * 127 + 255) / 128));
    // The expected values around here are written for a face colour of 212, 208, 200, a shadow of
    // 128 and a highlight of 255 in each channel. Entry 128 comes to 212, 208, 200 and entry 64 to
    // 170, 168, 164. Other system colours need other numbers.
    EXPECT_EQ(n.GetPaletteEntry(255), L);
    EXPECT_EQ(n.GetPaletteEntry(64),
              ui::RGB((128 * 64 + 212 * 64) / 128, (128 * 64 + 208 * 64) / 128, (128 * 64 + 200 * 64) / 128));
}

TEST(GradientShade, PlainPicturesForTheFullPercentages) {
    // The document reader's buttons: highlight 100 makes the hover picture plain
    // highlight; the delegate page's 100 % of 0xEEE9EB makes the normal one plain.
    CDibImage n, h;
    CGradientButton::BuildShade(n, h, 60, 24, 7, 8, 100, 100, 0xEEE9EB);
    for (int i = 0; i < 256; ++i) {
        ASSERT_EQ(n.GetPaletteEntry(i), 0xEEE9EBu) << i;
        ASSERT_EQ(h.GetPaletteEntry(i), ui::GetSysColor(ui::COLOR_BTNHIGHLIGHT)) << i;
    }
    // The same colour in the other byte order: the COLORREF 0xEEE9EB has red 0xEB, which QImage
    // puts first.
    EXPECT_EQ(n.ToImage().pixel(30, 12) & 0xFFFFFF, 0xEBE9EEu);
}

TEST(GradientShade, DiagonalShadeWithoutNoise) {
    // Granularity 0: the noise is 0 unless the generator gives 32767.
    ui::SRand(1);
    // Goes through the first 800 random numbers, one for each pixel of the 40 x 20 image, to make
    // sure that the exceptional value is not among them.
    bool max = false;
    for (int i = 0; i < 40 * 20; ++i)
        max = max || ui::Rand() == 32767;
    ASSERT_FALSE(max);
    // Seeds again, so that BuildShade starts from the very sequence that was just checked.
    ui::SRand(1);
    CDibImage n, h;
    const int W = 40, H = 20;
    CGradientButton::BuildShade(n, h, W, H, 1, 0, 10, 50, 0xEEE9EB);
    // Each direction contributes up to half of the index range, 127. At x = 20, yb = 10 that is
    // 127 * 20 / 40 + 127 * 10 / 20 = 63 + 63 = 126. Each division truncates on its own, so the
    // terms must not be merged.
    const int a = 255 / 2;
    // yb counts from the bottom as the shade formula does, while GetPixelIndex counts from the
    // top, hence H - 1 - yb.
    for (int yb = 0; yb < H; ++yb)
        for (int x = 0; x < W; ++x)
            ASSERT_EQ(n.GetPixelIndex(x, H - 1 - yb), (a * (W - x) / W + a * yb / H) & 0xFF)
                << x << "," << yb;
    // Bottom left is the darkest corner of the shade, top right the lightest.
    EXPECT_EQ(n.GetPixelIndex(0, H - 1), 127);
    // In numbers 127 / 40 = 3 and 127 * 19 / 20 = 120, together 123.
    EXPECT_EQ(n.GetPixelIndex(W - 1, 0), 127 / W + 127 * (H - 1) / H);
}

TEST(GradientShade, HardBumpMiddleAndRoundedEdges) {
    ui::SRand(1);
    CDibImage n, h;
    const int W = 100, H = 30;
    CGradientButton::BuildShade(n, h, W, H, 7, 0, 100, 5, 0xFF0000);
    const int mid = H - 1 - 15; // row 15 from the bottom
    // With granularity 0 the middle of the button has the middle index, which the palette test
    // above shows to be close to the face colour.
    EXPECT_EQ(n.GetPixelIndex(50, mid), 128);
    EXPECT_EQ(n.GetPixelIndex(0, mid), 255);    // left edge: (255 - g) - 128 * x / d
    EXPECT_EQ(n.GetPixelIndex(99, mid), 8);     // right edge: g + 128 * (W - x) / d, d = 16
    EXPECT_LT(n.GetPixelIndex(50, H - 1), 128); // bottom row darker than the middle
    EXPECT_GT(n.GetPixelIndex(50, 0), 128);     // top row lighter
}

TEST(GradientShade, NoiseStaysWithinTheGranularity) {
    CDibImage flat, noisy, h;
    ui::SRand(1);
    CGradientButton::BuildShade(noisy, h, 30, 20, 1, 8, 100, 5, 0xFF0000);
    // Granularity 8 takes 8 from both ends of the range, leaving (255 - 16) / 2 = 119 for each
    // direction. The base is then raised by 8, so noise of up to 8 either way can't leave 0..255:
    // the base runs from 11 to 240 here.
    const int a = (255 - 16) / 2;
    for (int yb = 0; yb < 20; ++yb)
        for (int x = 0; x < 30; ++x) {
            const int base = a * (30 - x) / 30 + a * yb / 20 + 8;
            const int got = noisy.GetPixelIndex(x, 19 - yb);
            ASSERT_LE(std::abs(got - base), 8) << x << "," << yb;
        }
}

TEST(GradientShade, TinyAndEmptySizes) {
    CDibImage n, h;
    CGradientButton::BuildShade(n, h, 0, 0, 7, 0, 100, 5, 0xFF0000);
    EXPECT_TRUE(n.IsEmpty());
    EXPECT_TRUE(h.IsEmpty());
    // The same images are used again after the empty call, so BuildShade has to set them up anew
    // each time. The sizes from here on bring terms of the formulas down to zero, where a division
    // would fail if it were not guarded.
    CGradientButton::BuildShade(n, h, 5, 20, 7, 0, 100, 5, 0xFF0000); // edge width 0
    EXPECT_EQ(n.Width(), 5);
    EXPECT_FALSE(h.IsEmpty());
    CGradientButton::BuildShade(n, h, 40, 1, 7, 0, 100, 5, 0xFF0000); // A = 0
    EXPECT_EQ(n.Height(), 1);
    CGradientButton::BuildShade(n, h, 1, 1, 1, 0, 100, 5, 0xFF0000);
    EXPECT_EQ(n.Width(), 1);
}

namespace {
struct GradientFixture : ::testing::Test {
    QWidget window;
    CGradientButton* button = nullptr;
    void SetUp() override {
        window.resize(300, 120);
        button = new CGradientButton(QStringLiteral("Open"), &window);
        button->setGeometry(50, 40, 100, 30);
        // With both percentages at 100 each picture has a single colour, so one pixel is enough to
        // tell the normal picture from the hover one.
        button->SetShade(7, 8, 100, 100, 0xEEE9EB);
        button->SetFlatFocus(1, 1);
        button->SetColor(3, 0x000000, 1);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        // Parks the mouse outside the button, which covers x 50..149 and y 40..69, so that each
        // test starts without hover.
        QTest::mouseMove(window.windowHandle(), QPoint(280, 110));
    }
};
} // namespace

TEST_F(GradientFixture, SetColorRangeAndDefaults) {
    COwnerDrawButton plain;
    EXPECT_EQ(plain.m_bIsFlat, 1);
    EXPECT_EQ(plain.m_bDrawBorder, 1);
    EXPECT_EQ(plain.m_bDrawFlatFocus, 0);
    EXPECT_EQ(plain.GetColor(0), ui::GetSysColor(ui::COLOR_BTNFACE));
    EXPECT_EQ(plain.GetColor(1), ui::GetSysColor(ui::COLOR_BTNTEXT));
    // Valid indexes are 0 to 5. Index 6 gives the error value 3 and must leave the six colours as
    // they are, which the loop below checks.
    EXPECT_EQ(plain.SetColor(6, 0x123456, 1), 3);
    for (int i = 0; i < 6; ++i)
        EXPECT_NE(plain.GetColor(i), 0x123456u);
    EXPECT_EQ(plain.SetColor(5, 0x123456, 1), 0);
    EXPECT_EQ(plain.GetColor(5), 0x123456u);
}

TEST_F(GradientFixture, HoverShowsTheHoverPicture) {
    EXPECT_EQ(Rgb(Grab(button), 5, 3), 0xEBE9EEu); // plain dialog colour
    // The centre of the button in window coordinates: 50 + 50 and 40 + 15.
    QTest::mouseMove(window.windowHandle(), QPoint(100, 55));
    ASSERT_TRUE(testsupport::WaitUntil([&] { return button->m_bMouseOnButton == 1; }));
    EXPECT_EQ(Rgb(Grab(button), 5, 3), 0xFFFFFFu); // plain highlight
    QTest::mouseMove(window.windowHandle(), QPoint(280, 110));
    ASSERT_TRUE(testsupport::WaitUntil([&] { return button->m_bMouseOnButton == 0; }));
    EXPECT_EQ(Rgb(Grab(button), 5, 3), 0xEBE9EEu);
}

TEST_F(GradientFixture, DoubleClickGivesTwoClicks) {
    QSignalSpy clicks(button, &QAbstractButton::clicked);
    // The second press reaches the button as a double-click event and has to be treated like a
    // normal press, or a quick second click would be lost.
    QTest::mouseDClick(window.windowHandle(), Qt::LeftButton, {}, QPoint(100, 55));
    EXPECT_EQ(clicks.count(), 2);
    EXPECT_TRUE(button->hasFocus()); // a click takes the focus
}

TEST_F(GradientFixture, CheckBoxModeToggles) {
    button->SetCheckBoxMode(1);
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(50, 15));
    EXPECT_EQ(button->GetCheck(), 1);
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(50, 15));
    EXPECT_EQ(button->GetCheck(), 0);
    // Besides 0 and 1, the value 2 reads back as 1 and 5 as 0, so GetCheck gives only 0 or 1 for
    // these inputs.
    for (auto [in, out] : {std::pair{1, 1}, {2, 1}, {0, 0}, {5, 0}}) {
        button->SetCheck(in);
        EXPECT_EQ(button->GetCheck(), out) << in;
    }
}

TEST_F(GradientFixture, DisablingMovesTheFocusOnAndEndsHover) {
    // Gives the focus somewhere to go when the button is disabled. It starts at x = 160, clear of
    // the point where the mouse is moved.
    auto* next = new QLineEdit(&window);
    next->setGeometry(160, 40, 100, 24);
    next->show();
    button->setFocus();
    QTest::mouseMove(window.windowHandle(), QPoint(100, 55));
    // Hover has to be on before the button is disabled, otherwise the check that it ends would
    // prove nothing.
    ASSERT_TRUE(testsupport::WaitUntil([&] { return button->m_bMouseOnButton == 1; }));
    button->setEnabled(false);
    EXPECT_FALSE(button->hasFocus());
    EXPECT_EQ(button->m_bMouseOnButton, 0);
    // The caption is embossed: highlight and shadow colours, no normal text colour.
    const QImage img = Grab(button);
    // Text edges may be smoothed, so the test looks for one pixel of the exact shadow colour in
    // the caption area instead of fixing its position.
    bool shadow = false;
    for (int y = 5; y < 25 && !shadow; ++y)
        for (int x = 20; x < 80; ++x)
            if (Rgb(img, x, y) == 0x808080u) {
                shadow = true;
                break;
            }
    EXPECT_TRUE(shadow);
}

TEST(OwnerDrawButton, DefaultButtonOfItsDialog) {
    QDialog dlg;
    auto* edit = new QLineEdit(&dlg);
    auto* b = new COwnerDrawButton(QStringLiteral("OK"), &dlg);
    b->SetDefaultButton(1);
    EXPECT_EQ(b->m_bIsDefault, 1);
    EXPECT_TRUE(b->isDefault());
    QSignalSpy clicks(b, &QAbstractButton::clicked);
    dlg.show();
    edit->setFocus();
    // The key goes to the line edit, not the button, so the click can only come from the dialog's
    // handling of its default button.
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_EQ(clicks.count(), 1);
}

TEST(OwnerDrawButton, IconBesideTheCaptionOrCentred) {
    testsupport::ProgramDir dir;
    QWidget window;
    COwnerDrawButton b(QStringLiteral("Close"), &window);
    b.resize(100, 30);
    b.SetIcon(212);
    ASSERT_EQ(b.m_cxIcon, 16);
    QImage img = Grab(&b);
    // The icon's red disc sits 3 pixels from the left edge, vertically centred.
    EXPECT_GT(qRed(img.pixel(3 + 8, 7 + 2)), 150);
    EXPECT_LT(qGreen(img.pixel(3 + 8, 7 + 2)), 120);
    // Without a caption the icon is centred, so its left edge moves to (100 - 16) / 2 = 42.
    b.SetText(QString());
    img = Grab(&b);
    EXPECT_GT(qRed(img.pixel(42 + 8, 7 + 2)), 150);
    EXPECT_LT(qGreen(img.pixel(42 + 8, 7 + 2)), 120);
}

TEST_F(GradientFixture, ADisabledButtonDoesNotLightUp) {
    // A disabled button gets no mouse moves: the mouse over it shows the normal picture.
    button->setEnabled(false);
    QTest::mouseMove(window.windowHandle(), QPoint(100, 55));
    // No change is expected, so there is no condition to wait for; the events just get 50 ms to
    // arrive before the flag is read.
    testsupport::Spin(50);
    EXPECT_EQ(button->m_bMouseOnButton, 0);
    EXPECT_EQ(Rgb(Grab(button), 5, 3), 0xEBE9EEu);
    // Enabled again under the mouse: the next move lights it.
    button->setEnabled(true);
    // A slightly different point than before, so that the mouse really moves and the button
    // receives an event.
    QTest::mouseMove(window.windowHandle(), QPoint(102, 56));
    ASSERT_TRUE(testsupport::WaitUntil([&] { return button->m_bMouseOnButton == 1; }));
}
