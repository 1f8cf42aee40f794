// Pictures of the hold-meeting dialogs:
//  - 197, the hold-meeting frame (1024 x 741): a dark column for the round buttons on
//    the left, a light sheet for the pages on the right (196, 22, 815 x 676);
//  - 223, the meeting selection (540 x 420): a title band over a light stage;
//  - 179, the start-up progress picture (420 x 150): delegate units coming to life
//    along a cable, above the progress bar.
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include "Art.h"
#include "Paint.h"

namespace {

const QColor kColumnTop(0x1b, 0x2d, 0x4b);
const QColor kColumnBottom(0x2c, 0x45, 0x6e);

// A delegate unit seen from the front: a desk console with a lit ring on its microphone.
void PaintUnit(QPainter& p, QPointF base, double s, bool lit) {
    art::PaintMicrophone(p, base, s, lit ? QColor(0x2a, 0x5a, 0xa8) : QColor(0x9a, 0xaa, 0xc4));
    if (lit) {
        p.save();
        p.setRenderHint(QPainter::Antialiasing);
        QRadialGradient glow(base + QPointF(64 * s, -102 * s), 16 * s);
        glow.setColorAt(0, QColor(0xff, 0x5a, 0x3c, 200));
        glow.setColorAt(1, QColor(0xff, 0x5a, 0x3c, 0));
        p.setPen(Qt::NoPen);
        p.setBrush(glow);
        p.drawEllipse(base + QPointF(64 * s, -102 * s), 16 * s, 16 * s);
        p.restore();
    }
}

} // namespace

ART_PICTURE("System/res/197.png") {
    QImage img(1024, 741, QImage::Format_RGB32);
    QPainter p(&img);
    art::PaintStage(p, img.rect(), QColor(0xe4, 0xea, 0xf3), QColor(0xc2, 0xcf, 0xe3));
    p.setRenderHint(QPainter::Antialiasing);
    // The button column.
    QLinearGradient column(0, 0, 0, 741);
    column.setColorAt(0, kColumnTop);
    column.setColorAt(1, kColumnBottom);
    p.setPen(Qt::NoPen);
    p.setBrush(column);
    p.drawRoundedRect(QRectF(8, 12, 174, 717), 14, 14);
    p.setPen(QPen(QColor(255, 255, 255, 40), 1));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(8.5, 12.5, 173, 716), 14, 14);
    for (int i = 0; i < 3; ++i)
        art::PaintMicrophone(p, QPointF(46 + i * 48, 700), 0.32, QColor(255, 255, 255, 34));
    // The sheet behind the pages, a little larger than the largest page.
    p.setPen(QColor(0x9a, 0xaa, 0xc4));
    p.setBrush(QColor(0xeb, 0xe9, 0xee));
    p.drawRoundedRect(QRectF(190.5, 16.5, 828, 692), 10, 10);
    return img;
}

ART_PICTURE("System/res/223.png") {
    QImage img(540, 420, QImage::Format_RGB32);
    QPainter p(&img);
    art::PaintStage(p, img.rect(), QColor(0xee, 0xf2, 0xf8), QColor(0xc9, 0xd5, 0xe6));
    p.setRenderHint(QPainter::Antialiasing);
    art::PaintTitleBand(p, QRect(0, 0, 540, 8));
    art::PaintMicrophone(p, QPointF(470, 408), 0.5, QColor(0x12, 0x2c, 0x5a, 40));
    art::PaintMicrophone(p, QPointF(70, 408), 0.5, QColor(0x12, 0x2c, 0x5a, 40));
    p.setPen(QColor(0x9a, 0xaa, 0xc4));
    p.setBrush(QColor(255, 255, 255, 120));
    p.drawRoundedRect(QRectF(20.5, 52.5, 499, 294), 8, 8);
    return img;
}

ART_PICTURE("System/res/179.png") {
    QImage img(420, 150, QImage::Format_RGB32);
    QPainter p(&img);
    art::PaintTitleBand(p, img.rect());
    p.setRenderHint(QPainter::Antialiasing);
    // The cable and the units on it; those on the left are already lit.
    p.setPen(QPen(QColor(255, 255, 255, 90), 2));
    p.drawLine(QPointF(20, 128), QPointF(400, 128));
    for (int i = 0; i < 6; ++i)
        PaintUnit(p, QPointF(45 + i * 66, 124), 0.55, i < 3);
    p.setPen(QColor(255, 255, 255, 60));
    p.drawLine(0, 149, 420, 149);
    return img;
}
