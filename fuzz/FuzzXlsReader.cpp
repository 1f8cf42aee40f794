// libFuzzer target: the .xls reader's own reading of the file's records (the compound
// file, its workbook stream, the table of texts and the cells of Sheet1) on arbitrary
// bytes; every cell it gives must hold a text no longer than a cell holds. libfreexl,
// which the reader asks first, is not fuzzed here.
// Seeds: the .xls files of fuzz/corpus/xls (made by LibreOffice: formulas, booleans,
// dates, durations; own-records.xls has the empty text that libfreexl stops at).
//   cmake --build build-fuzz --target fuzz_xls_reader
//   mkdir -p /tmp/xls-corpus && cp fuzz/corpus/xls/* /tmp/xls-corpus/
//   build-fuzz/fuzz/fuzz_xls_reader -max_len=65536 /tmp/xls-corpus
#include <QByteArray>
#include <cstdint>
#include <cstdlib>

#include "platform/workbook/Xls.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray file(reinterpret_cast<const char*>(data), qsizetype(size));
    workbook::Sheet sheet;
    QString error;
    if (workbook::ReadXlsRecords(file, QStringLiteral("Sheet1"), &sheet, &error) != workbook::XlsResult::Ok) {
        if (error.isEmpty())
            abort(); // a refusal says why
        return 0;
    }
    for (const auto& [row, cells] : sheet.Rows())
        for (const auto& [col, text] : cells)
            if (text.isEmpty() || text.size() > workbook::kMaxCellChars)
                abort(); // only cells with a text, none longer than a cell holds
    return 0;
}
