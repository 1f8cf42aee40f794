#pragma once
// Reading one sheet of a legacy .xls workbook (BIFF in a compound file) through
// libfreexl (internal to the workbook layer; Workbook is the interface).
#include <QByteArray>
#include <QString>

#include "platform/workbook/Sheet.h"

namespace workbook {

enum class XlsResult { Ok, NoSheet, Bad };

// The cells of the sheet of that name (ASCII case ignored) as texts, the same texts as
// the .xlsx reader gives: texts as freexl gives them (from the file's own table of
// texts when freexl cannot read the file at all); numbers, booleans ("TRUE",
// "FALSE"), errors ("#DIV/0!") and the stored results of formulas from the sheet's own
// records (BIFF5 and BIFF8 in the compound file), numbers under their cell formats
// (NumberFormat.h). An encrypted or unreadable file is Bad, and so is a sheet with a
// cell whose value cannot be read; *error then names the cell ("B3").
XlsResult ReadXlsSheet(const QString& path, const QString& sheetName, Sheet* sheet, QString* error);
// The same from the file's bytes through its own records alone, as ReadXlsSheet reads a
// file that freexl cannot read: texts of BIFF8 files, and of the older BIFF5 only
// plain ASCII (any other text refuses the sheet naming its cell).
XlsResult ReadXlsRecords(const QByteArray& file, const QString& sheetName, Sheet* sheet, QString* error);

} // namespace workbook
