#pragma once
// A single line of text in a fixed cell (list cells and headings): measured in the faces
// it is drawn with (a CJK text takes the CJK face's taller line), centred vertically by
// that line, aligned left, centre or right inside a margin; a text wider than the cell is
// drawn smaller, down to a floor, and one still too wide is elided with "…" (the whole
// text is then the cell's tooltip). The box of the laid-out text never leaves the cell.
#include <QFont>
#include <QRect>
#include <QString>
#include <functional>

class QPainter;

struct CellText {
    QString shown; // the text as drawn ("…" at the end when elided)
    QFont font;    // the font it is drawn in
    QRect box;     // the box of the drawn line: its advance by its line's height
    int baseline = 0;
    bool elided = false;
};

// align: '0' left, '1' centre, '2' right (anything else: centre). margin: pixels kept
// free at the aligned edge (and at both edges when centred). floorPixels: the smallest
// pixel size it is shrunk to (never more than the font's own).
CellText LayOutCellText(const QString& text, const QRect& cell, QChar align, const QFont& font, int margin,
                        int floorPixels);
// The floor of the texts of a list whose font was set to the given height (the cell
// height of the font, as the lists are set up; 0 for the default): two thirds of it,
// below which a text is no longer read at a glance.
int CellFloorPixels(int fontHeight);
void DrawCellText(QPainter& p, const CellText& t);

// The font a one-line caption is drawn in so that it is at most width pixels wide: the
// font itself, or smaller in steps down to floor (a share of its size); at the floor
// the caption may still be wider.
QFont FitFontToWidth(const QFont& font, const QString& text, int width, double floor = 0.75);

// The font itself when fits holds for it, else the first smaller one it holds for, in
// steps of the font's own unit (a pixel, or half a point) down to floor (a share of its
// size); when it holds for none, the smallest tried.
QFont ShrinkFontUntil(const QFont& font, double floor, const std::function<bool(const QFont&)>& fits);
