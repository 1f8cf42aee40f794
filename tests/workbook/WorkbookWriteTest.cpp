// Writing .xlsx from the template: every text comes back unchanged from our reader,
// from openpyxl and from LibreOffice, left-aligned, a plain number as a number cell and
// every other text as a text cell; the file is replaced whole or not at all.
#include <QFile>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <tuple>

#include "WorkbookTestUtil.h"

using namespace wbtest;
using workbook::Sheet;
using workbook::Workbook;

namespace {

// Saves cells through Workbook and Sheet and checks what comes back from several readers and from
// the raw XML. WriteTexts opens the template, puts the list from Texts into column B and saves;
// three tests start from that file and read it with the workbook code, with openpyxl, or after
// LibreOffice has saved it again. Entry i of Texts sits in row i + 2, below the header, so writer
// and readers must walk the same list in the same order. Later tests cover overlong text, an empty
// sheet, failed saves and a hand-made package, and the last two check name and number conversion
// without a file.
struct TextCase {
    QString written;
    QString expected; // as every reader gives it back
};

// Texts that a spreadsheet would take for something else if they were not strings, and
// texts that XML needs escaped or cannot hold.
std::vector<TextCase> Texts() {
    QString lone;
    lone += QStringLiteral("a");
    lone += QChar(0xD800); // a lone surrogate
    lone += QStringLiteral("b");
    return {
        {QStringLiteral("0012"), QStringLiteral("0012")},
        {QStringLiteral("60.00%"), QStringLiteral("60.00%")},
        {QStringLiteral("=1+1"), QStringLiteral("=1+1")},
        {QStringLiteral("a<b&c"), QStringLiteral("a<b&c")},
        {QStringLiteral("13800138000"), QStringLiteral("13800138000")},
        {QStringLiteral("12"), QStringLiteral("12")},
        {QStringLiteral("-7"), QStringLiteral("-7")},
        {QStringLiteral("12.5"), QStringLiteral("12.5")},
        {QStringLiteral("0.3"), QStringLiteral("0.3")},
        {QStringLiteral("07"), QStringLiteral("07")},
        {QStringLiteral("1.50"), QStringLiteral("1.50")},
        {QStringLiteral("110101199001011234"), QStringLiteral("110101199001011234")},
        {QStringLiteral("110101900101123"), QStringLiteral("110101900101123")},
        {QStringLiteral("2026-12-21"), QStringLiteral("2026-12-21")},
        {QStringLiteral("TRUE"), QStringLiteral("TRUE")},
        {QStringLiteral("\"quoted\" 'x' >"), QStringLiteral("\"quoted\" 'x' >")},
        {QStringLiteral("  two blanks  "), QStringLiteral("  two blanks  ")},
        {QStringLiteral("第一代表团 張三"), QStringLiteral("第一代表团 張三")},
        {QStringLiteral("smile 😀"), QStringLiteral("smile 😀")},
        {QStringLiteral("line1\nline2\ttab"), QStringLiteral("line1\nline2\ttab")},
        {QStringLiteral("bell\x07 nul") + QChar(0) + QStringLiteral("end") + QChar(0xFFFE),
         QStringLiteral("bell nulend")},
        {lone, QStringLiteral("ab")},
    };
}

// Returns the path even when saving failed, so a caller learns of that from its own reading of the
// file. The checks are EXPECT because a gtest ASSERT can stand only in a function that returns
// void.
QString WriteTexts(const QString& path) {
    Workbook book;
    EXPECT_TRUE(book.Open(TemplatePath())) << book.Error().toStdString();
    Sheet* s = book.Worksheet(QStringLiteral("Sheet1"));
    EXPECT_NE(s, nullptr);
    // EXPECT_NE records the failure but runs on, so the null pointer has to be caught here before
    // it is used.
    if (!s)
        return {};
    s->SetCell(1, 1, QStringLiteral("单元号"));
    s->SetCell(1, 2, QStringLiteral("姓名"));
    const auto texts = Texts();
    for (size_t i = 0; i < texts.size(); ++i)
        s->SetCell(int(i) + 2, 2, texts[i].written);
    // Set after B2 to B15, so the cells do not arrive in row and column order. A1 and A2 are the
    // two cells of column A, which the cell counts below rely on.
    s->SetCell(2, 1, QStringLiteral("1"));
    EXPECT_TRUE(book.SaveAs(path)) << book.Error().toStdString();
    return path;
}

// gtest builds a new fixture object for each test, so each gets its own folder, removed with the
// object. That is why several tests can use the name out.xlsx without meeting each other's files.
class WorkbookWrite : public ::testing::Test {
protected:
    // Joins the names and creates nothing on disk; a test that needs a subfolder must make it
    // itself.
    QString Path(const QString& name) const { return m_dir.filePath(name); }
    QTemporaryDir m_dir;
};

TEST_F(WorkbookWrite, TextsReadBackUnchangedByOurReader) {
    const QString path = WriteTexts(Path(QStringLiteral("out.xlsx")));
    Workbook back;
    ASSERT_TRUE(back.Open(path)) << back.Error().toStdString();
    Sheet* s = back.Worksheet(QStringLiteral("Sheet1"));
    ASSERT_NE(s, nullptr) << back.Error().toStdString();
    EXPECT_EQ(s->Cell(1, 1), QStringLiteral("单元号"));
    EXPECT_EQ(s->Cell(1, 2), QStringLiteral("姓名"));
    EXPECT_EQ(s->Cell(2, 1), QStringLiteral("1"));
    const auto texts = Texts();
    for (size_t i = 0; i < texts.size(); ++i)
        EXPECT_EQ(s->Cell(int(i) + 2, 2), texts[i].expected) << "row " << i + 2;
    // One header row plus 14 texts gives 15 as the last row.
    EXPECT_EQ(s->LastRow(), int(texts.size()) + 1);
    EXPECT_EQ(s->LastColumn(), 2);
}

TEST_F(WorkbookWrite, OpenpyxlReadsPlainNumbersAsNumbersAndEveryOtherTextAsText) {
    if (!HaveOpenpyxl())
        GTEST_SKIP() << "openpyxl for /usr/bin/python3 is not installed (python3-openpyxl; scripts/setup)";
    const QString path = WriteTexts(Path(QStringLiteral("out.xlsx")));
    const QJsonObject book = OpenpyxlCells(path);
    EXPECT_EQ(book[QStringLiteral("sheets")].toArray().first().toString(), QStringLiteral("Sheet1"));
    const QJsonObject cells = book[QStringLiteral("cells")].toObject();
    EXPECT_EQ(cells[QStringLiteral("A1")].toObject()[QStringLiteral("value")].toString(),
              QStringLiteral("单元号"));
    EXPECT_EQ(cells[QStringLiteral("A2")].toObject()[QStringLiteral("type")].toString(), QStringLiteral("n"));
    // Numbers come back as Python's int or float, whose repr is the text written.
    const QStringList numbers = {QStringLiteral("13800138000"), QStringLiteral("12"), QStringLiteral("-7"),
                                 QStringLiteral("12.5"), QStringLiteral("0.3")};
    const auto texts = Texts();
    for (size_t i = 0; i < texts.size(); ++i) {
        const QJsonObject c = cells[QStringLiteral("B%1").arg(i + 2)].toObject();
        EXPECT_EQ(c[QStringLiteral("value")].toString(), texts[i].expected) << "row " << i + 2;
        EXPECT_EQ(c[QStringLiteral("type")].toString(),
                  numbers.contains(texts[i].written) ? QStringLiteral("n") : QStringLiteral("s"))
            << texts[i].written.toStdString();
    }
    EXPECT_EQ(cells.size(), int(texts.size()) + 3);
    for (auto it = cells.begin(); it != cells.end(); ++it)
        EXPECT_EQ(it.value().toObject()[QStringLiteral("align")].toString(), QStringLiteral("left"))
            << it.key().toStdString();
    // A sum over the written numbers works in the sheet's own terms.
    const QByteArray sum = RunPython(QStringLiteral(R"(
import sys, openpyxl
ws = openpyxl.load_workbook(sys.argv[1])["Sheet1"]
print(sum(c.value for row in ws.iter_rows() for c in row if isinstance(c.value, (int, float))))
)"),
                                     {path});
    EXPECT_EQ(sum.trimmed(), QByteArray("13800138018.8")); // with A2, "1"
}

TEST_F(WorkbookWrite, LibreOfficeReadsTheSameTexts) {
    // Convert puts its result into a temporary folder owned by this object, so lo has to live
    // until the converted file has been read.
    LibreOffice lo;
    if (!lo.Present())
        GTEST_SKIP()
            << "LibreOffice (soffice) is not installed: scripts/setup installs libreoffice-calc-nogui";
    const QString path = WriteTexts(Path(QStringLiteral("out.xlsx")));
    // LibreOffice saves it again as .xlsx: our reader then reads LibreOffice's own
    // package (shared strings, its styles) with the same texts.
    const QString again =
        lo.Convert(path, QStringLiteral("xlsx:Calc MS Excel 2007 XML"), QStringLiteral("lo.xlsx"));
    // Convert returns an empty path on failure and has already reported the reason, so the test
    // stops here.
    ASSERT_FALSE(again.isEmpty());
    Workbook back;
    ASSERT_TRUE(back.Open(again)) << back.Error().toStdString();
    Sheet* s = back.Worksheet(QStringLiteral("Sheet1"));
    ASSERT_NE(s, nullptr) << back.Error().toStdString();
    const auto texts = Texts();
    EXPECT_EQ(s->Cell(1, 1), QStringLiteral("单元号"));
    EXPECT_EQ(s->Cell(2, 1), QStringLiteral("1"));
    for (size_t i = 0; i < texts.size(); ++i)
        EXPECT_EQ(s->Cell(int(i) + 2, 2), texts[i].expected) << "row " << i + 2;
}

TEST_F(WorkbookWrite, AnEmptySheetAndALongText) {
    Workbook book;
    ASSERT_TRUE(book.Open(TemplatePath()));
    Sheet* s = book.Worksheet(QStringLiteral("sheet1")); // names as a spreadsheet matches them
    ASSERT_NE(s, nullptr);
    // Longer than a cell may hold. The save is still expected to succeed, with the text cut to
    // kMaxCellChars.
    s->SetCell(1, 1, QString(40000, u'x'));
    // Column 28 is AB (1 * 26 + 2). Row 2 and the columns between stay unset, so this also covers
    // gaps in the sheet.
    s->SetCell(3, 28, QStringLiteral("AB3"));
    ASSERT_TRUE(book.SaveAs(Path(QStringLiteral("long.xlsx"))));
    Workbook back;
    ASSERT_TRUE(back.Open(Path(QStringLiteral("long.xlsx"))));
    Sheet* b = back.Worksheet(QStringLiteral("Sheet1"));
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->Cell(1, 1).size(), workbook::kMaxCellChars); // a cell holds no more
    EXPECT_EQ(b->Cell(3, 28), QStringLiteral("AB3"));

