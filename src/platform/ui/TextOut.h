#pragma once
// Text placed as the window system places it: TextOut puts the top of the text cell
// at the given point (not the baseline); DrawText lays text out in a rectangle with
// the DT_ flags the dialogs use.
#include <QPainter>
#include <QString>

#include "platform/ui/GdiRect.h"

namespace ui {

enum : unsigned {
    DT_TOP = 0x0000,
    DT_LEFT = 0x0000,
    DT_CENTER = 0x0001,
    DT_RIGHT = 0x0002,
    DT_VCENTER = 0x0004,
    DT_BOTTOM = 0x0008,
    DT_WORDBREAK = 0x0010,
    DT_SINGLELINE = 0x0020,
    DT_NOCLIP = 0x0100,
    DT_CALCRECT = 0x0400,
    DT_NOPREFIX = 0x0800,
    DT_END_ELLIPSIS = 0x8000,
};

// Draws text with the painter's font and pen so that the top of its cell is at y.
void TextOutTopLeft(QPainter& p, int x, int y, const QString& text);
// Draws text in the rectangle (left, top, right, bottom; right and bottom exclusive) by
// the DT_ flags and returns the height of the text drawn. With DT_CALCRECT nothing is
// drawn and *rect becomes the rectangle the text needs (its right and bottom adjusted).
// Without DT_NOCLIP the text is clipped to the rectangle. '&' is shown as it stands.
int DrawText(QPainter& p, const QString& text, RECT* rect, unsigned flags);
// The same for a QRect.
int DrawText(QPainter& p, const QString& text, const QRect& rect, unsigned flags);

// Qt alignment and text flags for DT_ flags.
int QtTextFlags(unsigned dtFlags);

} // namespace ui
