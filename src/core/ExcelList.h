#pragma once
// The two procedures on the Excel wrappers that the exporting and importing pages share.
#include <QList>
#include <QString>
#include <QStringList>

class CExcelWorksheet;
class QWidget;

// The common export of a list: asks for a file name (owned by the owner's window), then
// writes a copy of the template System/test.xlsx whose sheet "Sheet1" holds the titles
// in row 1 and row r of the list in row r + 1, columns 1 to nColumns, every cell as its
// text, left-aligned. The file is an .xlsx: a name ending in ".xls" becomes ".xlsx" and
// one without that ending gets it; when that names another existing file, the operator
// is asked before it is replaced. The file is replaced whole or not at all. Messages:
// the template unreadable (or without "Sheet1") and a failed write, caption "ERROR";
// none on success. Returns true when the file was written.
bool ExportList(QWidget* owner, const QStringList& titles, const QList<QStringList>& rows, int nColumns);

// The path the export writes for a chosen name: ".xls" -> ".xlsx", no ending -> + ".xlsx".
QString ExportPathFor(const QString& chosen);

// Reads the cells of a row from firstCol to lastCol (cell names "A".."Z", "AA" ...)
// into texts (emptied first; an empty cell gives ""). Returns 1 when the range could be
// read, 0 otherwise.
int ReadRow(const CExcelWorksheet& sheet, int row, int firstCol, int lastCol, QStringList* texts);

// The fixed messages of the Excel procedures.
inline QString ExcelStartFailedText() {
    return QStringLiteral("Create Excel Service Failed!");
}
inline QString ExcelFormatText() {
    return QStringLiteral("Please Check the format of the Excel file!");
}
