// The print preview's pictures: its toolbar strip, the pattern behind the sheet and its icon.
#include <QPainter>
#include <QPainterPath>

#include "Art.h"

namespace {

constexpr int kCellW = 16;
constexpr int kCellH = 15;
const QColor kInk(0x1F, 0x3A, 0x68);

// A small sheet of paper with a folded corner.
void Sheet(QPainter& p, QRectF r) {
    QPainterPath path;
    path.moveTo(r.left(), r.top());
    path.lineTo(r.right() - 3, r.top());
    path.lineTo(r.right(), r.top() + 3);
    path.lineTo(r.right(), r.bottom());
    path.lineTo(r.left(), r.bottom());
    path.closeSubpath();
    p.setPen(QPen(QColor(0x55, 0x5F, 0x70), 1));
    p.setBrush(Qt::white);
    p.drawPath(path);
}

void Triangle(QPainter& p, double x, double cy, double w, double h, bool left) {
    QPainterPath path;
    if (left) {
        path.moveTo(x + w, cy - h / 2);
        path.lineTo(x, cy);
        path.lineTo(x + w, cy + h / 2);
    } else {
        path.moveTo(x, cy - h / 2);
        path.lineTo(x + w, cy);
        path.lineTo(x, cy + h / 2);
    }
    path.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(kInk);
    p.drawPath(path);
}

void Cell(QPainter& p, int index) {
    p.save();
    p.translate(index * kCellW, 0);
    p.setRenderHint(QPainter::Antialiasing);
    const double cy = 7.5;
    switch (index) {
    case 0: // first page: a bar and a left arrow
        p.fillRect(QRectF(3, 3, 2, 9), kInk);
        Triangle(p, 5.5, cy, 7, 9, true);
        break;
    case 1: // previous page
        Triangle(p, 4.5, cy, 7, 9, true);
        break;
    case 2: // go to page: a sheet with an arrow into it
        Sheet(p, QRectF(5.5, 1.5, 9, 12));
        Triangle(p, 1, cy, 6, 7, false);
        break;
    case 3: // next page
        Triangle(p, 4.5, cy, 7, 9, false);
        break;
    case 4: // last page: a right arrow and a bar
        Triangle(p, 3.5, cy, 7, 9, false);
        p.fillRect(QRectF(11, 3, 2, 9), kInk);
        break;
    case 5: { // close: a red cross
        p.setPen(QPen(QColor(0xC0, 0x28, 0x28), 2.2, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(4, 3.5), QPointF(12, 11.5));
        p.drawLine(QPointF(12, 3.5), QPointF(4, 11.5));
        break;
    }
    case 6: { // print: a printer with a sheet
        Sheet(p, QRectF(4.5, 0.5, 7, 6));
        p.setPen(QPen(QColor(0x40, 0x48, 0x58), 1));
        p.setBrush(QColor(0x9A, 0xA4, 0xB4));
        p.drawRoundedRect(QRectF(1.5, 5.5, 13, 6), 1.5, 1.5);
        p.setBrush(Qt::white);
        p.drawRect(QRectF(4.5, 9.5, 7, 4));
        p.fillRect(QRectF(12, 7, 1.5, 1.5), QColor(0x30, 0xB0, 0x40));
        break;
    }
    default:
        break;
    }
    p.restore();
}

} // namespace

// Toolbar 256: first, previous, go to, next, last, close, print; 16 x 15 each.
ART_PICTURE("System/res/256.png") {
    QImage img(kCellW * 7, kCellH, QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    QPainter p(&img);
    for (int i = 0; i < 7; ++i)
        Cell(p, i);
    return img;
}

// Pattern 259: the 8 x 8 tile behind the sheet, a quiet dark blue-grey weave.
ART_PICTURE("System/res/259.png") {
    QImage img(8, 8, QImage::Format_RGB32);
    const QColor a(0x5A, 0x62, 0x72), b(0x66, 0x6E, 0x7E);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            img.setPixelColor(x, y, ((x + y) % 4 == 0 || (x - y + 8) % 4 == 0) ? b : a);
    return img;
}

// Icon 261: a magnifier over a printed sheet.
ART_PICTURE("System/res/261.png") {
    QImage img(32, 32, QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0x55, 0x5F, 0x70), 1.2));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(4.5, 2.5, 19, 25));
    p.setPen(QPen(QColor(0x9A, 0xA4, 0xB4), 1.4));
    for (int i = 0; i < 5; ++i)
        p.drawLine(QPointF(8, 8 + 4 * i), QPointF(20, 8 + 4 * i));
    p.setPen(QPen(kInk, 2.5));
    p.setBrush(QColor(0xCF, 0xE3, 0xFF, 0xA0));
    p.drawEllipse(QPointF(19, 18), 6.5, 6.5);
    p.setPen(QPen(kInk, 4, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(24, 23), QPointF(29, 28));
    return img;
}
