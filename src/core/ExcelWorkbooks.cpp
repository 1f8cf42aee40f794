/*
 * Opens a file as a shared workbook; on failure only the error text is passed on.
 */
#include "core/ExcelWorkbooks.h"

#include "platform/workbook/Workbook.h"

CExcelWorkbook CExcelWorkbooks::Add(const QString& path) {
    auto book = std::make_shared<workbook::Workbook>();
    if (!book->Open(path))
        return CExcelWorkbook(nullptr, book->Error());
    return CExcelWorkbook(std::move(book), QString());
}
