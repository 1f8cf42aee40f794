#pragma once
// One text drawn inside a fixed cell of the audience screen, a chart or the name grid,
// measured with the font actually used: the line's top at the cell's top (the baseline
// one ascent of that font lower; a text made smaller for its width keeps the baseline of
// the larger size), left-aligned or centred on the cell by its measured width, made smaller
// where it is wider or taller than the cell (its width down to a floor of a third of the
// given size), then elided with "…". Texts that belong together (the labels of one chart,
// a column of a table) are given one size: the largest at which every one of them fits.
// What is drawn never leaves the cell.
//
// A recorder, when given, receives the box of every text drawn: the place and size
// of the drawn line as the painter's font measures it.
#include <QFont>
#include <QList>
#include <QRect>
#include <QString>

class QPainter;

struct DrawnText {
    QString text;  // as given
    QString shown; // as drawn (elided when it did not fit)
    QRect box;     // the drawn line: left at the first glyph's pen position, its advance wide,
                   // ascent + descent high
    QRect cell;    // the cell it had to stay inside
    int pixelSize = 0;
    QFont font;            // the font drawn (at pixelSize)
    int nominalPixels = 0; // the size it was given, before any shrinking
    int group = 0;         // texts of one group (not 0) share one size
};

using TextRecord = QList<DrawnText>;

struct TextFit {
    QFont font;
    QString shown; // empty when not even the ellipsis fits
    QSize size;    // advance width and line height of the shown text in the font
    int top = 0;   // from the room's top to the line's: a text made smaller for its width
                   // sits on the baseline it had at the size that fits the height
    int nominalPixels = 0;
};

namespace fittedtext {

// Smallest pixel size a text may be shrunk to for its width before it is elided.
int FloorPixels(int nominalPixels);
// The font (a smaller pixel size of the given one where needed) and the shown text that
// fit into width x height, measured for the painter's device: the largest size at which
// the whole text fits, or the floor, where it is elided. A cap (pixels, 0 for none) is
// the largest size tried; the floor and the baseline stay those of the given font, so
// texts of one size drawn in a row keep their line.
TextFit Fit(const QFont& font, const QString& text, QSize room, const QPaintDevice* device = nullptr,
            int capPixels = 0);
// The one size of a group of texts, each in its own room: the largest at which every one
// of them fits whole (the floor when one fits at none); 0 for a group with nothing to draw.
struct RoomedText {
    QString text;
    QSize room;
};
int GroupPixels(const QFont& font, const QList<RoomedText>& texts, const QPaintDevice* device = nullptr);
// Draws text into cell with the painter's pen; the font is the given one, made to fit.
// Returns the drawn box (empty when nothing was drawn) and appends it to record.
// A cap and a group as for Fit and the record.
QRect Draw(QPainter& p, const QFont& font, const QString& text, const QRect& cell, bool centred,
           TextRecord* record, int capPixels = 0, int group = 0);
// Draws an already fitted text with its box's top-left at topLeft.
QRect DrawAt(QPainter& p, const TextFit& fit, const QString& text, QPoint topLeft, const QRect& cell,
             TextRecord* record, int group = 0);

} // namespace fittedtext
