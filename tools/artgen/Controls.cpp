// Pictures of the reusable controls, by resource id (System/res/<id>.png):
//  - the hold-meeting dialog's menu button 1078 (238 normal, 239 hover, 240 pressed):
//    a 112 x 112 disc in the style of the main window's module buttons, drawn for the
//    disc mask 198;
//  - the 16 x 16 icons of the gradient buttons (211, 212, 224-226, 249-253), on a
//    transparent ground.
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <functional>

#include "Art.h"
#include "Paint.h"

namespace {

// Draws the control pictures in code and registers them by path for artgen to write out. MenuDisc
// makes the three states of one round button, opaque on white, while Icon16 prepares a small
// transparent canvas and hands its painter to a drawing function. The arrow icons share Triangle
// or SentenceArrow, so the directions stay mirror images. Registration stores just the function,
// and drawing happens when the registry's entry is called.
constexpr int kDisc = 112; // the size of mask 198

using art::Face;

// A glossy disc with three white menu bars; white outside the disc.
QImage MenuDisc(Face face) {
    QImage img(kDisc, kDisc, QImage::Format_RGB32);
    // A new QImage has undefined pixels, and this format has no transparency, so the corners
    // around the disc need a colour of their own.
    img.fill(Qt::white);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    art::PaintGlossyDisc(p, kDisc, QColor(0x3d, 0x4a, 0x5c), face);
    // The disc is already painted, so the shift moves the bars alone.
    if (face == Face::Pressed)
        p.translate(1, 2);
    // The round caps add half the pen width at both ends, so the bars reach from 32.5 to 79.5.
    // Their heights 40, 56 and 72 centre them on 56, the middle of the disc.
    p.setPen(QPen(Qt::white, 7, Qt::SolidLine, Qt::RoundCap));
    for (int i = 0; i < 3; ++i)
        p.drawLine(QPointF(36, 40 + i * 16), QPointF(76, 40 + i * 16));
    return img;
}

// ---- Small icons (16 x 16, transparent) ---------------------------------------------

QImage Icon16(const std::function<void(QPainter&)>& draw) {
    QImage img(16, 16, QImage::Format_ARGB32_Premultiplied);
    // Without this the undefined pixels of the new image would show through around the icon.
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    draw(p);
    return img;
}

const QColor kIconBlue(0x1f, 0x5f, 0xbf);
const QColor kIconDark(0x30, 0x3a, 0x48);

// x is the left edge for both directions; the shape is 7 wide and runs from 3 to 13, centred on
// the icon's middle line at 8. Pen and brush are left changed for the caller.
void Triangle(QPainter& p, bool right, double x, const QColor& c) {
    QPainterPath t;
    if (right) {
        t.moveTo(x, 3);
        t.lineTo(x + 7, 8);
        t.lineTo(x, 13);
    } else {
        t.moveTo(x + 7, 3);
        t.lineTo(x, 8);
        t.lineTo(x + 7, 13);
    }
    t.closeSubpath();
    p.setPen(QPen(c.darker(130), 1, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(c);
    p.drawPath(t);
}

} // namespace

// The macro supplies the function head, so the braces are its body. The function name is built
// from the line number, so two pictures cannot share a line.
ART_PICTURE("System/res/238.png") {
    return MenuDisc(Face::Normal);
}
ART_PICTURE("System/res/239.png") {
    return MenuDisc(Face::Hover);
}
ART_PICTURE("System/res/240.png") {
    return MenuDisc(Face::Pressed);
}

// ---- Gradient button icons ----------------------------------------------------------

// 211: query the result (a bar chart under a magnifier).
ART_PICTURE("System/res/211.png") {
    return Icon16([](QPainter& p) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0x2e, 0x9d, 0x5a));
        // The three bars differ in top and height but share the base line at 15 (9 + 6, 6 + 9, 11
        // + 4).
        p.drawRect(QRectF(1, 9, 3, 6));
        p.setBrush(QColor(0xe0, 0x8a, 0x1a));
        p.drawRect(QRectF(5, 6, 3, 9));
        p.setBrush(kIconBlue);
        p.drawRect(QRectF(9, 11, 3, 4));
        p.setPen(QPen(kIconDark, 1.6));
        // Half transparent and painted after the bars, so the middle bar shows through the lens.
        p.setBrush(QColor(255, 255, 255, 150));
        p.drawEllipse(QPointF(10.5, 5), 3.6, 3.6);
        p.setPen(QPen(kIconDark, 2.2, Qt::SolidLine, Qt::RoundCap));
        // Starts about 3.5 from the lens centre on the diagonal, so the handle meets the rim of
        // radius 3.6.
        p.drawLine(QPointF(13, 7.5), QPointF(15, 9.5));
    });
}

