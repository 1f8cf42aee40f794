/*
 * Loads a picture and crops it from the top-left corner to an optional limit. LoadPictureFile maps
 * the file and first tries a reader for plain BMP data, which converts only the pixels that are
 * kept. If that yields nothing, Qt loads the file and the result is cropped afterwards.
 */
#include "platform/ui/PictureFile.h"

#include <QFile>
#include <algorithm>
#include <cstdint>
#include <cstring>

namespace ui {
namespace {

uint32_t U32(const uchar* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
uint16_t U16(const uchar* p) {
    return uint16_t(p[0] | p[1] << 8);
}

// An uncompressed 24- or 32-bit BMP with a BITMAPINFOHEADER (or a later header), or a
// null image when the file is anything else (the caller then asks Qt).
QImage ReadPlainBmp(const uchar* data, qint64 size, const QSize& limit) {
    // 54 bytes are the 14-byte file header plus the 40-byte info header, which covers every fixed
    // field read below.
    if (size < 54 || data[0] != 'B' || data[1] != 'M')
        return {};
    const uint32_t offset = U32(data + 10);
    const uint32_t headerSize = U32(data + 14);
    const int32_t width = int32_t(U32(data + 18));
    const int32_t height = int32_t(U32(data + 22));
    const uint16_t bits = U16(data + 28);
    const uint32_t compression = U32(data + 30);
    if (headerSize < 40 || U16(data + 26) != 1 || (bits != 24 && bits != 32) || compression != 0)
        return {};
    // The lower bound on height also keeps the negation below from overflowing.
    if (width <= 0 || height == 0 || width > 32768 || height > 32768 || height < -32768)
        return {};
    const bool topDown = height < 0;
    const int rows = topDown ? -height : height;
    // Rows are padded to four bytes: 5 pixels of 24 bits take 15 bytes and are stored in 16.
    const qint64 stride = ((qint64(width) * bits + 31) / 32) * 4;
    if (offset < 14 + headerSize || qint64(offset) + stride * rows > size)
        return {};
    int w = width, h = rows;
    if (limit.isValid() && !limit.isEmpty()) {
        w = std::min(w, limit.width());
        h = std::min(h, limit.height());
    }
    QImage img(w, h, QImage::Format_RGB32);
    if (img.isNull())
        return {};
    const int bytesPerPixel = bits / 8;
    for (int y = 0; y < h; ++y) {
        // Bottom-up files store the last row first: with 10 rows, y = 0 reads stored row 9.
        // Counting from rows, not h, keeps the top when cropping.
        const uchar* src = data + offset + stride * (topDown ? y : rows - 1 - y);
        auto* dst = reinterpret_cast<QRgb*>(img.scanLine(y));
        // Pixels are stored blue, green, red; a fourth byte is skipped and the result is opaque.
        for (int x = 0; x < w; ++x, src += bytesPerPixel)
            dst[x] = 0xFF000000u | uint32_t(src[2]) << 16 | uint32_t(src[1]) << 8 | src[0];
    }
    return img;
}

} // namespace

QImage LoadPictureFile(const QString& path, const QSize& limit) {
    if (path.isEmpty())
        return {};
    QFile file(path);
    if (file.open(QIODevice::ReadOnly)) {
        const qint64 size = file.size();
        if (uchar* data = size >= 54 ? file.map(0, size) : nullptr) {
            QImage img = ReadPlainBmp(data, size, limit);
            // The image holds its own copy of the pixels, so the mapping can go first.
            file.unmap(data);
            if (!img.isNull())
                return img;
        }
    }
    QImage img(path);
    if (!img.isNull() && limit.isValid() && !limit.isEmpty() &&
        (img.width() > limit.width() || img.height() > limit.height()))
        img = img.copy(0, 0, std::min(img.width(), limit.width()), std::min(img.height(), limit.height()));
    return img;
}

} // namespace ui
