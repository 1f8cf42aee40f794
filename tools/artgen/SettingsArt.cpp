// Pictures of the settings dialog: its background (190) and the three page indicators
// beside its page buttons (267 basic, 268 video, 269 seats; 25 x 25 on a transparent
// ground, so the background shows around them).
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QtMath>

#include "Art.h"
#include "Paint.h"

namespace {

// A gear of the given outer radius around a centre, drawn with the painter's brush.
void PaintGear(QPainter& p, QPointF centre, double radius, int teeth) {
    QPainterPath gear;
    const double inner = radius * 0.78;
    for (int i = 0; i < teeth * 2; ++i) {
        const double a0 = (i - 0.5) * M_PI / teeth;
        const double a1 = (i + 0.5) * M_PI / teeth;
        const double r = (i % 2 == 0) ? radius : inner;
        const QPointF from = centre + QPointF(qCos(a0) * r, qSin(a0) * r);
        const QPointF to = centre + QPointF(qCos(a1) * r, qSin(a1) * r);
        if (i == 0)
            gear.moveTo(from);
        else
            gear.lineTo(from);
        gear.lineTo(to);
    }
    gear.closeSubpath();
    gear.addEllipse(centre, radius * 0.36, radius * 0.36);
    gear.setFillRule(Qt::OddEvenFill);
    p.drawPath(gear);
}

QImage SettingsBackground() {
    QImage img(1024, 741, QImage::Format_RGB32);
    QPainter p(&img);
    art::PaintStage(p, img.rect(), QColor(0xe9, 0xee, 0xf6), QColor(0xc4, 0xd0, 0xe2));
    p.setRenderHint(QPainter::Antialiasing);
    // The band of the heading and the status line.
    art::PaintTitleBand(p, QRect(0, 0, 1024, 40));
    p.setPen(QColor(255, 255, 255, 60));
    p.drawLine(0, 40, 1024, 40);
    // The column of the page buttons.
    p.setPen(QColor(0x9a, 0xaa, 0xc4));
    p.setBrush(QColor(255, 255, 255, 120));
    p.drawRoundedRect(QRectF(10, 48, 194, 664), 8, 8);
    // A faint gear in the free part of the column.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x2a, 0x5a, 0xa8, 40));
    PaintGear(p, QPointF(95, 430), 62, 10);
    p.setBrush(QColor(0x2a, 0x5a, 0xa8, 28));
    PaintGear(p, QPointF(150, 490), 30, 8);
    // The frame behind the pages.
    p.setPen(QColor(0x9a, 0xaa, 0xc4));
    p.setBrush(QColor(255, 255, 255, 160));
    p.drawRoundedRect(QRectF(200, 36, 820, 682), 8, 8);
    return img;
}

// An arrow pointing at the page, in the red of the page button on screen.
QImage Indicator() {
    QImage img(25, 25, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient fill(0, 2, 0, 23);
    fill.setColorAt(0, QColor(0xf0, 0x3a, 0x2a));
    fill.setColorAt(1, QColor(0xb0, 0x01, 0x01));
    QPainterPath arrow;
    arrow.moveTo(4, 3);
    arrow.lineTo(22, 12.5);
    arrow.lineTo(4, 22);
    arrow.lineTo(9, 12.5);
    arrow.closeSubpath();
    p.setPen(QPen(QColor(0x7a, 0x00, 0x00), 1.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(fill);
    p.drawPath(arrow);
    return img;
}

} // namespace

ART_PICTURE("System/res/190.png") {
    return SettingsBackground();
}
ART_PICTURE("System/res/267.png") {
    return Indicator();
}
ART_PICTURE("System/res/268.png") {
    return Indicator();
}
ART_PICTURE("System/res/269.png") {
    return Indicator();
}
