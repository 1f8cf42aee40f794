#pragma once
// Rectangles as the window system gives them: left, top, right, bottom, with the
// right and bottom edges outside the rectangle. One place converts them to QRect.
#include <QRect>
#include <algorithm>

namespace ui {

struct RECT {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    bool IsEmpty() const { return right <= left || bottom <= top; }
    friend bool operator==(const RECT&, const RECT&) = default;
};

// (left, top, right, bottom) with exclusive right and bottom -> QRect of the same pixels.
inline QRect ToQRect(int left, int top, int right, int bottom) {
    return QRect(left, top, right - left, bottom - top);
}
inline QRect ToQRect(const RECT& r) {
    return ToQRect(r.left, r.top, r.right, r.bottom);
}
inline RECT ToRECT(const QRect& r) {
    return RECT{r.x(), r.y(), r.x() + r.width(), r.y() + r.height()};
}

// The overlap of two rectangles; false (and an empty result) when they share no pixel.
// Rectangles that only touch do not intersect.
inline bool IntersectRect(RECT* out, const RECT& a, const RECT& b) {
    RECT r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
           std::min(a.bottom, b.bottom)};
    if (r.IsEmpty() || a.IsEmpty() || b.IsEmpty())
        r = RECT{};
    if (out)
        *out = r;
    return !r.IsEmpty();
}

// The rectangle moved inwards by dx on the left and right and dy on the top and bottom
// (negative values grow it).
inline RECT DeflateRect(RECT r, int dx, int dy) {
    return RECT{r.left + dx, r.top + dy, r.right - dx, r.bottom - dy};
}

} // namespace ui
