#pragma once
// One open workbook (see ExcelApplication.h).
#include <QString>
#include <memory>

#include "core/ExcelWorksheets.h"

class CExcelWorkbook {
public:
    CExcelWorkbook() = default;
    CExcelWorkbook(std::shared_ptr<workbook::Workbook> book, const QString& error)
        : m_book(std::move(book)), m_strError(error) {}

    bool IsValid() const { return m_book != nullptr; }
    CExcelWorksheets GetWorksheets() const { return CExcelWorksheets(m_book); }
    // Writes the workbook as .xlsx under the path, replacing the file whole or not at
    // all; false when it cannot (LastError says why).
    bool SaveCopyAs(const QString& path);
    // Closes without saving (the arguments: save changes, file name, route; callers
    // pass 0): the workbook is released.
    void Close(int saveChanges = 0, int fileName = 0, int routeWorkbook = 0);
    QString LastError() const;

private:
    std::shared_ptr<workbook::Workbook> m_book;
    QString m_strError;
};
