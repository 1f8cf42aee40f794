/*
 * Saves and releases one shared workbook. The error text is copied to m_strError so that LastError
 * still has it once Close has dropped the book.
 */
#include "core/ExcelWorkbook.h"

#include "platform/workbook/Workbook.h"

bool CExcelWorkbook::SaveCopyAs(const QString& path) {
    if (!m_book)
        return false;
    const bool ok = m_book->SaveAs(path);
    if (!ok)
        m_strError = m_book->Error();
    return ok;
}

void CExcelWorkbook::Close(int, int, int) {
    if (m_book)
        m_strError = m_book->Error();
    m_book.reset();
}

QString CExcelWorkbook::LastError() const {
    return m_book && !m_book->Error().isEmpty() ? m_book->Error() : m_strError;
}
