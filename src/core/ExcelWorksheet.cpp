/*
 * Builds ranges over one sheet, handing each the shared workbook so that the sheet outlives this
 * object. Without a sheet the ranges are invalid.
 */
#include "core/ExcelWorksheet.h"

#include <algorithm>

#include "platform/workbook/Sheet.h"

CExcelWorksheet::CExcelWorksheet(std::shared_ptr<workbook::Workbook> book, workbook::Sheet* sheet)
    : m_book(std::move(book)), m_sheet(sheet) {}

CExcelRange CExcelWorksheet::GetCells() const {
    if (!m_sheet)
        return CExcelRange();
    return CExcelRange(m_book, m_sheet, 1, 1, workbook::kMaxRows, workbook::kMaxColumns);
}

CExcelRange CExcelWorksheet::GetRange(const QString& cell1, const QString& cell2) const {
    int r1 = 0, c1 = 0, r2 = 0, c2 = 0;
    if (!m_sheet || !workbook::ParseCellName(cell1, &r1, &c1) || !workbook::ParseCellName(cell2, &r2, &c2))
        return CExcelRange();
    // The corners may come in either order: "C5" and "A2" give rows 2 to 5, columns 1 to 3.
    return CExcelRange(m_book, m_sheet, std::min(r1, r2), std::min(c1, c2), std::max(r1, r2),
                       std::max(c1, c2));
}

CExcelRange CExcelWorksheet::GetUsedRange() const {
    if (!m_sheet)
        return CExcelRange();
    // max keeps the rectangle at least one cell large.
    return CExcelRange(m_book, m_sheet, 1, 1, std::max(1, m_sheet->LastRow()),
                       std::max(1, m_sheet->LastColumn()));
}
