/*
 * Converts a clipped part of a 24- or 32-bit bitmap into a top-down 32-bit image and paints it.
 * Draw and ToImage both test the format with CanDraw before CopyInto does the work; Draw keeps its
 * image for the next call, ToImage fills a new one. The bits must cover the whole picture, as no
 * length is passed to check against.
 */
#include "platform/codec/DibDraw.h"

#include <QPainter>
#include <algorithm>
#include <cstring>

namespace codec {
namespace {

bool CopyInto(QImage& image, const BitmapInfoHeader& h, const void* bits, int srcX, int srcY, int srcWidth,
              int srcHeight) {
    const int width = h.biWidth;
    const int rows = h.biHeight < 0 ? -h.biHeight : h.biHeight;
    const int x0 = std::clamp(srcX, 0, width), y0 = std::clamp(srcY, 0, rows);
    // The size is limited to what remains after the clamped origin: with a width of 320, srcX 300
    // and srcWidth 100 give x0 300 and w 20.
    const int w = std::clamp(srcWidth, 0, width - x0), hgt = std::clamp(srcHeight, 0, rows - y0);
    if (w == 0 || hgt == 0) {
        image = QImage();
        return true;
    }
    // Always 32-bit rows: painting them on a window's backing store is a plain copy.
    if (image.width() != w || image.height() != hgt || image.format() != QImage::Format_RGB32)
        image = QImage(w, hgt, QImage::Format_RGB32);
    const uint32_t stride = DibStride(width, h.biBitCount);
    const auto* src = static_cast<const uint8_t*>(bits);
    for (int y = 0; y < hgt; ++y) {
        // Bottom-up pictures store the last row first: with 240 rows and y0 10, output row 0 reads
        // stored row 229.
        const int row = h.biHeight > 0 ? rows - 1 - (y0 + y) : y0 + y;
        auto* out = reinterpret_cast<QRgb*>(image.scanLine(y));
        if (h.biBitCount == 32) {
            std::memcpy(out, src + size_t(row) * stride + size_t(x0) * 4, size_t(w) * 4);
            // The fourth byte of a 32-bit bitmap pixel need not be set, but Format_RGB32 expects
            // 0xFF there.
            for (int x = 0; x < w; ++x)
                out[x] |= 0xFF000000u;
            continue;
        }
        const uint8_t* p = src + size_t(row) * stride + size_t(x0) * 3;
        for (int x = 0; x < w; ++x, p += 3)
            out[x] = 0xFF000000u | uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0];
    }
    return true;
}

} // namespace

bool DibDraw::CanDraw(const BitmapInfoHeader& h) {
    // A positive width also keeps the clamp bounds in CopyInto in order.
    return h.biCompression == kBiRgb && (h.biBitCount == 24 || h.biBitCount == 32) && h.biWidth > 0 &&
           h.biHeight != 0;
}

QImage DibDraw::ToImage(const BitmapInfoHeader& format, const void* bits, int srcX, int srcY, int srcWidth,
                        int srcHeight) {
    QImage image;
    if (!bits || !CanDraw(format))
        return image;
    CopyInto(image, format, bits, srcX, srcY, srcWidth, srcHeight);
    return image;
}

bool DibDraw::Draw(QPainter& painter, int x, int y, int width, int height, const BitmapInfoHeader* format,
                   const void* bits, int srcX, int srcY, int srcWidth, int srcHeight) {
    if (!format || !bits || !CanDraw(*format))
        return false;
    CopyInto(m_image, *format, bits, srcX, srcY, srcWidth, srcHeight);
    // A source rectangle clipped to nothing counts as drawn, not as a format failure.
    if (m_image.isNull())
        return true;
    const int w = width < 0 ? m_image.width() : width;
    const int h = height < 0 ? m_image.height() : height;
    if (w == m_image.width() && h == m_image.height())
        painter.drawImage(QPoint(x, y), m_image);
    else
        painter.drawImage(QRect(x, y, w, h), m_image);
    return true;
}

} // namespace codec
