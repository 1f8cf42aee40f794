#include "screen/NameGridModel.h"

#include <algorithm>

void NameGridModel::SetTexts(const QString* texts, int n) {
    n = texts ? std::clamp(n, 0, kMaxCells) : 0;
    m_nCellCount = n;
    for (int i = 0; i < n; ++i)
        m_strCell[i] = texts[i];
}

void NameGridModel::SetColors(ui::COLORREF back, ui::COLORREF text) {
    m_clrBack = back;
    m_clrText = text;
}

// Ignoring counts below 1 keeps the divisions in CellPos away from zero.
void NameGridModel::SetGrid(int rows, int cols) {
    if (rows > 0)
        m_nRows = rows;
    if (cols > 0)
        m_nCols = cols;
}

ChartRect NameGridModel::GridRect(QSize size) {
    const int r = size.width();
    const int b = size.height();
    return {static_cast<int>(0.05 * r), static_cast<int>(0.05 * b), r, b};
}

QPoint NameGridModel::TitlePos(QSize size) const {
    const ChartRect g = GridRect(size);
    return QPoint((g.left + g.right) / 2 - ((int(m_strTitle.size()) / 2) * m_nFontSize) / 7, 10);
}

// With 3 columns, 9 rows and 800 by 600, cell 4 is in column 1 of row 2 and stands at (293, 156).
QPoint NameGridModel::CellPos(int i, QSize size) const {
    const ChartRect g = GridRect(size);
    const double cw = double(g.Width()) / m_nCols;
    const double rh = double(g.Height()) / m_nRows;
    return QPoint(static_cast<int>((i % m_nCols) * cw + g.left),
                  static_cast<int>((i / m_nCols + 1) * rh + g.top));
}

QRect NameGridModel::TitleCell(QSize size) const {
    const ChartRect g = GridRect(size);
    const int rowBottom = static_cast<int>(double(g.Height()) / m_nRows + g.top);
    return QRect(g.left, 10, g.Width(), std::max(0, rowBottom - 10));
}

QRect NameGridModel::CellRect(int i, QSize size) const {
    const int row = i / m_nCols + 1;
    if (i < 0 || row >= m_nRows)
        return QRect();
    const ChartRect g = GridRect(size);
    const double cw = double(g.Width()) / m_nCols;
    const double rh = double(g.Height()) / m_nRows;
    const QPoint corner = CellPos(i, size);
    const int col = i % m_nCols;
    // A gap of a sixteenth of a column keeps a long name from running into the next one
    // (or up to the window's edge).
    const int right = static_cast<int>((col + 1) * cw + g.left - cw / 16);
    const int bottom = row + 1 < m_nRows ? static_cast<int>((row + 1) * rh + g.top) : g.bottom;
    return QRect(corner, QPoint(right - 1, bottom - 1));
}
