// The background of the video and camera page (191): light panels behind the camera
// choice, the steering keys, the camera line and the presets, a dark frame around the
// capture window (245, 5, 550 x 428) and a camera drawn in the free corner. The page
// shows its top-left 810 x 672 pixels.
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include "Art.h"
#include "Paint.h"

namespace {

void PaintPanel(QPainter& p, const QRectF& r) {
    QLinearGradient fill(r.topLeft(), r.bottomLeft());
    fill.setColorAt(0, QColor(0xff, 0xff, 0xff, 235));
    fill.setColorAt(1, QColor(0xf1, 0xf4, 0xf9, 235));
    p.setPen(QPen(QColor(0xa9, 0xb7, 0xcd), 1));
    p.setBrush(fill);
    p.drawRoundedRect(r, 7, 7);
}

// A surveillance camera on a wall arm, drawn in outline.
void PaintCamera(QPainter& p, QPointF at, double s, QColor c) {
    p.save();
    p.setPen(QPen(c, 3 * s, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(QColor(c.red(), c.green(), c.blue(), 40));
    QPainterPath body;
    body.moveTo(at + QPointF(-60 * s, -22 * s));
    body.lineTo(at + QPointF(40 * s, -22 * s));
    body.lineTo(at + QPointF(62 * s, -34 * s));
    body.lineTo(at + QPointF(62 * s, 14 * s));
    body.lineTo(at + QPointF(40 * s, 2 * s));
    body.lineTo(at + QPointF(-60 * s, 2 * s));
    body.closeSubpath();
    p.drawPath(body);
    p.setBrush(Qt::NoBrush);
    // The arm to the wall.
    p.drawLine(at + QPointF(-20 * s, 2 * s), at + QPointF(-20 * s, 32 * s));
    p.drawLine(at + QPointF(-20 * s, 32 * s), at + QPointF(-78 * s, 32 * s));
    p.drawLine(at + QPointF(-78 * s, 14 * s), at + QPointF(-78 * s, 50 * s));
    // The recording light.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xd8, 0x30, 0x30, 160));
    p.drawEllipse(at + QPointF(-46 * s, -10 * s), 4 * s, 4 * s);
    p.restore();
}

QImage VideoPageBackground() {
    QImage img(1024, 741, QImage::Format_RGB32);
    QPainter p(&img);
    art::PaintStage(p, img.rect(), QColor(0xf3, 0xf6, 0xfb), QColor(0xd9, 0xe1, 0xee));
    p.setRenderHint(QPainter::Antialiasing);
    // Camera choice, steering, line and protocol.
    PaintPanel(p, QRectF(4.5, 2.5, 236, 118));
    PaintPanel(p, QRectF(4.5, 122.5, 236, 254));
    PaintPanel(p, QRectF(4.5, 380.5, 236, 68));
    // The frame of the capture window.
    p.setPen(QPen(QColor(0x33, 0x3d, 0x52), 2));
    p.setBrush(QColor(0x1e, 0x24, 0x30));
    p.drawRoundedRect(QRectF(241, 1, 558, 436), 5, 5);
    // Presets.
    PaintPanel(p, QRectF(245.5, 442.5, 554, 172));
    // The camera in the free corner.
    PaintCamera(p, QPointF(130, 540), 1.1, QColor(0x6a, 0x7d, 0x9c));
    return img;
}

} // namespace

ART_PICTURE("System/res/191.png") {
    return VideoPageBackground();
}