    Workbook empty;
    ASSERT_TRUE(empty.Open(TemplatePath()));
    ASSERT_NE(empty.Worksheet(QStringLiteral("Sheet1")), nullptr);
    ASSERT_TRUE(empty.SaveAs(Path(QStringLiteral("empty.xlsx"))));
    Workbook e;
    ASSERT_TRUE(e.Open(Path(QStringLiteral("empty.xlsx"))));
    ASSERT_NE(e.Worksheet(QStringLiteral("Sheet1")), nullptr);
    // Rows count from 1, so 0 stands for a sheet without cells.
    EXPECT_EQ(e.Worksheet(QStringLiteral("Sheet1"))->LastRow(), 0);
}

TEST_F(WorkbookWrite, AFailedWriteKeepsTheOldFile) {
    const QString path = Path(QStringLiteral("keep.xlsx"));
    testsupport::WriteFile(path, "old contents");
    Workbook book;
    ASSERT_TRUE(book.Open(TemplatePath()));
    book.Worksheet(QStringLiteral("Sheet1"))->SetCell(1, 1, QStringLiteral("x"));
    // A folder that does not exist: nothing can be written there.
    EXPECT_FALSE(book.SaveAs(Path(QStringLiteral("no/such/folder/out.xlsx"))));
    EXPECT_FALSE(book.Error().isEmpty());
    // The target is a folder: the rename fails, the folder stays.
    QDir().mkpath(Path(QStringLiteral("dir.xlsx")));
    // The same book goes through two failed saves and is then saved for real below, so a failure
    // must leave its cells usable.
    EXPECT_FALSE(book.SaveAs(Path(QStringLiteral("dir.xlsx"))));
    EXPECT_TRUE(QFileInfo(Path(QStringLiteral("dir.xlsx"))).isDir());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("old contents"));
    // And a write that works replaces it whole.
    ASSERT_TRUE(book.SaveAs(path));
    Workbook back;
    ASSERT_TRUE(back.Open(path));
    EXPECT_EQ(back.Worksheet(QStringLiteral("Sheet1"))->Cell(1, 1), QStringLiteral("x"));
}

