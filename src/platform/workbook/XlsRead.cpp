/*
 * Copies one sheet of an .xls file into a Sheet through libfreexl. It opens the file, refuses
 * encrypted ones, finds the sheet by name, makes it active and then walks its cells, turning each
 * value into text. The target is cleared at the start and again when a cell fails, so anything but
 * Ok leaves it empty.
 */
#include <QFile>
#include <freexl.h>

#include "platform/workbook/Xls.h"
#include "platform/workbook/Xlsx.h"

namespace workbook {

namespace {

// Closes the freexl handle on every return path; a handle still null is left alone.
class XlsHandle {
public:
    ~XlsHandle() {
        if (m_h)
            freexl_close(m_h);
    }
    const void* m_h = nullptr;
};

} // namespace

XlsResult ReadXlsSheet(const QString& path, const QString& sheetName, Sheet* sheet, QString* error) {
    sheet->Clear();
    const QString bad = QStringLiteral("The file is no readable workbook.");
    XlsHandle h;
    if (freexl_open(QFile::encodeName(path).constData(), &h.m_h) != FREEXL_OK) {
        *error = bad;
        return XlsResult::Bad;
    }
    unsigned int info = 0;
    if (freexl_get_info(h.m_h, FREEXL_BIFF_PASSWORD, &info) != FREEXL_OK || info != FREEXL_BIFF_PLAIN) {
        *error = QStringLiteral("The workbook is protected by a password.");
        return XlsResult::Bad;
    }
    unsigned int count = 0;
    if (freexl_get_info(h.m_h, FREEXL_BIFF_SHEET_COUNT, &count) != FREEXL_OK) {
        *error = bad;
        return XlsResult::Bad;
    }
    int found = -1;
    // freexl takes the sheet index as an unsigned short, so indexes stop at 65535. The search ends
    // at the first match.
    for (unsigned int i = 0; i < count && i < 65536 && found < 0; ++i) {
        const char* name = nullptr;
        if (freexl_get_worksheet_name(h.m_h, static_cast<unsigned short>(i), &name) == FREEXL_OK && name &&
            QString::fromUtf8(name).compare(sheetName, Qt::CaseInsensitive) == 0)
            found = int(i);
    }
    if (found < 0) {
        *error = QStringLiteral("The workbook has no sheet \"") + sheetName + QStringLiteral("\".");
        return XlsResult::NoSheet;
    }
    unsigned int rows = 0;
    unsigned short cols = 0;
    // The dimensions and cell values refer to the active sheet, so selecting comes first.
    if (freexl_select_active_worksheet(h.m_h, static_cast<unsigned short>(found)) != FREEXL_OK ||
        freexl_worksheet_dimensions(h.m_h, &rows, &cols) != FREEXL_OK) {
        *error = bad;
        return XlsResult::Bad;
    }
    // One allowance of characters for the whole sheet, reduced by each text, so many moderately
    // long cells are limited as well as a single huge one.
    long long budget = kMaxTextChars;
    for (unsigned int r = 0; r < rows && r < unsigned(kMaxRows); ++r) {
        for (unsigned int c = 0; c < cols && c < unsigned(kMaxColumns); ++c) {
            FreeXL_CellValue v;
            if (freexl_get_cell_value(h.m_h, r, static_cast<unsigned short>(c), &v) != FREEXL_OK) {
                sheet->Clear();
                *error = bad;
                return XlsResult::Bad;
            }
            QString text;
            switch (v.type) {
            case FREEXL_CELL_INT:
                text = QString::number(v.value.int_value);
                break;
            case FREEXL_CELL_DOUBLE:
                text = GeneralNumberText(v.value.double_value);
                break;
            case FREEXL_CELL_TEXT:
            case FREEXL_CELL_SST_TEXT:
            case FREEXL_CELL_DATE:
            case FREEXL_CELL_DATETIME:
            case FREEXL_CELL_TIME:
                if (v.value.text_value)
                    text = QString::fromUtf8(v.value.text_value);
                break;
            // Other cell types leave the text empty and are skipped below, using none of the
            // allowance.
            default:
                break;
            }
            if (text.isEmpty())
                continue;
            budget -= text.size();
            // The count is tested before the insert, so exactly kMaxCells cells still pass. Going
            // over any limit rejects the whole sheet instead of returning part of it.
            if (budget < 0 || text.size() > kMaxCellChars || sheet->CellCount() >= kMaxCells) {
                sheet->Clear();
                *error = bad;
                return XlsResult::Bad;
            }
            // freexl counts from 0 and Sheet from 1: r 0, c 2 becomes C1. Going left to right,
            // each cell takes SetCell's quick append path.
            sheet->SetCell(int(r) + 1, int(c) + 1, text);
        }
    }
    return XlsResult::Ok;
}

} // namespace workbook
