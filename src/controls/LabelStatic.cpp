#include "controls/LabelStatic.h"

#include <QFontMetrics>
#include <QPainter>
#include <algorithm>

namespace {

// The font at a size in its own unit (pixels when it has a pixel size, else points).
QFont AtSize(const QFont& font, int size) {
    QFont f = font;
    if (font.pixelSize() > 0)
        f.setPixelSize(size);
    else
        f.setPointSize(size);
    return f;
}

int SizeOf(const QFont& font) {
    return font.pixelSize() > 0 ? font.pixelSize() : std::max(1, font.pointSize());
}

} // namespace

CLabelStatic::Fitted CLabelStatic::FitText(const QString& text, const QFont& font, int width) {
    if (QFontMetrics(font).horizontalAdvance(text) <= width)
        return {font, text};
    const int smallest = std::min(SizeOf(font), kMinPixelSize);
    for (int size = SizeOf(font) - 1; size >= smallest; --size) {
        const QFont f = AtSize(font, size);
        if (QFontMetrics(f).horizontalAdvance(text) <= width)
            return {f, text};
    }
    const QFont f = AtSize(font, smallest);
    return {f, QFontMetrics(f).elidedText(text, Qt::ElideRight, std::max(0, width))};
}

void CLabelStatic::paintEvent(QPaintEvent*) {
    const QRect cell = contentsRect();
    const Fitted fitted = FitText(text(), font(), cell.width());
    QPainter p(this);
    p.setFont(fitted.font);
    p.setPen(palette().color(foregroundRole()));
    p.drawText(cell, int(alignment()) | Qt::TextSingleLine, fitted.text);
}
