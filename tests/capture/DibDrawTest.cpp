// Drawing bitmaps: the source rectangle from the picture's top-left corner, both row
// orders, clipping, and formats that cannot be drawn.
#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>
#include <vector>

#include "platform/capture/SyntheticDriver.h"
#include "platform/codec/DibDraw.h"

using namespace codec;

// Draws generated or filled bitmaps through DibDraw::Draw onto a small RGB32 QImage and checks the
// resulting pixels. Each test ends the painter before it reads the target, because the pixels are
// settled only then. The refusal test looks at the return value alone.
TEST(DibDraw, DrawsTheTopLeftPartOfBothRowOrdersUnscaled) {
    for (const int bits : {24, 32}) {
        for (const int height : {480, -480}) {
            SCOPED_TRACE(testing::Message() << bits << " bits, height " << height);
            BitmapInfoHeader f;
            f.biWidth = 640;
            f.biHeight = height;
            f.biBitCount = uint16_t(bits);
            std::vector<uint8_t> picture(ImageSizeOf(f));
            capture::SyntheticDriver::Pattern(3, f, picture.data());
            // The same pattern top-down in 32 bits: a plain image to compare with.
            BitmapInfoHeader reference = f;
            reference.biBitCount = 32;
            reference.biHeight = -480;
            std::vector<uint8_t> ref(ImageSizeOf(reference));
            capture::SyntheticDriver::Pattern(3, reference, ref.data());
            // QImage wraps this buffer without copying it, so ref has to outlive whole. The stride
            // is 640 * 4 = 2560 bytes.
            const QImage whole(ref.data(), 640, 480, 640 * 4, QImage::Format_RGB32);

            QImage target(320, 240, QImage::Format_RGB32);
            target.fill(Qt::black);
            QPainter p(&target);
            DibDraw draw;
            ASSERT_TRUE(draw.Draw(p, 0, 0, -1, -1, &f, picture.data(), 0, 0, 320, 240));
            p.end();
            EXPECT_EQ(target, whole.copy(0, 0, 320, 240));
        }
    }
}

TEST(DibDraw, ASourceBeyondThePictureIsClippedAndTheRestLeftAlone) {
    const BitmapInfoHeader f = Rgb24Header(100, 50);
    std::vector<uint8_t> picture(ImageSizeOf(f), 0xFF);
    QImage target(320, 240, QImage::Format_RGB32);
    target.fill(Qt::black);
    QPainter p(&target);
    DibDraw draw;
    EXPECT_TRUE(draw.Draw(p, 0, 0, -1, -1, &f, picture.data(), 0, 0, 320, 240));
    p.end();
    // The picture covers x 0..99 and y 0..49, so (99, 49) is its last pixel, while (100, 10) and
    // (10, 50) lie one step outside and keep the black fill.
    EXPECT_EQ(target.pixel(99, 49), qRgb(255, 255, 255));
    EXPECT_EQ(target.pixel(100, 10), qRgb(0, 0, 0));
    EXPECT_EQ(target.pixel(10, 50), qRgb(0, 0, 0));
}

TEST(DibDraw, FormatsItCannotDrawAreRefused) {
    std::vector<uint8_t> bits(320 * 240 * 4);
    QImage target(10, 10, QImage::Format_RGB32);
    QPainter p(&target);
    DibDraw draw;
    BitmapInfoHeader f = Rgb24Header(320, 240);
    EXPECT_FALSE(draw.Draw(p, 0, 0, -1, -1, &f, nullptr, 0, 0, 320, 240));
    EXPECT_FALSE(draw.Draw(p, 0, 0, -1, -1, nullptr, bits.data(), 0, 0, 320, 240));
    f.biBitCount = 16;
    EXPECT_FALSE(draw.Draw(p, 0, 0, -1, -1, &f, bits.data(), 0, 0, 320, 240));
    // Starts from a fresh header, as the 16 bits set above would otherwise cause the refusal
    // instead of the compression.
    f = Rgb24Header(320, 240);
    f.biCompression = kFourCCMjpg;
    EXPECT_FALSE(draw.Draw(p, 0, 0, -1, -1, &f, bits.data(), 0, 0, 320, 240));
}
