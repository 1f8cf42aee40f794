// Picture files: the direct BMP reading gives the same pixels as Qt's reader, cut to
// the limit; other files and broken BMPs go to Qt's readers.
#include <QByteArray>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "platform/ui/PictureFile.h"

namespace {

// Red follows x, green follows y and blue both, so swapped channels, shifted rows or a wrong cut
// change the pixels. The mask wraps values into a byte: x = 7 gives 259, stored as 3.
QImage Pattern(int w, int h) {
    QImage img(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            img.setPixel(x, y, qRgb((x * 37) & 0xFF, (y * 53) & 0xFF, (x * y) & 0xFF));
    return img;
}

// Writes the low byte first, as BMP headers need: 54 becomes 36 00 00 00 in hex. The four bytes
// from at on must already lie inside b.
void Put32(QByteArray& b, int at, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        b[at + i] = char((v >> (8 * i)) & 0xFF);
}

// A BMP written by hand: 24 or 32 bits, rows top-down or bottom-up.
QByteArray HandBmp(const QImage& img, int bits, bool topDown) {
    const int w = img.width(), h = img.height();
    // BMP rows are padded to whole groups of 4 bytes. With w = 37 and 24 bits, 888 + 31 = 919,
    // divided by 32 is 28, times 4 is 112 bytes for 111 bytes of pixels.
    const int stride = ((w * bits + 31) / 32) * 4;
    // 54 bytes are the 14-byte file header and the 40-byte info header. The zero fill also serves
    // as row padding and as compression 0, meaning plain pixels.
    QByteArray b(54 + stride * h, '\0');
    b[0] = 'B';
    b[1] = 'M';
    Put32(b, 2, uint32_t(b.size()));
    Put32(b, 10, 54);
    Put32(b, 14, 40);
    Put32(b, 18, uint32_t(w));
    // A negative height is how a BMP says its rows run top-down; the cast keeps its two's
    // complement bits.
    Put32(b, 22, uint32_t(topDown ? -h : h));
    b[26] = 1;
    b[28] = char(bits);
    for (int y = 0; y < h; ++y) {
        // In a bottom-up file the picture's top row, y = 0, is stored last, at row h - 1.
        const int row = topDown ? y : h - 1 - y;
        for (int x = 0; x < w; ++x) {
            const QRgb c = img.pixel(x, y);
            char* p = b.data() + 54 + stride * row + x * (bits / 8);
            // Pixels are stored blue, green, red. With 32 bits the fourth byte stays 0.
            p[0] = char(qBlue(c));
            p[1] = char(qGreen(c));
            p[2] = char(qRed(c));
        }
    }
    return b;
}

// The readers may return different image formats, so both sides are converted to RGB32 before the
// comparison and only colours and size count.
bool SamePixels(const QImage& a, const QImage& b) {
    return a.size() == b.size() &&
           a.convertToFormat(QImage::Format_RGB32) == b.convertToFormat(QImage::Format_RGB32);
}

TEST(PictureFile, BmpReadDirectlyEqualsQtsReaderAndIsCutToTheLimit) {
    QTemporaryDir dir;
    const struct {
        const char* name;
        int w, h, bits;
        bool topDown;
    } cases[] = {
        {"bottom-up 24", 37, 21, 24, false}, // a width whose rows are padded
        {"top-down 24", 40, 16, 24, true},
        {"bottom-up 32", 19, 23, 32, false},
        {"top-down 32", 8, 5, 32, true},
    };
    for (const auto& c : cases) {
        const QImage img = Pattern(c.w, c.h);
        const QString path = dir.filePath(QString::fromLatin1(c.name) + ".bmp");
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(HandBmp(img, c.bits, c.topDown));
        // Closing flushes the bytes to disk; the loads below open the file again by its path.
        f.close();
        EXPECT_TRUE(SamePixels(ui::LoadPictureFile(path), img)) << c.name;
        EXPECT_TRUE(SamePixels(ui::LoadPictureFile(path), QImage(path))) << c.name;
        EXPECT_TRUE(SamePixels(ui::LoadPictureFile(path, QSize(7, 4)), img.copy(0, 0, 7, 4))) << c.name;
        // The limit cuts but does not enlarge: 500 x 3 on a 37 x 21 picture gives 37 x 3.
        EXPECT_TRUE(SamePixels(ui::LoadPictureFile(path, QSize(500, 3)), img.copy(0, 0, c.w, 3))) << c.name;
    }
    // As Qt itself writes them.
    const QImage img = Pattern(101, 33);
    const QString qtBmp = dir.filePath("qt.bmp");
    ASSERT_TRUE(img.save(qtBmp));
    EXPECT_TRUE(SamePixels(ui::LoadPictureFile(qtBmp, QSize(64, 20)), img.copy(0, 0, 64, 20)));
}

TEST(PictureFile, OtherFilesGoToQtAndBrokenOnesGiveNothing) {
    QTemporaryDir dir;
    const QImage img = Pattern(30, 20);
    const QString png = dir.filePath("p.png");
    ASSERT_TRUE(img.save(png));
    EXPECT_TRUE(SamePixels(ui::LoadPictureFile(png), img));
    EXPECT_TRUE(SamePixels(ui::LoadPictureFile(png, QSize(10, 10)), img.copy(0, 0, 10, 10)));

    // A BMP cut short: not read past its end, but left to Qt's reader.
    QByteArray bmp = HandBmp(img, 24, false);
    // Rows of 30 pixels take 92 bytes, so the file shrinks from 1894 to 1794 bytes. The header
    // still promises 20 rows, but the last stored row and the end of the one before it are gone.
    bmp.chop(100);
    const QString cut = dir.filePath("cut.bmp");
    QFile f(cut);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bmp);
    f.close();
    // Only the sizes are compared, so the test holds whether Qt returns a partial picture or none.
    EXPECT_EQ(ui::LoadPictureFile(cut).size(), QImage(cut).size());
    EXPECT_TRUE(ui::LoadPictureFile(dir.filePath("missing.bmp")).isNull());
    EXPECT_TRUE(ui::LoadPictureFile(QString()).isNull());
}

} // namespace
