#pragma once
// The cells of one worksheet as texts, rows and columns counted from 1. Only cells
// that hold a non-empty text are kept; every other cell reads as "".
//
//     workbook::Sheet s;
//     s.SetCell(1, 1, QStringLiteral("单元号"));
//     s.Cell(1, 1);       // "单元号"
//     s.LastRow();        // 1: the last row that holds a text
#include <QString>
#include <map>
#include <utility>
#include <vector>

namespace workbook {

// The bounds of a sheet (those of the .xlsx format).
constexpr int kMaxRows = 1048576;
constexpr int kMaxColumns = 16384;
// The longest text a cell holds.
constexpr int kMaxCellChars = 32767;

class Sheet {
public:
    using Row = std::vector<std::pair<int, QString>>; // (column, text), by column

    // "" outside the sheet and for empty cells.
    QString Cell(int row, int col) const;
    // Sets (or, with an empty text, clears) a cell; false outside the sheet's bounds.
    bool SetCell(int row, int col, const QString& text);
    void Clear();

    // The last row and column that hold a text (0 for an empty sheet).
    int LastRow() const { return m_rows.empty() ? 0 : m_rows.rbegin()->first; }
    int LastColumn() const;
    // Number of cells that hold a text.
    long long CellCount() const { return m_cells; }
    // The rows that hold texts, by row number.
    const std::map<int, Row>& Rows() const { return m_rows; }

private:
    std::map<int, Row> m_rows;
    long long m_cells = 0;
};

// "A" for column 1, "Z" for 26, "AA" for 27 ... "XFD" for 16384; "" outside.
QString ColumnName(int col);
// "B3" for row 3, column 2.
QString CellName(int row, int col);
// Parses a cell name ("B3", "$B$3", case ignored) into row and column; false when it is
// none or lies outside the sheet's bounds.
bool ParseCellName(const QString& name, int* row, int* col);

// A number as the General format of a spreadsheet writes it as text: at most 15
// significant digits, no trailing zeros, locale-free ("12", "12.5", "13800138000",
// "0.3", "1E+20", "-1.5E-07").
QString GeneralNumberText(double value);

} // namespace workbook
