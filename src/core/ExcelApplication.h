#pragma once
// The Excel wrappers: the calls the export and import procedures make on a spreadsheet
// application, served by the program's own workbook layer (platform/workbook), so no
// spreadsheet program needs to be installed.
//
//     CExcelApplication app;
//     if (!app.CreateDispatch()) ... "Create Excel Service Failed!"
//     CExcelWorkbooks books = app.GetWorkbooks();
//     CExcelWorkbook book = books.Add(templateOrFile);     // IsValid() false: unreadable
//     CExcelWorksheet sheet = book.GetWorksheets().GetItem(QStringLiteral("Sheet1"));
//     CExcelRange cells = sheet.GetCells();
//     cells.SetItem(1, 1, title);                          // or sheet.GetRange("A1", "J1").GetValue2()
//     book.SaveCopyAs(path);  book.Close(0, 0, 0);  books.Close();  app.Quit();
//
// The objects share the workbook they come from (each keeps it alive); a call on an
// invalid object does nothing and gives an invalid or empty result.
#include "core/ExcelWorkbooks.h"

class CExcelApplication {
public:
    // Starts the engine ("Excel.Application"); always succeeds here.
    bool CreateDispatch(const QString& progId = QStringLiteral("Excel.Application"));
    CExcelWorkbooks GetWorkbooks() const { return CExcelWorkbooks(); }
    // The engine has no window, and nothing to end.
    void SetVisible(bool) {}
    void Quit() {}
};
