// libFuzzer target: the whole read of an .xls file as the delegate import makes it, on
// arbitrary bytes written to a file: the Excel wrappers open the file (the format from
// its first bytes), take Sheet1 (the compound file, its workbook stream, the code page
// or the table of texts, the sheet's cells), count the used rows and read every row's
// columns A to J. A refusal must say why; every cell it gives must hold a text no
// longer than a cell holds.
// Seeds: the .xls files of fuzz/corpus/xls: kinds.xls and own-records.xls made by
// LibreOffice (formulas, booleans, dates, durations; an empty text in the table of
// texts, long texts in continuation records); biff5-*.xls of the older format, with
// texts in code pages 1252 and 936, a password, and a text formula followed by a shared
// formula's record that runs past the stream's end (a regression: the reader looped).
//   cmake --build build-fuzz --target fuzz_xls_reader
//   mkdir -p /tmp/xls-corpus && cp fuzz/corpus/xls/* /tmp/xls-corpus/
//   build-fuzz/fuzz/fuzz_xls_reader -max_len=65536 /tmp/xls-corpus
#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>
#include <QVariant>
#include <cstdint>
#include <cstdlib>

#include "core/ExcelApplication.h"
#include "platform/workbook/Workbook.h"

namespace {

// The file the bytes are written to, in a folder of its own for the whole run.
const QString& FilePath() {
    static QTemporaryDir dir;
    static const QString path = dir.filePath(QStringLiteral("input.xls"));
    return path;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray file(reinterpret_cast<const char*>(data), qsizetype(size));
    {
        QFile out(FilePath());
        if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) || out.write(file) != file.size())
            abort(); // the run's own folder cannot be written
    }
    CExcelApplication app;
    if (!app.CreateDispatch())
        abort();
    CExcelWorkbooks books = app.GetWorkbooks();
    CExcelWorkbook book = books.Add(FilePath());
    if (!book.IsValid()) {
        if (book.LastError().isEmpty())
            abort(); // a refusal says why
        return 0;
    }
    const CExcelWorksheet sheet = book.GetWorksheets().GetItem(QStringLiteral("Sheet1"));
    if (!sheet.IsValid()) {
        if (book.LastError().isEmpty())
            abort();
        return 0;
    }
    const int used = sheet.GetUsedRange().GetRows().GetCount();
    if (used < 1 || used > workbook::kMaxRows)
        abort();
    for (int r = 1; r <= used; ++r) {
        const CExcelRange range = sheet.GetRange(workbook::CellName(r, 1), workbook::CellName(r, 10));
        if (!range.IsValid())
            abort();
        const QVariantList row = range.GetValue2().toList();
        if (row.size() != 1 || row[0].toList().size() != 10)
            abort(); // one row of ten cells
        for (const QVariant& cell : row[0].toList())
            if (cell.toString().size() > workbook::kMaxCellChars)
                abort();
    }
    book.Close(0, 0, 0);
    books.Close();
    app.Quit();

    // Every cell of the sheet, beyond J too: only cells with a text, none longer than a
    // cell holds, the last one on the last used row.
    workbook::Workbook again;
    if (!again.Open(FilePath()))
        abort();
    const workbook::Sheet* all = again.Worksheet(QStringLiteral("Sheet1"));
    if (!all || qMax(all->LastRow(), 1) != used)
        abort(); // the same file reads the same
    for (const auto& [row, cells] : all->Rows())
        for (const auto& [col, text] : cells)
            if (text.isEmpty() || text.size() > workbook::kMaxCellChars)
                abort();
    return 0;
}