TEST_F(WorkbookWrite, TheTemplateKeepsItsFormattingAndOtherParts) {
    // A template with a prefixed namespace, column widths, a second sheet and a styles
    // part whose cell formats the written cells add to.
    const QByteArray sheet =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<x:worksheet "
        "xmlns:x=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><x:dimension ref=\"A1\"/>"
        "<x:cols><x:col min=\"1\" max=\"1\" width=\"30\" customWidth=\"1\"/></x:cols>"
        "<x:sheetData><x:row r=\"5\"><x:c r=\"A5\"><x:v>9</x:v></x:c></x:row></x:sheetData>"
        "<x:pageMargins left=\"1\" right=\"1\" top=\"1\" bottom=\"1\" header=\"0\" "
        "footer=\"0\"/></x:worksheet>";
    // The two formats here have the indexes 0 and 1, so one appended by the writer gets index 2.
    // The checks for s="2" and count="3" below depend on that.
    const QByteArray styles =
        "<styleSheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
        "<cellXfs count=\"2\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\"/>"
        "<xf numFmtId=\"14\" fontId=\"0\" fillId=\"0\" borderId=\"0\"/></cellXfs></styleSheet>";
    // MakeXlsx keeps parts that are already in the map, so this workbook part and its
    // relationships replace the usual ones, while the content types and the package relationships
    // are still filled in. Sheet1 comes second in the sheet list but has rId1, so it must be found
    // by name and relationship, not by position. The targets also mix a relative path with one
    // starting at the package root.
    std::map<QString, QByteArray> parts{
        {QStringLiteral("xl/worksheets/sheet1.xml"), sheet},
        {QStringLiteral("xl/worksheets/sheet2.xml"),
         SheetXml("<row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>other</t></is></c></row>")},
        {QStringLiteral("xl/styles.xml"), styles},
        {QStringLiteral("xl/workbook.xml"),
         "<workbook xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
         "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"><sheets>"
         "<sheet name=\"Other\" sheetId=\"2\" r:id=\"rId2\"/><sheet name=\"Sheet1\" sheetId=\"1\" "
         "r:id=\"rId1\"/>"
         "</sheets></workbook>"},
        {QStringLiteral("xl/_rels/workbook.xml.rels"),
         "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
         "<Relationship Id=\"rId1\" "
         "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet\" "
         "Target=\"worksheets/sheet1.xml\"/>"
         "<Relationship Id=\"rId2\" "
         "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet\" "
         "Target=\"/xl/worksheets/sheet2.xml\"/>"
         "<Relationship Id=\"rId3\" "
         "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles\" "
         "Target=\"styles.xml\"/>"
         "</Relationships>"},
    };
    Workbook book;
    ASSERT_TRUE(book.OpenXlsx(MakeXlsx(parts))) << book.Error().toStdString();
    Sheet* s = book.Worksheet(QStringLiteral("Sheet1"));
    ASSERT_NE(s, nullptr) << book.Error().toStdString();
    // The cell has no type attribute, so it is a number; reading it gives the text "9".
    EXPECT_EQ(s->Cell(5, 1), QStringLiteral("9"));
    s->Clear(); // the written sheet holds only what is set
    s->SetCell(1, 1, QStringLiteral("a<b&c"));
    s->SetCell(2, 3, QStringLiteral("C2"));
    const QString path = Path(QStringLiteral("t.xlsx"));
    ASSERT_TRUE(book.SaveAs(path)) << book.Error().toStdString();

    // The saved package is opened part by part, because the formatting and the namespace prefix
    // show in the XML and not in the cell texts.
    workbook::ZipPackage zip;
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    ASSERT_TRUE(zip.Open(f.readAll()));
    QByteArray written, writtenStyles;
    ASSERT_TRUE(zip.Read(QStringLiteral("xl/worksheets/sheet1.xml"), &written));
    ASSERT_TRUE(zip.Read(QStringLiteral("xl/styles.xml"), &writtenStyles));
    EXPECT_TRUE(
        written.contains("<x:cols><x:col min=\"1\" max=\"1\" width=\"30\" customWidth=\"1\"/></x:cols>"));
    // The template said A1; the new range must span the cells now set, A1 and C2 (row 2, column
    // 3).
    EXPECT_TRUE(written.contains("<x:dimension ref=\"A1:C2\"/>"));
    // The x: prefix of the template must be used for new cells too, or they would fall outside the
    // spreadsheet namespace.
    EXPECT_TRUE(written.contains("<x:c r=\"A1\" s=\"2\" t=\"inlineStr\">"));
    // Clear must have removed the old row 5. This searches the whole part, so a leftover reference
    // elsewhere would fail as well.
    EXPECT_FALSE(written.contains("A5"));
    EXPECT_TRUE(written.contains("<x:pageMargins"));
    EXPECT_TRUE(writtenStyles.contains("<cellXfs count=\"3\">"));
    EXPECT_TRUE(writtenStyles.contains("<alignment horizontal=\"left\"/>"));

    Workbook back;
    ASSERT_TRUE(back.Open(path));
    EXPECT_EQ(back.Worksheet(QStringLiteral("Other"))->Cell(1, 1), QStringLiteral("other"));
    EXPECT_EQ(back.Worksheet(QStringLiteral("Sheet1"))->Cell(1, 1), QStringLiteral("a<b&c"));
}

