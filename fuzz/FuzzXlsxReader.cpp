// libFuzzer target: the .xlsx reader on a package made from the input, then the writer
// on what it read, whose output must read again with exactly the cells that were read
// (less the characters that XML cannot hold, which the writer drops).
// The input is either a whole zip archive (first byte 'Z') or the parts of a package
// separated by "|||": sheet1.xml, sharedStrings.xml, workbook.xml, workbook.xml.rels,
// styles.xml (missing and empty parts take the usual ones), packed here, so that mutations reach
// the XML rather than break the zip checksums.
//   CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DSYSTEM_BUILD_FUZZ=ON \
//       -DSYSTEM_BUILD_TESTS=OFF -DSYSTEM_BUILD_BENCH=OFF
//   cmake --build build-fuzz --target fuzz_xlsx_reader
//   mkdir -p /tmp/xlsx-corpus && cp fuzz/corpus/xlsx/* /tmp/xlsx-corpus/
//   build-fuzz/fuzz/fuzz_xlsx_reader -max_len=65536 -dict=fuzz/xlsx.dict /tmp/xlsx-corpus
#include <cstdint>
#include <cstdlib>
#include <utility>
#include <vector>

#include "platform/workbook/Workbook.h"
#include "platform/workbook/ZipPackage.h"

namespace {

const char* const kNames[] = {"xl/worksheets/sheet1.xml", "xl/sharedStrings.xml", "xl/workbook.xml",
                              "xl/_rels/workbook.xml.rels", "xl/styles.xml"};

const char* const kDefaults[] = {
    "",
    "",
    "<workbook xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
    "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">"
    "<sheets><sheet name=\"Sheet1\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>",
    "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
    "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/"
    "worksheet\" Target=\"worksheets/sheet1.xml\"/>"
    "<Relationship Id=\"rId2\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/"
    "sharedStrings\" Target=\"sharedStrings.xml\"/>"
    "<Relationship Id=\"rId3\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/"
    "styles\" Target=\"styles.xml\"/></Relationships>",
    "<styleSheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><cellXfs count=\"1\">"
    "<xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\"/></cellXfs></styleSheet>",
};

// A text as the writer stores it: the characters XML cannot hold dropped.
QString Storable(const QString& s) {
    QString out;
    for (qsizetype i = 0; i < s.size(); ++i) {
        const char16_t u = s[i].unicode();
        if (u < 0x20 && u != u'\t' && u != u'\n' && u != u'\r')
            continue;
        if (s[i].isHighSurrogate() && i + 1 < s.size() && s[i + 1].isLowSurrogate()) {
            out += s[i];
            out += s[++i];
            continue;
        }
        if (s[i].isSurrogate() || u == 0xFFFE || u == 0xFFFF)
            continue;
        out += s[i];
    }
    return out;
}

QByteArray Package(const QByteArray& input) {
    std::vector<std::pair<QString, QByteArray>> parts;
    parts.emplace_back(
        QStringLiteral("_rels/.rels"),
        "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
        "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/"
        "relationships/officeDocument\" Target=\"xl/workbook.xml\"/></Relationships>");
    QList<QByteArray> given;
    qsizetype from = 0;
    while (given.size() < 5) {
        const qsizetype at = input.indexOf("|||", from);
        if (at < 0) {
            given << input.mid(from);
            break;
        }
        given << input.mid(from, at - from);
        from = at + 3;
    }
    for (int i = 0; i < 5; ++i) {
        const QByteArray part = i < given.size() && !given[i].isEmpty() ? given[i] : QByteArray(kDefaults[i]);
        if (!part.isEmpty())
            parts.emplace_back(QString::fromLatin1(kNames[i]), part);
    }
    QByteArray archive;
    if (!workbook::ZipPackage::Write(parts, &archive))
        abort(); // packing plain bytes must always work
    return archive;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray input(reinterpret_cast<const char*>(data), qsizetype(size));
    const QByteArray package = !input.isEmpty() && input[0] == 'Z' ? input.mid(1) : Package(input);
    workbook::Workbook book;
    if (!book.OpenXlsx(package))
        return 0;
    workbook::Sheet* sheet = book.Worksheet(QStringLiteral("Sheet1"));
    if (!sheet)
        return 0;
    for (const auto& [row, cells] : sheet->Rows())
        for (const auto& [col, text] : cells)
            if (text.isEmpty() || text.size() > workbook::kMaxCellChars)
                abort(); // only cells with a text, none longer than a cell holds
    QByteArray written;
    if (!book.SaveToBytes(&written))
        return 0; // a package whose own parts cannot be copied (a damaged entry)
    workbook::Workbook again;
    if (!again.OpenXlsx(written))
        abort(); // the writer's output must always open
    workbook::Sheet* back = again.Worksheet(QStringLiteral("Sheet1"));
    if (!back)
        abort(); // and read
    workbook::Sheet expected;
    for (const auto& [row, cells] : sheet->Rows())
        for (const auto& [col, text] : cells)
            expected.SetCell(row, col, Storable(text));
    if (back->Rows() != expected.Rows())
        abort(); // with exactly the cells that were read
    return 0;
}
