#pragma once
// The worksheets of a workbook (see ExcelApplication.h).
#include <QString>
#include <memory>

#include "core/ExcelWorksheet.h"

class CExcelWorksheets {
public:
    CExcelWorksheets() = default;
    explicit CExcelWorksheets(std::shared_ptr<workbook::Workbook> book) : m_book(std::move(book)) {}

    bool IsValid() const { return m_book != nullptr; }
    // The sheet of that name (case ignored); invalid when the workbook has none or it
    // cannot be read (the workbook's LastError says why).
    CExcelWorksheet GetItem(const QString& name) const;

private:
    std::shared_ptr<workbook::Workbook> m_book;
};
