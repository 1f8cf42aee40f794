// The background of the seat layout editor's toolbar (194): a light panel under the
// seat canvas, drawn 1024 x 741 like the other page skins; the toolbar shows its top
// left 810 x 106 pixels.
#include <QLinearGradient>
#include <QPainter>

#include "Art.h"

namespace {

QImage SeatToolBackground() {
    QImage img(1024, 741, QImage::Format_RGB32);
    img.fill(QColor(0xF0, 0xF0, 0xF0));
    QPainter p(&img);
    const QRect panel(0, 0, 810, 106);
    QLinearGradient g(panel.topLeft(), panel.bottomLeft());
    g.setColorAt(0.0, QColor(0xF7, 0xF9, 0xFC));
    g.setColorAt(1.0, QColor(0xDD, 0xE4, 0xEF));
    p.fillRect(panel, g);
    // A blue rule under the canvas and a fine light line below it.
    p.fillRect(QRect(0, 0, 810, 3), QColor(0x2a, 0x5a, 0xa8));
    p.fillRect(QRect(0, 3, 810, 1), QColor(255, 255, 255, 180));
    // The bottom edge of the panel.
    p.fillRect(QRect(0, 105, 810, 1), QColor(0x9a, 0xaa, 0xc4));
    // A faint seat pattern behind the buttons: rows of small squares.
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x2a, 0x5a, 0xa8, 16));
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 12; ++col)
            p.drawRoundedRect(QRectF(486 + col * 27, 10 + row * 24, 18, 16), 3, 3);
    return img;
}

} // namespace

ART_PICTURE("System/res/194.png") {
    return SeatToolBackground();
}
