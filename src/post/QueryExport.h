#pragma once
// The export of a query page's list to a workbook: the shared export procedure
// ExportList (core/ExcelList.h: the file chooser, the template, the sheet, the overwrite
// question and its messages). Tests may replace it; with none set, an export shows
// "Create Excel Service Failed!" (caption "ERROR", stop icon), as when the spreadsheet
// engine cannot be started, and writes nothing.
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

class QWidget;

// owner, titles of row 1, the rows, the number of columns N (columns 1 to N are
// written). Returns true when a file was written.
using QueryListExport = std::function<bool(QWidget* owner, const QStringList& titles,
                                           const QList<QStringList>& rows, int nColumns)>;

// Sets the export (an empty function takes it away); returns the one set before.
QueryListExport SetQueryListExport(QueryListExport exportList);

// Exports through the procedure handed in, or shows the start failure without one.
bool ExportQueryList(QWidget* owner, const QStringList& titles, const QList<QStringList>& rows, int nColumns);
