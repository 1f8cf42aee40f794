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
    const int w = std::clamp(srcWidth, 0, width - x0), hgt = std::clamp(srcHeight, 0, rows - y0);
    if (w == 0 || hgt == 0) {
        image = QImage();
        return true;
    }
    const QImage::Format format = h.biBitCount == 24 ? QImage::Format_BGR888 : QImage::Format_RGB32;
    if (image.width() != w || image.height() != hgt || image.format() != format)
        image = QImage(w, hgt, format);
    const uint32_t stride = DibStride(width, h.biBitCount);
    const int bytesPerPixel = h.biBitCount / 8;
    const auto* src = static_cast<const uint8_t*>(bits);
    for (int y = 0; y < hgt; ++y) {
        const int row = h.biHeight > 0 ? rows - 1 - (y0 + y) : y0 + y;
        std::memcpy(image.scanLine(y), src + size_t(row) * stride + size_t(x0) * bytesPerPixel,
                    size_t(w) * bytesPerPixel);
    }
    return true;
}

} // namespace

bool DibDraw::CanDraw(const BitmapInfoHeader& h) {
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
