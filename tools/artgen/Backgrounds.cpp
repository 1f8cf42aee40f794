// Window backgrounds: the main window and the login dialog.
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include "Art.h"

namespace {

// A deep blue stage with soft light from the top and a fine grid of faint lines.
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

// A stylised delegate unit: a desk console with a gooseneck microphone.
void PaintMicrophone(QPainter& p, QPointF base, double s, QColor c) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(c, 3 * s, Qt::SolidLine, Qt::RoundCap));
    QPainterPath neck;
    neck.moveTo(base + QPointF(0, -10 * s));
    neck.cubicTo(base + QPointF(0, -60 * s), base + QPointF(30 * s, -90 * s), base + QPointF(60 * s, -100 * s));
    p.drawPath(neck);
    p.setBrush(c);
    p.drawEllipse(base + QPointF(64 * s, -102 * s), 7 * s, 7 * s);
    p.setPen(Qt::NoPen);
    p.drawRoundedRect(QRectF(base.x() - 40 * s, base.y() - 10 * s, 80 * s, 18 * s), 4 * s, 4 * s);
    p.restore();
}

} // namespace

ART_PICTURE("System/photo/MainBmp.bmp") {
    QImage img(1024, 741, QImage::Format_RGB32);
    QPainter p(&img);
    PaintStage(p, img.rect(), QColor(0x12, 0x2c, 0x5a), QColor(0x07, 0x12, 0x26));
    p.setRenderHint(QPainter::Antialiasing);
    // Title band.
    QLinearGradient band(0, 0, 0, 120);
    band.setColorAt(0, QColor(255, 255, 255, 40));
    band.setColorAt(1, QColor(255, 255, 255, 0));
    p.fillRect(QRect(0, 0, 1024, 120), band);
    p.setPen(QColor(0x8f, 0xb8, 0xff));
    p.drawLine(40, 118, 984, 118);
    // A row of delegate units along the bottom.
    for (int i = 0; i < 9; ++i)
        PaintMicrophone(p, QPointF(90 + i * 105, 700), 0.9, QColor(255, 255, 255, 45));
    // Panel behind the module buttons.
    p.setPen(QColor(255, 255, 255, 40));
    p.setBrush(QColor(255, 255, 255, 18));
    p.drawRoundedRect(QRectF(60, 200, 904, 360), 18, 18);
    return img;
}

ART_PICTURE("System/photo/LumarBmp.bmp") {
    QImage img(1024, 741, QImage::Format_RGB32);
    QPainter p(&img);
    PaintStage(p, img.rect(), QColor(0xe9, 0xee, 0xf6), QColor(0xb9, 0xc8, 0xdf));
    p.setRenderHint(QPainter::Antialiasing);
    // Top banner of the 654 x 435 dialog area.
    QLinearGradient band(0, 0, 654, 0);
    band.setColorAt(0, QColor(0x12, 0x2c, 0x5a));
    band.setColorAt(1, QColor(0x2a, 0x5a, 0xa8));
    p.fillRect(QRect(0, 0, 654, 150), band);
    PaintMicrophone(p, QPointF(560, 140), 1.0, QColor(255, 255, 255, 120));
    p.setPen(QColor(255, 255, 255, 60));
    p.drawLine(0, 150, 654, 150);
    // The card behind the password field.
    p.setPen(QColor(0x9a, 0xaa, 0xc4));
    p.setBrush(QColor(255, 255, 255, 150));
    p.drawRoundedRect(QRectF(140, 168, 372, 196), 12, 12);
    return img;
}
