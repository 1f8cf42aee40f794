#include "controls/CellText.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QTextLayout>
#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

struct Line {
    qreal width = 0;
    qreal ascent = 0;
    qreal height = 0;
};

Line Measure(const QString& text, const QFont& font) {
    QTextLayout layout(text.isEmpty() ? QStringLiteral(" ") : text, font);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    line.setLineWidth(1e6);
    layout.endLayout();
    Line l;
    l.width = text.isEmpty() ? 0 : line.naturalTextWidth();
    l.ascent = line.ascent();
    l.height = line.height();
    return l;
}

} // namespace

int CellFloorPixels(int fontHeight) {
    const int height = fontHeight == 0 ? 16 : std::abs(fontHeight);
    return std::max(1, int(std::lround(height * 2.0 / 3.0)));
}

CellText LayOutCellText(const QString& text, const QRect& cell, QChar align, const QFont& font, int margin,
                        int floorPixels) {
    CellText t;
    t.font = font;
    t.shown = text;
    const bool centred = align != u'0' && align != u'2';
    const int room = std::max(0, cell.width() - (centred ? 2 * margin : margin));
    const int start = font.pixelSize() > 0 ? font.pixelSize() : 12;
    const int floor = std::clamp(floorPixels, 1, start);
    t.font.setPixelSize(start);
    t.font = ShrinkFontUntil(t.font, double(floor) / start, [&](const QFont& f) {
        const Line l = Measure(text, f);
        return l.width <= room && l.height <= cell.height();
    });
    Line line = Measure(text, t.font);
    if (line.width > room) {
        t.shown = QFontMetricsF(t.font).elidedText(text, Qt::ElideRight, room);
        t.elided = t.shown != text;
        line = Measure(t.shown, t.font);
    }
    const int w = int(std::ceil(line.width));
    const int h = std::min(cell.height(), int(std::ceil(line.height)));
    const int x = align == u'0'   ? cell.left() + margin
                  : align == u'2' ? cell.left() + cell.width() - margin - w
                                  : cell.left() + (cell.width() - w) / 2;
    const int top = cell.top() + (cell.height() - h) / 2;
    t.box = QRect(std::max(cell.left(), x), top, std::min(w, cell.width()), h);
    t.baseline = top + int(std::lround(line.ascent + (h - line.height) / 2));
    return t;
}

QFont ShrinkFontUntil(const QFont& font, double floor, const std::function<bool(const QFont&)>& fits) {
    QFont f = font;
    if (fits(f))
        return f;
    const bool pixels = f.pixelSize() > 0;
    const double size = pixels ? f.pixelSize() : f.pointSizeF();
    const double step = pixels ? 1 : 0.5;
    for (double s = size - step; s >= size * floor - 1e-9; s -= step) {
        if (pixels)
            f.setPixelSize(int(s));
        else
            f.setPointSizeF(s);
        if (fits(f))
            break;
    }
    return f;
}

QFont FitFontToWidth(const QFont& font, const QString& text, int width, double floor) {
    if (text.isEmpty())
        return font;
    return ShrinkFontUntil(font, floor, [&](const QFont& f) { return Measure(text, f).width <= width; });
}

void DrawCellText(QPainter& p, const CellText& t) {
    if (t.shown.isEmpty())
        return;
    p.save();
    p.setFont(t.font);
    QTextLayout layout(t.shown, t.font);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    line.setLineWidth(1e6);
    layout.endLayout();
    line.draw(&p, QPointF(t.box.left(), t.baseline - line.ascent()));
    p.restore();
}
