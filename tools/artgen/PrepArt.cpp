// The rich-text editor's toolbar picture (System/res/176.png; the preparation dialog's
// skin 190 is the module skin drawn with the settings pictures):
//  - 176: the editor's toolbar, a strip of eighteen 16 x 16 cells on a transparent
//    ground, one per button in toolbar order: save, cut, copy, paste, clear, undo,
//    print, about, bold, italic, underline, font colour, font, align left, centre,
//    align right, bullets, insert picture.
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <functional>

#include "Art.h"

namespace {

const QColor kInk(0x2b, 0x33, 0x40);
const QColor kBlue(0x1f, 0x5f, 0xbf);
const QColor kPaper(0xfb, 0xfc, 0xfe);

using Cell = std::function<void(QPainter&)>;

// Round caps and joins keep strokes of one or two pixels from ending in ragged corners at this
// small size.
QPen Ink(double width = 1.0, QColor c = kInk) {
    return QPen(c, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

// A sheet of paper with a folded corner.
void Sheet(QPainter& p, QRectF r) {
    // The corner is cut off by 3 pixels. The function leaves its own pen and brush set, so a cell
    // that draws on afterwards must choose its own again.
    QPainterPath s;
    s.moveTo(r.left(), r.top());
    s.lineTo(r.right() - 3, r.top());
    s.lineTo(r.right(), r.top() + 3);
    s.lineTo(r.right(), r.bottom());
    s.lineTo(r.left(), r.bottom());
    s.closeSubpath();
    p.setPen(Ink(1, QColor(0x6a, 0x74, 0x84)));
    p.setBrush(kPaper);
    p.drawPath(s);
}

// Lines of text in a cell; align 0 left, 1 centre, 2 right.
void TextLines(QPainter& p, int align) {
    const double widths[] = {12, 8, 12, 6, 10};
    p.setPen(Ink(1.4));
    for (int i = 0; i < 5; ++i) {
        const double w = widths[i];
        // Every line stays between x = 2 and x = 14. The second one, 8 wide, runs from 2 to 10
        // when left aligned, 4 to 12 when centred and 6 to 14 when right aligned.
        const double x = align == 0 ? 2 : align == 1 ? 8 - w / 2 : 14 - w;
        const double y = 2.5 + i * 2.8;
        p.drawLine(QPointF(x, y), QPointF(x + w, y));
    }
}

// A letter in a bold face, centred in the cell.
void Letter(QPainter& p, const QString& s, bool bold, bool italic, bool underline, QColor c = kInk) {
    QFont f(QStringLiteral("Liberation Serif"));
    f.setPixelSize(14);
    f.setBold(bold);
    f.setItalic(italic);
    p.setFont(f);
    p.setPen(c);
    // With an underline the box is 2 lower in height, which lifts the letter's centre from y = 7
    // to y = 6 and makes room for the line at 14.5. That line is drawn by hand to control its
    // place and width.
    p.drawText(QRectF(0, -1, 16, underline ? 14 : 16), Qt::AlignCenter, s);
    if (underline) {
        p.setPen(Ink(1.2));
        p.drawLine(QPointF(3.5, 14.5), QPointF(12.5, 14.5));
    }
}

// The position in this array is the position in the strip, so moving an entry changes which button
// shows it. Each function draws in a 16 x 16 box at the origin and may leave pen, brush and font
// changed, because the loop that calls it restores them.
const Cell kCells[] = {
    // Save: a diskette.
    [](QPainter& p) {
        p.setPen(Ink(1, QColor(0x16, 0x3a, 0x7a)));
        p.setBrush(kBlue);
        p.drawRoundedRect(QRectF(1.5, 1.5, 13, 13), 1.5, 1.5);
        // The label, the shutter and its slot are laid over the blue body in this order, without a
        // pen, so that the dark outline belongs to the body alone.
        p.setBrush(kPaper);
        p.setPen(Qt::NoPen);
        p.drawRect(QRectF(4, 2, 8, 5));
        p.setBrush(QColor(0xc8, 0xd2, 0xe0));
        p.drawRect(QRectF(4.5, 9.5, 7, 5));
        p.setBrush(kBlue.darker(140));
        p.drawRect(QRectF(9, 3, 2, 3));
    },
    // Cut: scissors.
    [](QPainter& p) {
        p.setPen(Ink(1.3));
        // The blades cross at about (8, 6.7), and each ends inside the ring of the opposite
        // handle, so the parts look joined.
        p.drawLine(QPointF(4, 1.5), QPointF(10.5, 10));
        p.drawLine(QPointF(12, 1.5), QPointF(5.5, 10));
        p.setPen(Ink(1.5, QColor(0xc0, 0x30, 0x30)));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QPointF(4.5, 12), 2.6, 2.6);
        p.drawEllipse(QPointF(11.5, 12), 2.6, 2.6);
    },
    // Copy: two sheets.
    [](QPainter& p) {
        // The back sheet goes first so that the front one covers its lower right part. Sheet sets
        // its own pen, hence the new one for the text lines.
        Sheet(p, QRectF(1.5, 1.5, 8, 10));
        Sheet(p, QRectF(6.5, 4.5, 8, 10));
        p.setPen(Ink(0.9, QColor(0x8a, 0x94, 0xa4)));
        for (int i = 0; i < 3; ++i)
            p.drawLine(QPointF(8.5, 8 + i * 2), QPointF(12.5, 8 + i * 2));
    },
    // Paste: a clipboard with a sheet.
    [](QPainter& p) {
        p.setPen(Ink(1, QColor(0x7a, 0x52, 0x18)));
        p.setBrush(QColor(0xc8, 0x8a, 0x3a));
        p.drawRoundedRect(QRectF(1.5, 2.5, 10, 12), 1.5, 1.5);
        p.setBrush(QColor(0x9a, 0xa4, 0xb4));
        p.setPen(Qt::NoPen);
        p.drawRoundedRect(QRectF(4, 1, 5, 3), 1, 1);
        // Drawn last, so the sheet lies over the lower right of the board.
        Sheet(p, QRectF(6.5, 6.5, 8, 8));
    },
    // Clear: an eraser.
    [](QPainter& p) {
        p.save();
        // Moving the origin to the middle of the cell first makes the eraser turn about its own
        // centre. Its two parts meet at x = 1.5, and the restore comes before the ground line so
        // that the line stays level.
        p.translate(8, 8);
        p.rotate(-35);
        p.setPen(Ink(1, QColor(0x8a, 0x2a, 0x4a)));
        p.setBrush(QColor(0xe8, 0x6a, 0x9a));
        p.drawRoundedRect(QRectF(-6.5, -3.5, 8, 7), 1, 1);
        p.setBrush(kPaper);
        p.drawRoundedRect(QRectF(1.5, -3.5, 5, 7), 1, 1);
        p.restore();
        p.setPen(Ink(1, QColor(0x8a, 0x94, 0xa4)));
        p.drawLine(QPointF(2, 14.5), QPointF(14, 14.5));
    },
    // Undo: an arrow bending back.
    [](QPainter& p) {
        p.setPen(Ink(1.8, kBlue));
        p.setBrush(Qt::NoBrush);
        QPainterPath a;
        // The shaft starts at (4, 6), inside the arrowhead that is filled later in the same blue,
        // so no seam shows between them.
        a.moveTo(4, 6);
        a.cubicTo(QPointF(10, 6), QPointF(14, 8), QPointF(12, 13.5));
        p.drawPath(a);
        QPainterPath head;
        head.moveTo(1, 6);
        head.lineTo(5.5, 2);
        head.lineTo(5.5, 10);
        head.closeSubpath();
        p.setPen(Qt::NoPen);
        p.setBrush(kBlue);
        p.drawPath(head);
    },
    // Print: a printer with a sheet.
    [](QPainter& p) {
        // The order makes the paper pass through the printer: the body covers the lower end of
        // this sheet, and the printed page is then drawn over the body.
        Sheet(p, QRectF(4.5, 1.5, 7, 6));
        p.setPen(Ink(1));
        p.setBrush(QColor(0x9a, 0xa4, 0xb4));
        p.drawRoundedRect(QRectF(1.5, 6.5, 13, 6), 1.5, 1.5);
        p.setBrush(kPaper);
        p.drawRect(QRectF(4.5, 10.5, 7, 4));
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0x2e, 0x9d, 0x5a));
        p.drawEllipse(QPointF(12.5, 8.5), 0.9, 0.9);
    },
    // About: a question mark in a disc.
    [](QPainter& p) {
        // The light centre lies up and left of the disc's middle at (8, 8), which makes the disc
        // look rounded.
        QRadialGradient g(QPointF(6, 5), 10);
        g.setColorAt(0, kBlue.lighter(150));
        g.setColorAt(1, kBlue);
        p.setPen(Ink(1, kBlue.darker(140)));
        p.setBrush(g);
        p.drawEllipse(QRectF(1.5, 1.5, 13, 13));
        QFont f(QStringLiteral("Liberation Sans"));
        f.setPixelSize(11);
        f.setBold(true);
        p.setFont(f);
        p.setPen(Qt::white);
        p.drawText(QRectF(0, 0, 16, 16), Qt::AlignCenter, QStringLiteral("?"));
    },
    [](QPainter& p) { Letter(p, QStringLiteral("B"), true, false, false); },
    [](QPainter& p) { Letter(p, QStringLiteral("I"), true, true, false); },
    [](QPainter& p) { Letter(p, QStringLiteral("U"), true, false, true); },
    // Font colour: an A over a colour bar.
    [](QPainter& p) {
        QFont f(QStringLiteral("Liberation Sans"));
        f.setPixelSize(12);
        f.setBold(true);
        p.setFont(f);
        p.setPen(kInk);
        // The letter's box ends at y = 12, where the colour bar begins, so the two stay apart.
        p.drawText(QRectF(0, -2, 16, 14), Qt::AlignCenter, QStringLiteral("A"));
        QLinearGradient bar(0, 0, 16, 0);
        bar.setColorAt(0, QColor(0xe0, 0x20, 0x20));
        bar.setColorAt(0.5, QColor(0xf0, 0xc0, 0x20));
        bar.setColorAt(1, QColor(0x20, 0x80, 0xe0));
        p.fillRect(QRectF(2, 12, 12, 3), bar);
    },
    // Font: a large and a small letter.
    [](QPainter& p) {
        QFont big(QStringLiteral("Liberation Serif"));
        big.setPixelSize(14);
        p.setFont(big);
        p.setPen(kInk);
        p.drawText(QRectF(0, 0, 10, 16), Qt::AlignCenter, QStringLiteral("A"));
        QFont small(QStringLiteral("Liberation Sans"));
        small.setPixelSize(9);
        p.setFont(small);
        p.setPen(kBlue);
        // The small letter's box starts at x = 8, 2 before the large one's ends, because both
        // would not fit side by side in 16 pixels.
        p.drawText(QRectF(8, 5, 8, 11), Qt::AlignCenter, QStringLiteral("a"));
    },
    [](QPainter& p) { TextLines(p, 0); },
    [](QPainter& p) { TextLines(p, 1); },
    [](QPainter& p) { TextLines(p, 2); },
    // Bullets: three dots with lines.
    [](QPainter& p) {
        for (int i = 0; i < 3; ++i) {
            // Each pass switches between no pen for the dot and a pen for its line; otherwise the
            // later dots would get an outline and grow.
            p.setPen(Qt::NoPen);
            p.setBrush(kBlue);
            p.drawEllipse(QPointF(3, 3.5 + i * 4.5), 1.6, 1.6);
            p.setPen(Ink(1.4));
            p.drawLine(QPointF(6.5, 3.5 + i * 4.5), QPointF(14, 3.5 + i * 4.5));
        }
    },
    // Insert picture: a framed landscape.
    [](QPainter& p) {
        p.setPen(Ink(1, QColor(0x6a, 0x74, 0x84)));
        p.setBrush(QColor(0xbf, 0xdc, 0xf5));
        p.drawRect(QRectF(1.5, 2.5, 13, 11));
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0xf0, 0xb8, 0x20));
        p.drawEllipse(QPointF(11, 5.5), 1.6, 1.6);
        QPainterPath hills;
        // The hills keep to x = 2 to 14 and end at y = 13, the inner edge of the frame's 1 wide
        // outline, so they do not paint over it.
        hills.moveTo(2, 13);
        hills.lineTo(6, 7.5);
        hills.lineTo(9, 11);
        hills.lineTo(11, 9);
        hills.lineTo(14, 13);
        hills.closeSubpath();
        p.setBrush(QColor(0x2e, 0x9d, 0x5a));
        p.drawPath(hills);
    },
};

// Counted from the array, so the strip's width and the loop follow the table. The check below
// stops the build when a cell is added or lost, but it cannot notice two that are swapped.
constexpr int kCellCount = int(sizeof(kCells) / sizeof(kCells[0]));
static_assert(kCellCount == 18, "one cell per toolbar button");

} // namespace

ART_PICTURE("System/res/176.png") {
    // 18 cells make a strip of 288 x 16. The format has an alpha channel, so the unpainted ground
    // stays transparent and no mask is needed.
    QImage img(16 * kCellCount, 16, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    // Set before the loop, so the save in each pass carries the smoothing into every cell.
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    for (int i = 0; i < kCellCount; ++i) {
        p.save();
        // Must come before the clip, which is given in the shifted coordinates: for i = 5 it
        // covers x = 80 to 95 of the strip. The clip keeps an overhanging letter or stroke out of
        // the neighbouring button.
        p.translate(16 * i, 0);
        p.setClipRect(0, 0, 16, 16);
        kCells[i](p);
        p.restore();
    }
    return img;
}
