/*
 * Turns a rectangle of sheet positions into cell reads and writes. The corners are stored as
 * absolute, inclusive sheet positions, and a range without a sheet answers every call with 0,
 * false or an empty value.
 */
#include "core/ExcelRange.h"

#include <climits>

#include "platform/workbook/Sheet.h"
#include "platform/workbook/Workbook.h"

CExcelRange::CExcelRange(std::shared_ptr<workbook::Workbook> book, workbook::Sheet* sheet, int firstRow,
                         int firstCol, int lastRow, int lastCol, bool rows)
    : m_book(std::move(book)), m_sheet(sheet), m_firstRow(firstRow), m_firstCol(firstCol), m_lastRow(lastRow),
      m_lastCol(lastCol), m_rows(rows) {}

int CExcelRange::GetCount() const {
    if (!m_sheet)
        return 0;
    // Rows 2 to 5 and columns 1 to 3 give 4 when counting rows, else 4 * 3 = 12. The product is
    // formed in long long so that a whole sheet cannot overflow int.
    const long long rows = m_lastRow - m_firstRow + 1;
    const long long count = m_rows ? rows : rows * (m_lastCol - m_firstCol + 1);
    return count > INT_MAX ? INT_MAX : int(count);
}

bool CExcelRange::SetHorizontalAlignment(int alignment) {
    return m_sheet && alignment == xlLeft;
}

bool CExcelRange::SetItem(int row, int col, const QString& value) {
    if (!m_sheet || row < 1 || col < 1)
        return false;
    // In a range starting at row 2, item row 1 is sheet row 2. Only the sheet's limits bound the
    // result, not the range's last row or column.
    const long long r = (long long)m_firstRow + row - 1, c = (long long)m_firstCol + col - 1;
    if (r > workbook::kMaxRows || c > workbook::kMaxColumns)
        return false;
    return m_sheet->SetCell(int(r), int(c), value);
}

CExcelRange CExcelRange::GetRows() const {
    CExcelRange r = *this;
    r.m_rows = true;
    return r;
}

QVariant CExcelRange::GetValue2() const {
    if (!m_sheet)
        return QVariant();
    if (m_firstRow == m_lastRow && m_firstCol == m_lastCol)
        return m_sheet->Cell(m_firstRow, m_firstCol);
    QVariantList rows;
    for (int r = m_firstRow; r <= m_lastRow; ++r) {
        QVariantList row;
        for (int c = m_firstCol; c <= m_lastCol; ++c)
            row << m_sheet->Cell(r, c);
        rows << QVariant(row);
    }
    return rows;
}