TEST(WorkbookNames, ColumnsAndCells) {
    // Column letters count in base 26 without a zero: ZZ is 26 * 26 + 26 = 702, so 703 needs a
    // third letter, and XFD is 24 * 676 + 6 * 26 + 4 = 16384, the last column. The numbers just
    // outside the range, 0 and 16385, give an empty name.
    const struct {
        int col;
        const char* name;
    } cases[] = {{1, "A"},    {26, "Z"},    {27, "AA"},     {28, "AB"}, {52, "AZ"}, {53, "BA"},
                 {702, "ZZ"}, {703, "AAA"}, {16384, "XFD"}, {0, ""},    {16385, ""}};
    for (const auto& c : cases) {
        EXPECT_EQ(workbook::ColumnName(c.col), QString::fromLatin1(c.name)) << c.col;
        int row = 0, col = 0;
        // The out-of-range entries have no name to parse back; "7" by itself is no cell name.
        if (c.name[0]) {
            ASSERT_TRUE(
                workbook::ParseCellName(QString::fromLatin1(c.name) + QStringLiteral("7"), &row, &col));
            EXPECT_EQ(col, c.col);
            EXPECT_EQ(row, 7);
        }
    }
    int row = 0, col = 0;
    // Dollar signs of absolute references and small letters are accepted.
    EXPECT_TRUE(workbook::ParseCellName(QStringLiteral("$b$3"), &row, &col));
    EXPECT_EQ(row, 3);
    EXPECT_EQ(col, 2);
    // Both edges are covered: row 0, one column past XFD, and one row past 1048576. The others
    // lack a part, carry extra characters or have too many letters.
    for (const char* bad : {"", "A", "7", "A0", "XFE1", "A1048577", "A1B", "AAAA1", "A-1"})
        EXPECT_FALSE(workbook::ParseCellName(QString::fromLatin1(bad), &row, &col)) << bad;
}

