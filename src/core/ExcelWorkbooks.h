#pragma once
// The workbooks of the application (see ExcelApplication.h).
#include <QString>

#include "core/ExcelWorkbook.h"

class CExcelWorkbooks {
public:
    // A new workbook based on the file (a template to export into, or a workbook to
    // import): .xlsx or .xls by the file's first bytes. Invalid when the file cannot be
    // read; its LastError then says why.
    CExcelWorkbook Add(const QString& path);
    void Close() {}
};
