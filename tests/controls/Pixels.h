#pragma once
// Rendering a widget to an image for pixel checks.
#include <QImage>
#include <QWidget>

namespace controlstest {

inline QImage Grab(QWidget* w) {
    return w->grab().toImage().convertToFormat(QImage::Format_RGB32);
}
inline unsigned Rgb(const QImage& img, int x, int y) {
    return img.pixel(x, y) & 0xFFFFFF;
}
// COLORREF 0x00BBGGRR -> 0xRRGGBB as QImage gives it.
inline unsigned FromColorRef(unsigned c) {
    return ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
}

} // namespace controlstest
