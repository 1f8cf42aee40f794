#pragma once
// What the name grid shows, without any painting: a title, up to 250 cell texts, the
// grid shape, the colours and the font size, and where each text stands for a given
// control size. Row 0 of the grid is the title's; cells fill rows 1 and on, row by row.
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <array>

#include "platform/ui/Color.h"
#include "screen/ResultChartModel.h"

class NameGridModel {
public:
    static constexpr int kMaxCells = 250;

    // Copies texts[0..n-1] into the first n cells (n clamped to 0..250; no texts for a
    // null pointer); later cells keep their texts but are not drawn.
    void SetTexts(const QString* texts, int n);
    void SetColors(ui::COLORREF back, ui::COLORREF text);
    // A row or column count of 0 or less is ignored (the grid keeps its old value).
    void SetGrid(int rows, int cols);
    void SetTitle(const QString& title) { m_strTitle = title; }
    void SetFontSize(int tenthsOfPoint) { m_nFontSize = tenthsOfPoint; }

    const QString& Title() const { return m_strTitle; }
    const QString& Cell(int i) const { return m_strCell.at(i); }
    int CellCount() const { return m_nCellCount; }
    int Rows() const { return m_nRows; }
    int Cols() const { return m_nCols; }
    ui::COLORREF BackColour() const { return m_clrBack; }
    ui::COLORREF TextColour() const { return m_clrText; }
    int FontSize() const { return m_nFontSize; }

    // The grid rectangle: margins of 5 % on the left and at the top only.
    static ChartRect GridRect(QSize size);
    // Top-left corner of the title's cell and of cell i's.
    QPoint TitlePos(QSize size) const;
    QPoint CellPos(int i, QSize size) const;
    // What each text is drawn inside: the title centred in row 0 across the grid (from
    // y = 10); cell i from its corner to the next column's and the next row's (the last
    // ones to the grid's edges). A cell in a row the grid does not have is empty: it
    // would stand below the control, and is not drawn.
    QRect TitleCell(QSize size) const;
    QRect CellRect(int i, QSize size) const;

private:
    QString m_strTitle;
    std::array<QString, kMaxCells> m_strCell;
    int m_nCellCount = 0;
    int m_nRows = 9;
    int m_nCols = 3;
    ui::COLORREF m_clrBack = 0xFF0000;
    ui::COLORREF m_clrText = 0xFFFFFF;
    int m_nFontSize = 0;
};
