// The hover button: its region, the masked composition, hover and pressed pictures,
// and the plain face when its pictures are missing.
#include <QPainter>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include "Pixels.h"
#include "controls/HoverButton.h"
#include "support/TestSupport.h"

using controlstest::Grab;
using controlstest::Rgb;

namespace {

// The image is filled at once because a QImage made from a size starts with undefined pixels.
// RGB32 has no alpha to blend, so the colours come back from pixel reads unchanged.
QImage Solid(QSize s, QColor c) {
    QImage img(s, QImage::Format_RGB32);
    img.fill(c);
    return img;
}

// Black disc on white, 60 x 60.
QImage DiscMask() {
    // Drawn without a pen and without antialiasing, so each pixel is pure black or pure white.
    // RegionFromBitmap counts whatever is not pure white as inside, so grey edge pixels would
    // widen the shape.
    QImage img = Solid(QSize(60, 60), Qt::white);
    QPainter p(&img);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::black);
    p.drawEllipse(QRect(0, 0, 60, 60));
    return img;
}

// A picture that is `inside` over the disc and white outside.
QImage DiscPicture(QColor inside) {
    QImage img = Solid(QSize(60, 60), Qt::white);
    QPainter p(&img);
    p.setPen(Qt::NoPen);
    p.setBrush(inside);
    // One pixel larger on each side than the disc of DiscMask, so the colour also lies under the
    // mask's edge and no white rim can show there.
    p.drawEllipse(QRect(-1, -1, 62, 62));
    return img;
}

// The button sits at (40, 30) in the window, so window point (70, 60) is its centre (30, 30), and
// (42, 32) is its corner point (2, 2), outside the disc. The background is as large as the window,
// and the three pictures differ in colour so that one pixel at the centre tells which of them was
// drawn.
struct HoverFixture : ::testing::Test {
    QWidget window;
    CHoverButton* button = nullptr;
    QImage background;
    void SetUp() override {
        window.resize(200, 150);
        background = Solid(QSize(200, 150), QColor(0x20, 0x40, 0x80));
        button = new CHoverButton(&window);
        button->setGeometry(40, 30, 60, 60);
        const QRect r = button->geometry();
        // QRect::right() and bottom() are the last pixels inside, so 1 is added to pass the edges
        // just past the button: 40, 30, 100, 90.
        button->SetBackground(background, r.left(), r.top(), r.right() + 1, r.bottom() + 1);
        button->SetRegionBitmap(DiscMask(), 1);
        button->SetMaskBitmap(DiscMask(), 1);
        // The order is hover, normal, pressed: green, red, blue.
        button->SetBitmaps(DiscPicture(QColor(0, 200, 0)), DiscPicture(QColor(200, 0, 0)),
                           DiscPicture(QColor(0, 0, 200)));
        button->SetText(QStringLiteral("Exit"));
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    }
};

} // namespace

TEST(HoverButtonRegion, RunsOfNonWhitePixels) {
    QImage img = Solid(QSize(10, 3), Qt::white);
    img.setPixel(2, 0, 0xFF000000);
    img.setPixel(3, 0, 0xFF101010);
    img.setPixel(7, 0, 0xFFFEFFFF); // not pure white: inside
    img.setPixel(0, 2, 0xFF000000);
    const QRegion r = CHoverButton::RegionFromBitmap(img);
    EXPECT_TRUE(r.contains(QPoint(2, 0)));
    EXPECT_TRUE(r.contains(QPoint(3, 0)));
    EXPECT_FALSE(r.contains(QPoint(4, 0)));
    EXPECT_TRUE(r.contains(QPoint(7, 0)));
    EXPECT_FALSE(r.contains(QPoint(5, 1)));
    EXPECT_TRUE(r.contains(QPoint(0, 2)));
    // A null image gives an empty region, not a full rectangle.
    EXPECT_TRUE(CHoverButton::RegionFromBitmap(QImage()).isEmpty());
}

TEST_F(HoverFixture, ClicksOnlyInsideTheShape) {
    QSignalSpy clicks(button, &QAbstractButton::clicked);
    // The corner of the button's rectangle lies outside the disc.
    QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {}, QPoint(42, 32));
    // (42, 32) less the button's position (40, 30) is (2, 2), a corner that the region leaves out.
    EXPECT_EQ(clicks.count(), 0);
    // Direct delivery to the button also honours the shape.
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(2, 2));
    EXPECT_EQ(clicks.count(), 0);
    QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {}, QPoint(70, 60));
    EXPECT_EQ(clicks.count(), 1);
}

TEST_F(HoverFixture, NormalPictureThroughTheMaskOnTheBackground) {
    EXPECT_EQ(button->m_bMasked, 1);
    EXPECT_EQ(button->m_bRegion, 1);
    EXPECT_EQ(button->m_bBackground, 1);
    const QImage img = Grab(button);
    EXPECT_EQ(Rgb(img, 30, 30), 0xC80000u);
    // DiscPicture is white at this corner, so white here would mean that the mask was ignored.
    EXPECT_EQ(Rgb(img, 1, 1), 0x204080u); // outside the mask: the background shows
}

