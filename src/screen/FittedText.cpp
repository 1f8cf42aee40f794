#include "screen/FittedText.h"

#include "controls/CellText.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <QPainter>
#include <algorithm>
#include <functional>

namespace fittedtext {

namespace {

constexpr int kMinPixels = 10;

int NominalPixels(const QFont& font) {
    return font.pixelSize() > 0 ? font.pixelSize() : std::max(1, QFontInfo(font).pixelSize());
}

QFont AtPixels(const QFont& font, int px) {
    QFont f = font;
    f.setPixelSize(std::max(1, px));
    return f;
}

QFontMetrics MetricsAt(const QFont& font, int px, const QPaintDevice* device) {
    const QFont f = AtPixels(font, px);
    return device ? QFontMetrics(f, device) : QFontMetrics(f);
}

} // namespace

int FloorPixels(int nominalPixels) {
    return std::min(nominalPixels, std::max(kMinPixels, nominalPixels / 3));
}

// The largest pixel size from px down to floorPx at which fits holds (floorPx when it
// holds at none), by the one loop that shrinks labels and captions.
int LargestFitting(const QFont& font, int px, int floorPx, const std::function<bool(const QFont&)>& fits) {
    if (px <= floorPx)
        return px;
    return ShrinkFontUntil(AtPixels(font, px), double(floorPx) / px, fits).pixelSize();
}

TextFit Fit(const QFont& font, const QString& text, QSize room, const QPaintDevice* device, int capPixels) {
    TextFit fit;
    if (text.isEmpty() || room.width() <= 0 || room.height() <= 0)
        return fit;
    const int nominal = NominalPixels(font);
    auto metrics = [device](const QFont& f) { return device ? QFontMetrics(f, device) : QFontMetrics(f); };

    // The height has no other remedy than a smaller size.
    int px = LargestFitting(font, nominal, 1,
                            [&](const QFont& f) { return metrics(f).height() <= room.height(); });
    if (MetricsAt(font, px, device).height() > room.height())
        return fit;

    const int baseline = MetricsAt(font, px, device).ascent();
    const int floorPx = std::min(px, FloorPixels(nominal));
    if (capPixels > 0)
        px = std::clamp(capPixels, floorPx, px);

    // The width: the largest size at which the whole text fits, down to the floor, then
    // elided.
    px = LargestFitting(font, px, floorPx,
                        [&](const QFont& f) { return metrics(f).horizontalAdvance(text) <= room.width(); });
    const QFontMetrics fm = MetricsAt(font, px, device);
    QString shown = text;
    if (fm.horizontalAdvance(shown) > room.width()) {
        // elidedText may give a text a pixel or so wider than asked for (or the bare
        // ellipsis in a room narrower than it): ask for less until it fits, or nothing.
        for (int asked = room.width(); asked > 0; --asked) {
            shown = fm.elidedText(text, Qt::ElideRight, asked);
            if (fm.horizontalAdvance(shown) <= room.width())
                break;
            shown.clear();
        }
    }
    if (shown.isEmpty())
        return fit;
    fit.font = AtPixels(font, px);
    fit.shown = shown;
    fit.size = QSize(fm.horizontalAdvance(shown), fm.height());
    // A text made smaller for its width keeps the baseline of its line, as its
    // neighbours in the row of the same size have it.
    fit.top = std::clamp(baseline - fm.ascent(), 0, std::max(0, room.height() - fm.height()));
    fit.nominalPixels = nominal;
    return fit;
}

int GroupPixels(const QFont& font, const QList<RoomedText>& texts, const QPaintDevice* device) {
    // Where one text fits at no size above the floor, the group stands at the floor (that
    // text elided there); a text too tall for its room at any size is left out.
    int px = 0;
    int floorPx = 0;
    QList<RoomedText> drawn;
    for (const RoomedText& t : texts) {
        const TextFit fit = Fit(font, t.text, t.room, device);
        if (fit.shown.isEmpty())
            continue;
        drawn.append(t);
        px = std::max(px, fit.font.pixelSize());
        floorPx = std::max(floorPx, std::min(fit.font.pixelSize(), FloorPixels(fit.nominalPixels)));
    }
    if (drawn.isEmpty())
        return 0;
    return LargestFitting(font, px, std::min(px, floorPx), [&](const QFont& f) {
        const QFontMetrics fm = device ? QFontMetrics(f, device) : QFontMetrics(f);
        for (const RoomedText& t : drawn)
            if (fm.horizontalAdvance(t.text) > t.room.width() || fm.height() > t.room.height())
                return false;
        return true;
    });
}

QRect DrawAt(QPainter& p, const TextFit& fit, const QString& text, QPoint topLeft, const QRect& cell,
             TextRecord* record, int group) {
    if (fit.shown.isEmpty())
        return QRect();
    p.setFont(fit.font);
    const QFontMetrics fm(fit.font, p.device());
    p.drawText(QPoint(topLeft.x(), topLeft.y() + fm.ascent()), fit.shown);
    const QRect box(topLeft, fit.size);
    if (record)
        record->append(
            {text, fit.shown, box, cell, fit.font.pixelSize(), fit.font, fit.nominalPixels, group});
    return box;
}

QRect Draw(QPainter& p, const QFont& font, const QString& text, const QRect& cell, bool centred,
           TextRecord* record, int capPixels, int group) {
    const TextFit fit = Fit(font, text, cell.size(), p.device(), capPixels);
    if (fit.shown.isEmpty())
        return QRect();
    const int x = centred ? cell.left() + (cell.width() - fit.size.width()) / 2 : cell.left();
    return DrawAt(p, fit, text, QPoint(x, cell.top() + fit.top), cell, record, group);
}

} // namespace fittedtext
