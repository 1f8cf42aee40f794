#pragma once
// Reading one sheet of a legacy .xls workbook (BIFF8, or the older BIFF5, in a compound
// file) from the file's own records (internal to the workbook layer; Workbook is the
// interface).
#include <QByteArray>
#include <QString>

#include "platform/workbook/Sheet.h"

namespace workbook {

enum class XlsResult { Ok, NoSheet, Bad };

// The cells of the sheet of that name (ASCII case ignored) as texts, the same texts as
// the .xlsx reader gives: texts (BIFF8 in UTF-16, BIFF5 in the workbook's code page),
// numbers under their cell formats (NumberFormat.h), booleans ("TRUE", "FALSE"), errors
// ("#DIV/0!") and the stored results of formulas. An encrypted or unreadable file is
// Bad, and so is a sheet with a cell whose value cannot be read; *error then names the
// cell ("B3"). The file is read whole into memory (at most Workbook::kMaxFileBytes).
XlsResult ReadXlsSheet(const QString& path, const QString& sheetName, Sheet* sheet, QString* error);
// The same from the file's bytes.
XlsResult ReadXlsRecords(const QByteArray& file, const QString& sheetName, Sheet* sheet, QString* error);

} // namespace workbook
