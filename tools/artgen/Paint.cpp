/*
 * Paints the backgrounds, title bands, disc faces and microphones that the picture files combine,
 * straight onto the caller's painter. Backgrounds cover what is beneath them, so they come first.
 * PaintStage leaves its faint grid pen set, so callers choose their own pen afterwards; the
 * microphone and disc functions restore the painter's state.
 */
#include "Paint.h"

#include <QLinearGradient>
#include <QPainterPath>
#include <QRadialGradient>

namespace art {

void PaintStage(QPainter& p, const QRect& r, QColor top, QColor bottom) {
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    g.setColorAt(0.0, top);
    g.setColorAt(1.0, bottom);
    p.fillRect(r, g);
    // The light's centre and the grid are measured from (0, 0), so r is expected to start there.
    // At 1024 x 741 the centre is (512, -111) and the light fades out near y = 606.
    QRadialGradient glow(QPointF(r.width() * 0.5, -r.height() * 0.15), r.width() * 0.7);
    glow.setColorAt(0.0, QColor(255, 255, 255, 70));
    glow.setColorAt(1.0, QColor(255, 255, 255, 0));
    p.fillRect(r, glow);
    p.setPen(QColor(255, 255, 255, 14));
    for (int x = 0; x < r.width(); x += 32)
        p.drawLine(x, 0, x, r.height());
    for (int y = 0; y < r.height(); y += 32)
        p.drawLine(0, y, r.width(), y);
}

// base is the middle of the foot, and s scales everything, pen width included. PaintUnit repeats
// the head's offset (64, -102) for its glow, so change both together.
void PaintMicrophone(QPainter& p, QPointF base, double s, QColor c) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(c, 3 * s, Qt::SolidLine, Qt::RoundCap));
    QPainterPath neck;
    neck.moveTo(base + QPointF(0, -10 * s));
    neck.cubicTo(base + QPointF(0, -60 * s), base + QPointF(30 * s, -90 * s),
                 base + QPointF(60 * s, -100 * s));
    p.setBrush(Qt::NoBrush);
    p.drawPath(neck);
    p.setBrush(c);
    p.drawEllipse(base + QPointF(64 * s, -102 * s), 7 * s, 7 * s);
    p.setPen(Qt::NoPen);
    p.drawRoundedRect(QRectF(base.x() - 40 * s, base.y() - 10 * s, 80 * s, 18 * s), 4 * s, 4 * s);
    p.restore();
}

void PaintTitleBand(QPainter& p, const QRect& r) {
    QLinearGradient band(r.topLeft(), r.topRight());
    band.setColorAt(0, QColor(0x12, 0x2c, 0x5a));
    band.setColorAt(1, QColor(0x2a, 0x5a, 0xa8));
    p.fillRect(r, band);
}

void PaintGlossyDisc(QPainter& p, int size, QColor base, Face face) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    QColor top = base.lighter(face == Face::Hover ? 165 : 135);
    QColor bottom = base.darker(face == Face::Pressed ? 170 : 120);
    if (face == Face::Pressed)
        std::swap(top, bottom);
    const QRectF disc(4, 4, size - 8, size - 8);
    QLinearGradient fill(disc.topLeft(), disc.bottomLeft());
    fill.setColorAt(0, top);
    fill.setColorAt(1, bottom);
    p.setPen(QPen(QColor(255, 255, 255, 200), 3));
    p.setBrush(fill);
    p.drawEllipse(disc);
    // Gloss on the upper half.
    QPainterPath gloss;
    gloss.addEllipse(QRectF(size * 0.16, size * 0.09, size * 0.68, size * 0.39));
    // The shine reaches zero at 0.48 of the size, exactly where the gloss ellipse ends (0.09 +
    // 0.39), so no lower edge shows.
    QLinearGradient shine(0, size * 0.09, 0, size * 0.48);
    shine.setColorAt(0, QColor(255, 255, 255, face == Face::Pressed ? 40 : 110));
    shine.setColorAt(1, QColor(255, 255, 255, 0));
    p.fillPath(gloss, shine);
    p.restore();
}

} // namespace art
