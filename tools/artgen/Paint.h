#pragma once
// Drawing pieces that several pictures share.
#include <QColor>
#include <QPainter>
#include <QPointF>
#include <QRect>

namespace art {

// A stage: a vertical gradient with soft light from the top and a fine faint grid.
void PaintStage(QPainter& p, const QRect& r, QColor top, QColor bottom);
// The dark blue title band across the top of a window picture.
void PaintTitleBand(QPainter& p, const QRect& r);

enum class Face { Normal, Hover, Pressed };
// A glossy disc button face of the given size, white outside the disc (a disc mask
// cuts it); the pressed face is darker with its light from below. The caller draws
// the glyph on it (shifted by (1, 2) when pressed).
void PaintGlossyDisc(QPainter& p, int size, QColor base, Face face);

// A stylised delegate unit: a desk console with a gooseneck microphone.
void PaintMicrophone(QPainter& p, QPointF base, double s, QColor c);

} // namespace art
