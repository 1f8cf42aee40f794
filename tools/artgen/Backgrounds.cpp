// The login dialog's background.
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include "Art.h"
#include "Paint.h"

using art::PaintMicrophone;
using art::PaintStage;

ART_PICTURE("System/photo/LumarBmp.bmp") {
    QImage img(1024, 741, QImage::Format_RGB32);
    QPainter p(&img);
    PaintStage(p, img.rect(), QColor(0xe9, 0xee, 0xf6), QColor(0xb9, 0xc8, 0xdf));
    p.setRenderHint(QPainter::Antialiasing);
    // Top banner of the 654 x 435 dialog area.
    art::PaintTitleBand(p, QRect(0, 0, 654, 150));
    PaintMicrophone(p, QPointF(560, 140), 1.0, QColor(255, 255, 255, 120));
    p.setPen(QColor(255, 255, 255, 60));
    p.drawLine(0, 150, 654, 150);
    // The card behind the password field.
    p.setPen(QColor(0x9a, 0xaa, 0xc4));
    p.setBrush(QColor(255, 255, 255, 150));
    p.drawRoundedRect(QRectF(140, 168, 372, 196), 12, 12);
    return img;
}
