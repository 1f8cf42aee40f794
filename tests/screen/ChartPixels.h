#pragma once
// Pixel look-ups for the chart and grid pictures.
#include <QColor>
#include <QImage>
#include <QRect>
#include <ostream>

#include "platform/ui/Color.h"
#include "platform/ui/GdiRect.h"

namespace chartpixels {

inline ui::COLORREF At(const QImage& image, int x, int y) {
    return ui::FromQColor(image.pixelColor(x, y));
}

// Number of pixels of exactly the colour inside the rectangle (clipped to the image).
inline int Count(const QImage& image, QRect r, ui::COLORREF colour) {
    r = r.intersected(image.rect());
    const QColor c = ui::ToQColor(colour);
    int n = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            if (image.pixelColor(x, y) == c)
                ++n;
    return n;
}

} // namespace chartpixels

namespace ui {
inline void PrintTo(const RECT& r, std::ostream* os) {
    *os << "(" << r.left << ", " << r.top << ", " << r.right << ", " << r.bottom << ")";
}
} // namespace ui
