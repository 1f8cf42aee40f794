#pragma once
// A rectangle of cells of one worksheet (the Excel wrappers over the workbook layer:
// see ExcelApplication.h). Rows and columns count from 1; SetItem's row and column are
// relative to the range's top-left cell, as a spreadsheet's Item is.
#include <QString>
#include <QVariant>
#include <memory>

namespace workbook {
class Sheet;
class Workbook;
} // namespace workbook

class CExcelRange {
public:
    // -4131: left alignment, the only one the exported cells take.
    enum : int { xlLeft = -4131 };

    CExcelRange() = default;
    CExcelRange(std::shared_ptr<workbook::Workbook> book, workbook::Sheet* sheet, int firstRow, int firstCol,
                int lastRow, int lastCol, bool rows = false);

    bool IsValid() const { return m_sheet != nullptr; }
    // The number of cells, or for the rows of a range (GetRows) the number of rows;
    // 0 for an invalid range, at most INT_MAX.
    int GetCount() const;
    // The written cells are always left-aligned; other values are refused (false).
    bool SetHorizontalAlignment(int alignment);
    bool SetItem(int row, int col, const QString& value);
    CExcelRange GetRows() const;
    // One cell: its text (a QString). Several: a list of rows, each a list of texts.
    QVariant GetValue2() const;

private:
    std::shared_ptr<workbook::Workbook> m_book; // keeps the sheet alive
    workbook::Sheet* m_sheet = nullptr;
    int m_firstRow = 0, m_firstCol = 0, m_lastRow = 0, m_lastCol = 0;
    bool m_rows = false;
};