// 212: close (a cross in a red disc).
ART_PICTURE("System/res/212.png") {
    return Icon16([](QPainter& p) {
        // The centre lies up and left of the disc's own centre (8, 8), which places the highlight
        // there.
        QRadialGradient g(QPointF(6, 5), 10);
        g.setColorAt(0, QColor(0xf0, 0x6a, 0x5a));
        g.setColorAt(1, QColor(0xb8, 0x22, 0x22));
        p.setPen(QPen(QColor(0x8a, 0x18, 0x18), 1));
        p.setBrush(g);
        p.drawEllipse(QRectF(1, 1, 14, 14));
        p.setPen(QPen(Qt::white, 2, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(5.5, 5.5), QPointF(10.5, 10.5));
        p.drawLine(QPointF(10.5, 5.5), QPointF(5.5, 10.5));
    });
}

// 224: open a document (a folder).
ART_PICTURE("System/res/224.png") {
    return Icon16([](QPainter& p) {
        p.setPen(QPen(QColor(0xa8, 0x7a, 0x12), 1));
        p.setBrush(QColor(0xf0, 0xc2, 0x4a));
        QPainterPath back;
        // Half coordinates let the 1 wide pen cover whole pixels, so straight edges stay sharp
        // despite antialiasing.
        back.moveTo(1.5, 3.5);
        back.lineTo(6, 3.5);
        back.lineTo(7.5, 5);
        back.lineTo(13.5, 5);
        back.lineTo(13.5, 13.5);
        back.lineTo(1.5, 13.5);
        back.closeSubpath();
        p.drawPath(back);
        p.setBrush(QColor(0xfa, 0xda, 0x7a));
        QPainterPath front;
        front.moveTo(1.5, 13.5);
        front.lineTo(4, 7.5);
        front.lineTo(15, 7.5);
        front.lineTo(13.5, 13.5);
        front.closeSubpath();
        // Must follow the back, whose lower part it covers.
        p.drawPath(front);
    });
}

// 225: previous sentence (an upward arrow); 226: next sentence (a downward arrow).
static QImage SentenceArrow(bool up) {
    return Icon16([up](QPainter& p) {
        QPainterPath a;
        a.moveTo(8, 1.5);
        a.lineTo(14.5, 8);
        a.lineTo(10.5, 8);
        a.lineTo(10.5, 14.5);
        a.lineTo(5.5, 14.5);
        a.lineTo(5.5, 8);
        a.lineTo(1.5, 8);
        a.closeSubpath();
        // Maps y to 16 - y: the tip moves from 1.5 to 14.5 and the shaft's end from 14.5 to 1.5,
        // so the arrow keeps its place in the icon.
        if (!up)
            a = QTransform(1, 0, 0, -1, 0, 16).map(a);
        QLinearGradient g(0, 0, 16, 0);
        g.setColorAt(0, QColor(0x4f, 0x97, 0xf0));
        g.setColorAt(1, QColor(0x1f, 0x5f, 0xbf));
        p.setPen(QPen(QColor(0x16, 0x46, 0x8e), 1, Qt::SolidLine, Qt::SquareCap, Qt::RoundJoin));
        p.setBrush(g);
        p.drawPath(a);
    });
}
ART_PICTURE("System/res/225.png") {
    return SentenceArrow(true);
}
ART_PICTURE("System/res/226.png") {
    return SentenceArrow(false);
}

// 249 next, 250 previous, 251 first, 252 last, 253 reload.
ART_PICTURE("System/res/249.png") {
    return Icon16([](QPainter& p) { Triangle(p, true, 5, kIconBlue); });
}
ART_PICTURE("System/res/250.png") {
    // Starts at 4 where the right-pointing one starts at 5: 5 to 12 mirrored in a width of 16 is 4
    // to 11.
    return Icon16([](QPainter& p) { Triangle(p, false, 4, kIconBlue); });
}
ART_PICTURE("System/res/251.png") {
    return Icon16([](QPainter& p) {
        p.setPen(Qt::NoPen);
        p.setBrush(kIconBlue.darker(130));
        p.drawRect(QRectF(3, 3, 2, 10));
        Triangle(p, false, 6, kIconBlue);
    });
}
ART_PICTURE("System/res/252.png") {
    return Icon16([](QPainter& p) {
        p.setPen(Qt::NoPen);
        p.setBrush(kIconBlue.darker(130));
        // Mirrors icon 251: its bar at 3 to 5 becomes 11 to 13, and its triangle at 6 to 13
        // becomes 3 to 10.
        p.drawRect(QRectF(11, 3, 2, 10));
        Triangle(p, true, 3, kIconBlue);
    });
}
ART_PICTURE("System/res/253.png") {
    return Icon16([](QPainter& p) {
        p.setPen(QPen(QColor(0x2e, 0x9d, 0x5a), 2, Qt::SolidLine, Qt::RoundCap));
        p.setBrush(Qt::NoBrush);
        // Qt counts angles in sixteenths of a degree, counter-clockwise from three o'clock. The
        // arc runs from 60 to 340 degrees and leaves a gap of 80 at the right; the head below sits
        // on its 60 degree end, near (10.75, 3.2).
        p.drawArc(QRectF(2.5, 2.5, 11, 11), 60 * 16, 280 * 16);
        QPainterPath head;
        head.moveTo(9, 0.5);
        head.lineTo(13.5, 3.2);
        head.lineTo(9.2, 6.2);
        head.closeSubpath();
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0x2e, 0x9d, 0x5a));
        p.drawPath(head);
    });
}
