#pragma once
// Drawing pieces that several pictures share.
#include <QColor>
#include <QPainter>
#include <QPointF>
#include <QRect>

namespace art {

// A stage: a vertical gradient with soft light from the top and a fine faint grid.
void PaintStage(QPainter& p, const QRect& r, QColor top, QColor bottom);
// A stylised delegate unit: a desk console with a gooseneck microphone.
void PaintMicrophone(QPainter& p, QPointF base, double s, QColor c);

} // namespace art