// A sheet that was read is written back with exactly the cells that were read: a part
// with several sheetData elements (all of which the reader takes) gets one, and numbers
// under a date format of the styles come back as the same texts.
TEST(WorkbookRoundTrip, ASheetReadIsWrittenOnceWithExactlyItsCells) {
    const QByteArray ns = "xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"";
    const QByteArray dateStyles =
        "<styleSheet " + ns +
        "><numFmts count=\"1\"><numFmt numFmtId=\"0\" formatCode=\"yyyy-mm-dd\"/></numFmts>"
        "<cellXfs count=\"3\"><xf numFmtId=\"14\"/><xf numFmtId=\"0\"/><xf numFmtId=\"46\"/></cellXfs>"
        "<cellXfs count=\"1\"><xf numFmtId=\"22\"/></cellXfs></styleSheet>";
    const struct {
        const char* what;
        QByteArray sheet, styles;
        std::vector<std::tuple<int, int, const char*>> cells; // as read, and as read back
    } cases[] = {
        {"a second sheetData whose first row has no number",
         "<worksheet " + ns +
             "><sheetData><row r=\"1\"><c r=\"A1\"><v>1</v></c></row><row r=\"3\"><c r=\"A3\" "
             "t=\"inlineStr\"><is><t>x</t></is></c></row></sheetData><sheetData><row><c "
             "r=\"B1\"><v>4</v></c></row></sheetData></worksheet>",
         {},
         {{1, 1, "1"}, {3, 1, "x"}, {4, 2, "4"}}},
        {"an empty and a prefixed sheetData after the first",
         "<worksheet " + ns +
             " xmlns:x=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><sheetData><row "
             "r=\"4\"><c r=\"A4\"><v>4</v></c></row></sheetData><sheetData/><x:sheetData><x:row><x:c><x:v>5</"
             "x:v></x:c><x:c t=\"inlineStr\"><x:is><x:t>five</x:t></x:is></x:c></x:row><x:row><x:c "
             "t=\"b\"><x:v>1</x:v></x:c></x:row></x:sheetData><pageMargins left=\"0.7\"/></worksheet>",
         {},
         {{4, 1, "4"}, {5, 1, "5"}, {5, 2, "five"}, {6, 1, "TRUE"}}},
        {"a part in another encoding than UTF-8",
         "<?xml version=\"1.0\" encoding=\"ISO-8859-1\" standalone=\"yes\"?><worksheet " + ns +
             "><sheetData><row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>caf\xe9</t></is></c></row>"
             "</sheetData><pageMargins left=\"0.7\"/></worksheet>",
         {},
         {{1, 1, "caf\u00e9"}}},
        {"numbers under the first format, a date one, and a second list of formats",
         "<worksheet " + ns +
             "><sheetData><row r=\"1\"><c r=\"A1\"><v>12</v></c><c r=\"B1\" s=\"1\"><v>12</v></c><c r=\"C1\" "
             "s=\"2\"><v>1.25</v></c></row></sheetData></worksheet>",
         dateStyles,
         {{1, 1, "1900-01-12"}, {1, 2, "12"}, {1, 3, "30:00:00"}}},
    };
    for (const auto& c : cases) {
        std::map<QString, QByteArray> parts{{QStringLiteral("xl/worksheets/sheet1.xml"), c.sheet}};
        QByteArray rels =
            "<Relationships "
            "xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\"><Relationship "
            "Id=\"rId1\" "
            "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet\" "
            "Target=\"worksheets/sheet1.xml\"/>";
        if (!c.styles.isEmpty()) {
            parts.emplace(QStringLiteral("xl/styles.xml"), c.styles);
            rels += "<Relationship Id=\"rId3\" "
                    "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles\" "
                    "Target=\"styles.xml\"/>";
        }
        parts.emplace(QStringLiteral("xl/_rels/workbook.xml.rels"), rels + "</Relationships>");
        Workbook book;
        ASSERT_TRUE(book.OpenXlsx(MakeXlsx(parts))) << c.what;
        Sheet* s = book.Worksheet(QStringLiteral("Sheet1"));
        ASSERT_NE(s, nullptr) << c.what << ": " << book.Error().toStdString();
        Sheet expected;
        for (const auto& [row, col, text] : c.cells)
            expected.SetCell(row, col, QString::fromUtf8(text));
        EXPECT_EQ(s->Rows(), expected.Rows()) << c.what;
        QByteArray written;
        ASSERT_TRUE(book.SaveToBytes(&written)) << c.what << ": " << book.Error().toStdString();
        Workbook again;
        ASSERT_TRUE(again.OpenXlsx(written)) << c.what;
        Sheet* back = again.Worksheet(QStringLiteral("Sheet1"));
        ASSERT_NE(back, nullptr) << c.what << ": " << again.Error().toStdString();
        EXPECT_EQ(back->Rows(), expected.Rows()) << c.what;
        // One sheetData in the written part, and what followed the last one kept.
        workbook::ZipPackage zip;
        ASSERT_TRUE(zip.Open(written));
        QByteArray part;
        ASSERT_TRUE(zip.Read(QStringLiteral("xl/worksheets/sheet1.xml"), &part));
        QXmlStreamReader x(part);
        int sheetData = 0;
        while (!x.atEnd())
            if (x.readNext() == QXmlStreamReader::StartElement && x.name() == u"sheetData")
                ++sheetData;
        EXPECT_FALSE(x.hasError()) << c.what;
        EXPECT_EQ(sheetData, 1) << c.what;
        EXPECT_EQ(part.contains("pageMargins"), c.sheet.contains("pageMargins")) << c.what;
    }
}

TEST(WorkbookNames, NumbersAsGeneralText) {
    // 0.1 + 0.2 is slightly more than 0.3 in a double, so the text must be rounded, yet 15 digits
    // still come out in full. Minus zero loses its sign, and an exponent is written with its sign
    // and at least two digits.
    const struct {
        double v;
        const char* text;
    } cases[] = {{12, "12"},
                 {12.5, "12.5"},
                 {13800138000.0, "13800138000"},
                 {0.1 + 0.2, "0.3"},
                 {-0.0, "0"},
                 {1e20, "1E+20"},
                 {-1.5e-7, "-1.5E-07"},
                 {0.0001, "0.0001"},
                 {123456789012345.0, "123456789012345"},
                 {60.0 / 100, "0.6"}};
    for (const auto& c : cases)
        EXPECT_EQ(workbook::GeneralNumberText(c.v), QString::fromLatin1(c.text)) << c.text;
}

} // namespace
