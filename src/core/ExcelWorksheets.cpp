/*
 * Finds a sheet by name and passes it on with a share of its workbook.
 */
#include "core/ExcelWorksheets.h"

#include "platform/workbook/Workbook.h"

CExcelWorksheet CExcelWorksheets::GetItem(const QString& name) const {
    if (!m_book)
        return CExcelWorksheet();
    workbook::Sheet* sheet = m_book->Worksheet(name);
    return sheet ? CExcelWorksheet(m_book, sheet) : CExcelWorksheet();
}