TEST_F(HoverFixture, MaskWithoutBackgroundDrawsOverWhatIsThere) {
    CHoverButton b;
    b.resize(60, 60);
    b.SetMaskBitmap(DiscMask(), 1);
    b.SetBitmaps(DiscPicture(Qt::green), DiscPicture(QColor(200, 0, 0)), DiscPicture(Qt::blue));
    QImage target = Solid(QSize(60, 60), QColor(0x11, 0x22, 0x33));
    // Empty render flags keep Qt from painting the widget's own background first, so the target's
    // colour survives wherever the button draws nothing.
    b.render(&target, QPoint(), QRegion(), QWidget::RenderFlags());
    EXPECT_EQ(Rgb(target, 30, 30), 0xC80000u);
    EXPECT_EQ(Rgb(target, 1, 1), 0x112233u);
}

TEST_F(HoverFixture, HoverAndPressedPictures) {
    // The pointer starts off the button, so the next move is an entry into the shape.
    QTest::mouseMove(window.windowHandle(), QPoint(5, 5));
    QTest::mouseMove(window.windowHandle(), QPoint(70, 60));
    ASSERT_TRUE(testsupport::WaitUntil([&] { return button->IsHover(); }));
    EXPECT_EQ(Rgb(Grab(button), 30, 30), 0x00C800u);
    QTest::mousePress(window.windowHandle(), Qt::LeftButton, {}, QPoint(70, 60));
    EXPECT_EQ(Rgb(Grab(button), 30, 30), 0x0000C8u); // pressed over the hover picture
    // Released while still over the button, since a held mouse button keeps sending its moves to
    // the pressed widget.
    QTest::mouseRelease(window.windowHandle(), Qt::LeftButton, {}, QPoint(70, 60));
    QTest::mouseMove(window.windowHandle(), QPoint(190, 140));
    ASSERT_TRUE(testsupport::WaitUntil([&] { return !button->IsHover(); }));
    EXPECT_EQ(Rgb(Grab(button), 30, 30), 0xC80000u);
}

TEST(HoverButtonFallback, MissingPicturesPaintAPlainFaceWithTheCaption) {
    testsupport::ProgramDir dir;
    QWidget window;
    window.resize(200, 100);
    CHoverButton b(&window);
    b.setGeometry(10, 10, 120, 40);
    // This overload takes picture numbers and not images. None of the three can be found in the
    // program directory, so the paint has to fall back to the plain face.
    b.SetBitmaps(99991, 99992, 99993); // no such pictures
    b.SetText(QStringLiteral("Help"));
    const QImage img = Grab(&b);
    // Near the left edge at mid height, clear of the centred caption.
    EXPECT_EQ(Rgb(img, 5, 20), 0xD4D0C8u); // the button face
    int dark = 0;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 120; ++x)
            dark += qGray(img.pixel(x, y)) < 100;
    EXPECT_GT(dark, 10) << "the caption is drawn";
    EXPECT_EQ(b.accessibleName(), QStringLiteral("Help"));
}

TEST(HoverButtonPictures, ProgramPicturesLoadById) {
    testsupport::ProgramDir dir;
    CHoverButton b;
    b.resize(112, 112);
    b.SetRegionBitmap(198, 1);
    b.SetMaskBitmap(198, 1);
    b.SetBitmaps(239, 238, 240);
    // Read on the first paint, not before.
    EXPECT_TRUE(b.m_bmpNormal.isNull());
    // Grabbing paints the button, and that first paint reads the pictures. The region, too, is
    // only checked after it.
    b.grab();
    EXPECT_FALSE(b.m_bmpNormal.isNull());
    EXPECT_FALSE(b.m_bmpMask.isNull());
    EXPECT_FALSE(b.m_bmpHover.isNull());
    EXPECT_FALSE(b.m_bmpPressed.isNull());
    EXPECT_EQ(b.m_bmpNormal.size(), QSize(112, 112));
    EXPECT_FALSE(b.Region().isEmpty());
    EXPECT_FALSE(b.Region().contains(QPoint(0, 0)));
    // Half of 112 in both directions, the centre of the shape.
    EXPECT_TRUE(b.Region().contains(QPoint(56, 56)));
}

TEST_F(HoverFixture, ADisabledButtonShowsNoHoverPicture) {
    QTest::mouseMove(window.windowHandle(), QPoint(5, 5));
    button->setEnabled(false);
    QTest::mouseMove(window.windowHandle(), QPoint(70, 60));
    // That nothing happens cannot be waited for, so the events get a fixed time to arrive before
    // the check.
    testsupport::Spin(50);
    EXPECT_FALSE(button->IsHover());
    EXPECT_EQ(Rgb(Grab(button), 30, 30), 0xC80000u);
    // Enabled again under the mouse: the next move inside the shape shows the hover picture.
    button->setEnabled(true);
    // One pixel on from the last position, so that it counts as a move.
    QTest::mouseMove(window.windowHandle(), QPoint(71, 61));
    ASSERT_TRUE(testsupport::WaitUntil([&] { return button->IsHover(); }));
    EXPECT_EQ(Rgb(Grab(button), 30, 30), 0x00C800u);
}
