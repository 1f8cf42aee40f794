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

void PaintMicrophone(QPainter& p, QPointF base, double s, QColor c) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(c, 3 * s, Qt::SolidLine, Qt::RoundCap));
    QPainterPath neck;
    neck.moveTo(base + QPointF(0, -10 * s));
    neck.cubicTo(base + QPointF(0, -60 * s), base + QPointF(30 * s, -90 * s), base + QPointF(60 * s, -100 * s));
    p.setBrush(Qt::NoBrush);
    p.drawPath(neck);
    p.setBrush(c);
    p.drawEllipse(base + QPointF(64 * s, -102 * s), 7 * s, 7 * s);
    p.setPen(Qt::NoPen);
    p.drawRoundedRect(QRectF(base.x() - 40 * s, base.y() - 10 * s, 80 * s, 18 * s), 4 * s, 4 * s);
    p.restore();
}

} // namespace art
