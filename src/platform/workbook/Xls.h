#pragma once
// Reading one sheet of a legacy .xls workbook (BIFF in a compound file) through
// libfreexl (internal to the workbook layer; Workbook is the interface).
#include <QString>

#include "platform/workbook/Sheet.h"

namespace workbook {

enum class XlsResult { Ok, NoSheet, Bad };

// The cells of the sheet of that name (ASCII case ignored) as texts: numbers as General
// text, dates and times as freexl gives them. An encrypted or unreadable file is Bad.
XlsResult ReadXlsSheet(const QString& path, const QString& sheetName, Sheet* sheet, QString* error);

} // namespace workbook
