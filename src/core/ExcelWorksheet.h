#pragma once
// One worksheet of a workbook (see ExcelApplication.h).
#include <QString>
#include <memory>

#include "core/ExcelRange.h"

class CExcelWorksheet {
public:
    CExcelWorksheet() = default;
    CExcelWorksheet(std::shared_ptr<workbook::Workbook> book, workbook::Sheet* sheet);

    bool IsValid() const { return m_sheet != nullptr; }
    // Every cell of the sheet.
    CExcelRange GetCells() const;
    // The rectangle between two cell names ("A1", "J1"); invalid for a bad name.
    CExcelRange GetRange(const QString& cell1, const QString& cell2) const;
    // From A1 to the last row and column that hold a text (A1 alone for an empty sheet).
    CExcelRange GetUsedRange() const;

private:
    std::shared_ptr<workbook::Workbook> m_book;
    workbook::Sheet* m_sheet = nullptr;
};
