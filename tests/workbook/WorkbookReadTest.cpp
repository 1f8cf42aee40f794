// Reading sheets: the cell kinds of .xlsx, dates and times by the cells' number formats,
// the format chosen by the first bytes, .xls from its own records, and the files that must
// be refused without harm.
#include <QFile>
#include <QTemporaryDir>

#include "WorkbookTestUtil.h"
#include "platform/workbook/NumberFormat.h"

using namespace wbtest;
using workbook::Sheet;
using workbook::Workbook;

namespace {

// Read returns a pointer obtained from m_book, which is a member so that it is still alive while
// the test looks at the sheet.
class WorkbookRead : public ::testing::Test {
protected:
    QString Path(const QString& name) const { return m_dir.filePath(name); }
    // Opens the package and reads Sheet1; nullptr when either fails.
    Sheet* Read(const QByteArray& package) {
        if (!m_book.OpenXlsx(package))
            return nullptr;
        return m_book.Worksheet(QStringLiteral("Sheet1"));
    }
    QTemporaryDir m_dir;
    Workbook m_book;
};

TEST_F(WorkbookRead, CellKinds) {
    // Cells refer to these entries by position, from 0. Entry 1 joins its runs to "rich " with the
    // trailing space kept and the phonetic text left out. In entry 2 _x000D_ becomes a carriage
    // return and _x005F_ an underscore; the x0041_ that follows must not be decoded again together
    // with that underscore, so the text ends in _x0041_.
    const QByteArray sst =
        "<sst xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" count=\"3\">"
        "<si><t>plain</t></si>"
        "<si><r><rPr><b/></rPr><t>ri</t></r><r><t xml:space=\"preserve\">ch </t></r>"
        "<rPh sb=\"0\" eb=\"1\"><t>phonetic</t></rPh><phoneticPr fontId=\"1\"/></si>"
        "<si><t>_x000D_cr_x005F_x0041_</t></si></sst>";
    // Formula cells give their stored value, not the formula, and 1.0000000000000001E-3 must come
    // out as 0.001. The row without a number follows row 4 and so is row 5; its first two cells
    // are columns 1 and 2, E5 jumps to column 5, and the next cell lands in column 6.
    const QByteArray data =
        "<row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c><c r=\"B1\" t=\"s\"><v>1</v></c><c r=\"C1\" "
        "t=\"s\"><v>2</v></c></row>"
        "<row r=\"2\"><c r=\"A2\"><v>12</v></c><c r=\"B2\" t=\"n\"><v>12.5</v></c><c "
        "r=\"C2\"><v>13800138000</v></c>"
        "<c r=\"D2\"><v>1.0000000000000001E-3</v></c></row>"
        "<row r=\"3\"><c r=\"A3\" t=\"str\"><f>A1&amp;\"x\"</f><v>plainx</v></c><c "
        "r=\"B3\"><f>1+1</f><v>2</v></c>"
        "<c r=\"C3\" t=\"b\"><v>1</v></c><c r=\"D3\" t=\"e\"><v>#DIV/0!</v></c><c r=\"E3\" s=\"1\"/></row>"
        "<row r=\"4\"><c r=\"A4\" "
        "t=\"inlineStr\"><is><t>in</t><r><t>line</t></r><rPh><t>x</t></rPh></is></c></row>"
        // cells and rows without references follow the one before them
        "<row><c><v>1</v></c><c><v>2</v></c><c r=\"E5\"><v>5</v></c><c><v>6</v></c></row>"
        "<row r=\"9\"><c r=\"B9\"><v>9</v></c></row>";
    Sheet* s = Read(MakeXlsx({{QStringLiteral("xl/worksheets/sheet1.xml"), SheetXml(data)},
                              {QStringLiteral("xl/sharedStrings.xml"), sst}}));
    ASSERT_NE(s, nullptr) << m_book.Error().toStdString();
    // Positions are 1-based. Cells that were skipped (5,3), that carry only a style (3,5) or that
    // lie in an absent row (6,1) read as empty text, not as an error.
    const struct {
        int row, col;
        const char* text;
    } expect[] = {{1, 1, "plain"},  {1, 2, "rich "},       {1, 3, "\rcr_x0041_"}, {2, 1, "12"},
                  {2, 2, "12.5"},   {2, 3, "13800138000"}, {2, 4, "0.001"},       {3, 1, "plainx"},
                  {3, 2, "2"},      {3, 3, "TRUE"},        {3, 4, "#DIV/0!"},     {3, 5, ""},
                  {4, 1, "inline"}, {5, 1, "1"},           {5, 2, "2"},           {5, 3, ""},
                  {5, 5, "5"},      {5, 6, "6"},           {9, 2, "9"},           {6, 1, ""}};
    for (const auto& e : expect)
        EXPECT_EQ(s->Cell(e.row, e.col), QString::fromUtf8(e.text)) << e.row << "," << e.col;
    // The highest row number counts, not the number of rows: six rows are present, but the last is
    // row 9.
    EXPECT_EQ(s->LastRow(), 9);
}

TEST_F(WorkbookRead, RefusedPackages) {
    // Used below under the wrong part name, where it must fail, and under the right one, where it
    // must open. That shows the missing part is the cause, not the content.
    const QByteArray goodSheet = SheetXml("<row r=\"1\"><c r=\"A1\"><v>1</v></c></row>");
    // The limits are tested one step past the edge: XFD is column 16384, so XFE is 16385; the last
    // row is 1048576; the long text has one character more than kMaxCellChars. The shared string
    // case asks for index 3 in a table of one entry.
    const struct {
        const char* what;
        std::map<QString, QByteArray> parts;
    } cases[] = {
        {"a shared string that does not exist",
         {{QStringLiteral("xl/worksheets/sheet1.xml"), SheetXml("<row><c t=\"s\"><v>3</v></c></row>")},
          {QStringLiteral("xl/sharedStrings.xml"), "<sst xmlns=\"x\"><si><t>a</t></si></sst>"}}},
        {"a cell reference beyond the last column",
         {{QStringLiteral("xl/worksheets/sheet1.xml"),
           SheetXml("<row r=\"1\"><c r=\"XFE1\"><v>1</v></c></row>")}}},
        {"a row beyond the last row",
         {{QStringLiteral("xl/worksheets/sheet1.xml"),
           SheetXml("<row r=\"1048577\"><c><v>1</v></c></row>")}}},
        {"a broken sheet",
         {{QStringLiteral("xl/worksheets/sheet1.xml"), "<worksheet><sheetData><row><c><v>1</v></row>"}}},
        {"a missing sheet part", {{QStringLiteral("xl/worksheets/other.xml"), goodSheet}}},
        {"a text longer than a cell holds",
         {{QStringLiteral("xl/worksheets/sheet1.xml"),
           SheetXml("<row><c t=\"inlineStr\"><is><t>" + QByteArray(workbook::kMaxCellChars + 1, 'x') +
                    "</t></is></c></row>")}}},
    };
    for (const auto& c : cases) {
        // A new Workbook for each case, so that an error text left by an earlier case cannot
        // satisfy the check.
        Workbook book;
        // The refusal may come from opening the package or from reading the sheet. Either passes,
        // as long as no sheet is returned and an error text is set.
        Sheet* s = book.OpenXlsx(MakeXlsx(c.parts)) ? book.Worksheet(QStringLiteral("Sheet1")) : nullptr;
        EXPECT_EQ(s, nullptr) << c.what;
        EXPECT_FALSE(book.Error().isEmpty()) << c.what;
    }
    // No sheet of that name.
    Workbook book;
    ASSERT_TRUE(book.OpenXlsx(MakeXlsx({{QStringLiteral("xl/worksheets/sheet1.xml"), goodSheet}})));
    EXPECT_EQ(book.Worksheet(QStringLiteral("Sheet2")), nullptr);
    EXPECT_FALSE(book.HasSheet(QStringLiteral("Sheet2")));
    // Sheet names are matched without regard to case: the sheet opened above as Sheet1 is also
    // found as SHEET1.
    EXPECT_TRUE(book.HasSheet(QStringLiteral("SHEET1")));
}

TEST_F(WorkbookRead, APartThatUnpacksBeyondItsCapIsRefused) {
    // 80 MB of zeros pack into a small file; the cap stops the read at 64 MB.
    QByteArray big = SheetXml("<row><c><v>1</v></c></row>");
    // The padding is spaces after the sheet's markup, where XML allows white space, so the size is
    // what is under test and not a syntax error.
    big.append(QByteArray(80 * 1024 * 1024, ' '));
    const QByteArray package = MakeXlsx({{QStringLiteral("xl/worksheets/sheet1.xml"), big}});
    // Makes sure the package itself is under 1 MB. A limit on the packed size alone would then not
    // explain the refusal; the unpacked size has to be watched.
    ASSERT_LT(package.size(), 1024 * 1024);
    EXPECT_EQ(Read(package), nullptr);
}

TEST_F(WorkbookRead, TheFormatFollowsTheFirstBytes) {
    const QByteArray xlsx = MakeXlsx({{QStringLiteral("xl/worksheets/sheet1.xml"),
                                       SheetXml("<row><c t=\"inlineStr\"><is><t>zip</t></is></c></row>")}});
    // An .xlsx package named .xls reads as .xlsx.
    testsupport::WriteFile(Path(QStringLiteral("named.xls")), xlsx);
    Workbook a;
    ASSERT_TRUE(a.Open(Path(QStringLiteral("named.xls")))) << a.Error().toStdString();
    EXPECT_EQ(a.GetFormat(), Workbook::Format::Xlsx);
    ASSERT_NE(a.Worksheet(QStringLiteral("Sheet1")), nullptr);
    EXPECT_EQ(a.Worksheet(QStringLiteral("Sheet1"))->Cell(1, 1), QStringLiteral("zip"));

    const struct {
        const char* what;
        QByteArray bytes;
    } bad[] = {{"empty", QByteArray()},
               {"text", "unit,name\n1,a\n"},
               {"a zip header and nothing else", QByteArray("PK\x03\x04", 4) + QByteArray(100, 'x')},
               // a compound-file header without a workbook stream (as an encrypted .xlsx is)
               {"a broken compound file",
                QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) + QByteArray(600, '\0')}};
    for (const auto& b : bad) {
        // Every case overwrites the same file, so the .xlsx name stays constant and only the
        // content differs.
        const QString path = testsupport::WriteFile(Path(QStringLiteral("bad.xlsx")), b.bytes);
        Workbook book;
        const bool opened = book.Open(path);
        // Damage may show up in Open or only when the sheet is read; both count as refused, but an
        // error text is required either way.
        EXPECT_TRUE(!opened || book.Worksheet(QStringLiteral("Sheet1")) == nullptr) << b.what;
        EXPECT_FALSE(book.Error().isEmpty()) << b.what;
    }
    Workbook missing;
    EXPECT_FALSE(missing.Open(Path(QStringLiteral("does-not-exist.xlsx"))));
}

// The same rows, made by openpyxl and saved by LibreOffice as .xls and as .xlsx, give
// the same texts.
TEST_F(WorkbookRead, XlsAndXlsxFromOtherProgramsGiveTheSameTexts) {
    LibreOffice lo;
    if (!lo.Present() || !HaveOpenpyxl())
        GTEST_SKIP()
            << "needs LibreOffice (libreoffice-calc-nogui) and openpyxl (python3-openpyxl): scripts/setup";
    const QString made = Path(QStringLiteral("made.xlsx"));
    // The rows mix numbers with texts that look like numbers: 12 is a number, while "0012" and
    // "60.00%" are texts that must keep their zeros and sign. The second sheet makes the lookup by
    // name matter.
    RunPython(QStringLiteral(R"(
import sys, openpyxl
wb = openpyxl.Workbook()
ws = wb.active
ws.title = "Sheet1"
ws.append(["单元号", "姓名", "电话", "比例", "备注"])
ws.append([12, "张三", 13800138000, 12.5, -7])
ws.append(["0012", "a<b&c", "60.00%", 0.3, " x "])
wb.create_sheet("Other")
wb.save(sys.argv[1])
)"),
              {made});
    // Both files are converted from the same source, so the two readers can be held to one table
    // of expected texts.
    const QString xlsx =
        lo.Convert(made, QStringLiteral("xlsx:Calc MS Excel 2007 XML"), QStringLiteral("lo.xlsx"));
    const QString xls = lo.Convert(made, QStringLiteral("xls:MS Excel 97"), QStringLiteral("lo.xls"));
    ASSERT_FALSE(xlsx.isEmpty());
    ASSERT_FALSE(xls.isEmpty());
    // Numbers are expected as plain text: 13800138000 without an exponent and 0.3 without rounding
    // digits. The spaces around x must survive.
    const QStringList rows[] = {
        {QStringLiteral("单元号"), QStringLiteral("姓名"), QStringLiteral("电话"), QStringLiteral("比例"),
         QStringLiteral("备注")},
        {QStringLiteral("12"), QStringLiteral("张三"), QStringLiteral("13800138000"), QStringLiteral("12.5"),
         QStringLiteral("-7")},
        {QStringLiteral("0012"), QStringLiteral("a<b&c"), QStringLiteral("60.00%"), QStringLiteral("0.3"),
         QStringLiteral(" x ")},
    };
    // The .xls copy under an .xlsx name: the first bytes decide.
    QFile::copy(xls, Path(QStringLiteral("xls-named.xlsx")));
    // The third file holds the .xls bytes under the other extension, so a reader that trusted the
    // name would fail on it.
    for (const QString& file : {xlsx, xls, Path(QStringLiteral("xls-named.xlsx"))}) {
        Workbook book;
        ASSERT_TRUE(book.Open(file)) << file.toStdString() << ": " << book.Error().toStdString();
        Sheet* s = book.Worksheet(QStringLiteral("Sheet1"));
        ASSERT_NE(s, nullptr) << file.toStdString() << ": " << book.Error().toStdString();
        // The table counts from 0 and the sheet from 1, hence the + 1 on both indexes.
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 5; ++c)
                EXPECT_EQ(s->Cell(r + 1, c + 1), rows[r][c])
                    << file.toStdString() << " " << r + 1 << "," << c + 1;
        EXPECT_EQ(s->LastRow(), 3);
    }
}

// One sheet of dates, times and numbers under many number formats, made by openpyxl
// and saved by LibreOffice as .xls and as .xlsx: both give the same text in every cell,
// and so does openpyxl's own .xlsx.
TEST_F(WorkbookRead, DateAndTimeCellsGiveOneTextFromXlsAndXlsx) {
    LibreOffice lo;
    if (!lo.Present() || !HaveOpenpyxl())
        GTEST_SKIP()
            << "needs LibreOffice (libreoffice-calc-nogui) and openpyxl (python3-openpyxl): scripts/setup";
    const QString made = Path(QStringLiteral("dates.xlsx"));
    // Column A the format, B to F the same values under it.
    RunPython(QStringLiteral(R"(
import sys, openpyxl
wb = openpyxl.Workbook()
ws = wb.active
ws.title = "Sheet1"
formats = ["yyyy-mm-dd", "m/d/yyyy", 'yyyy"年"m"月"d"日"', "d-mmm-yy", "mmm-yy", "mm/dd/yy;@",
           "[$-F800]dddd, mmmm dd, yyyy", "hh:mm", "h:mm:ss AM/PM", "mm:ss", "[h]:mm:ss", "h:mm",
           "yyyy-mm-dd hh:mm:ss", "dd/mm/yyyy hh:mm", "yyyy/m/d h:mm", "0.00", "#,##0", "General",
           "[Red]0.00", "0.00E+00", '"d"0', "0%", "[Blue]#,##0;[Red]-#,##0", "@"]
values = [46143.5625, 46143, 0.3, 60, 61, 1.9999999]
for r, f in enumerate(formats, 1):
    ws.cell(r, 1, f)
    for c, v in enumerate(values, 2):
        ws.cell(r, c, v).number_format = f
wb.save(sys.argv[1])
)"),
              {made});
    const QString xls = lo.Convert(made, QStringLiteral("xls:MS Excel 97"), QStringLiteral("lo.xls"));
    ASSERT_FALSE(xls.isEmpty());
    // LibreOffice's .xlsx of the .xls: the same sheet, in LibreOffice's own styles.
    const QString xlsx =
        lo.Convert(xls, QStringLiteral("xlsx:Calc MS Excel 2007 XML"), QStringLiteral("again.xlsx"));
    ASSERT_FALSE(xlsx.isEmpty());

    Workbook fromXls, fromXlsx, fromOpenpyxl;
    ASSERT_TRUE(fromXls.Open(xls));
    ASSERT_TRUE(fromXlsx.Open(xlsx));
    ASSERT_TRUE(fromOpenpyxl.Open(made));
    Sheet* a = fromXls.Worksheet(QStringLiteral("Sheet1"));
    Sheet* b = fromXlsx.Worksheet(QStringLiteral("Sheet1"));
    Sheet* c = fromOpenpyxl.Worksheet(QStringLiteral("Sheet1"));
    ASSERT_TRUE(a && b && c);
    ASSERT_EQ(a->LastRow(), 24);
    for (int r = 1; r <= a->LastRow(); ++r)
        for (int col = 2; col <= 7; ++col) {
            EXPECT_EQ(b->Cell(r, col), a->Cell(r, col)) << a->Cell(r, 1).toStdString() << " col " << col;
            EXPECT_EQ(c->Cell(r, col), a->Cell(r, col)) << a->Cell(r, 1).toStdString() << " col " << col;
        }
    // What the texts are: a date, a time, a date with a time, or the number.
    const struct {
        int row;
        QString b, d, e;
    } expected[] = {
        {1, QStringLiteral("2026-05-01"), QStringLiteral("1899-12-30"), QStringLiteral("1900-02-29")},
        {3, QStringLiteral("2026-05-01"), QStringLiteral("1899-12-30"), QStringLiteral("1900-02-29")},
        {8, QStringLiteral("13:30:00"), QStringLiteral("07:12:00"), QStringLiteral("00:00:00")},
        {13, QStringLiteral("2026-05-01 13:30:00"), QStringLiteral("1899-12-30 07:12:00"),
         QStringLiteral("1900-02-29 00:00:00")},
        {16, QStringLiteral("46143.5625"), QStringLiteral("0.3"), QStringLiteral("60")},
        {19, QStringLiteral("46143.5625"), QStringLiteral("0.3"), QStringLiteral("60")},
        {21, QStringLiteral("46143.5625"), QStringLiteral("0.3"), QStringLiteral("60")},
    };
    for (const auto& e : expected) {
        EXPECT_EQ(b->Cell(e.row, 2), e.b) << e.row;
        EXPECT_EQ(b->Cell(e.row, 4), e.d) << e.row;
        EXPECT_EQ(b->Cell(e.row, 5), e.e) << e.row;
    }
    EXPECT_EQ(b->Cell(1, 6), QStringLiteral("1900-03-01"));
    EXPECT_EQ(b->Cell(8, 7), QStringLiteral("24:00:00")); // 23:59:59.99 rounds up, as from .xls
}

// Formula, boolean, date, time, duration and number cells of one sheet that LibreOffice
// saves as .xls and as .xlsx: both readers give the texts the sheet shows.
TEST_F(WorkbookRead, CellsOfEveryKindGiveOneTextFromXlsAndXlsx) {
    LibreOffice lo;
    if (!lo.Present())
        GTEST_SKIP() << "needs LibreOffice (libreoffice-calc-nogui): scripts/setup";
    // A flat OpenDocument sheet: column A names the case, B holds the cell. Formulas come
    // without a result, so that LibreOffice computes and stores one as it does for a
    // formula typed in.
    constexpr auto cell = &OdsCell;
    const struct {
        const char* what;
        QByteArray cell;
        const char* text;
    } cases[] = {
        {"formula", cell(R"a(table:formula="of:=1+1")a", ""), "2"},
        {"text formula", cell(R"a(table:formula="of:=&quot;a&quot;&amp;&quot;b&quot;")a", ""), "ab"},
        {"empty text formula", cell(R"a(table:formula="of:=&quot;&quot;")a", ""), ""},
        {"error formula", cell(R"a(table:formula="of:=1/0")a", ""), "#DIV/0!"},
        {"date formula", cell(R"a(table:style-name="cd" table:formula="of:=DATE(9999;12;31)")a", ""),
         "9999-12-31"},
        {"boolean formula", cell(R"a(table:formula="of:=1=1")a", ""), "TRUE"},
        {"false formula", cell(R"a(table:formula="of:=1=2")a", ""), "FALSE"},
        {"true",
         cell(R"a(table:style-name="cb" office:value-type="boolean" office:boolean-value="true")a", "TRUE"),
         "TRUE"},
        {"false",
         cell(R"a(table:style-name="cb" office:value-type="boolean" office:boolean-value="false")a", "FALSE"),
         "FALSE"},
        {"last date",
         cell(R"a(table:style-name="cd" office:value-type="date" office:date-value="9999-12-31")a", ""),
         "9999-12-31"},
        {"first date of both calendars",
         cell(R"a(table:style-name="cd" office:value-type="date" office:date-value="1900-03-01")a", ""),
         "1900-03-01"},
        {"a date before 1900",
         cell(R"a(table:style-name="cd" office:value-type="date" office:date-value="1800-01-01")a", ""),
         "1800-01-01"},
        {"date and time",
         cell(R"a(table:style-name="cdt" office:value-type="date" office:date-value="2026-05-01T13:30:00")a",
              ""),
         "2026-05-01 13:30:00"},
        {"time",
         cell(R"a(table:style-name="ct" office:value-type="time" office:time-value="PT13H30M00S")a", ""),
         "13:30:00"},
        {"duration",
         cell(R"a(table:style-name="cdur" office:value-type="time" office:time-value="PT30H05M00S")a", ""),
         "30:05:00"},
        {"long duration",
         cell(R"a(table:style-name="cdur" office:value-type="time" office:time-value="PT250H00M01S")a", ""),
         "250:00:01"},
        {"number", cell(R"a(office:value-type="float" office:value="12")a", "12"), "12"},
        {"fraction", cell(R"a(office:value-type="float" office:value="12.5")a", "12.5"), "12.5"},
        {"negative", cell(R"a(office:value-type="float" office:value="-7")a", "-7"), "-7"},
        {"phone", cell(R"a(office:value-type="float" office:value="13800138000")a", "13800138000"),
         "13800138000"},
        {"text", cell(R"a(office:value-type="string")a", "0012"), "0012"},
    };
    QByteArray rows;
    for (const auto& c : cases)
        rows += "<table:table-row>" + cell(R"a(office:value-type="string")a", c.what) + c.cell +
                "</table:table-row>";
    const QByteArray fods = FlatOds(rows);
    const QString source = testsupport::WriteFile(Path(QStringLiteral("cells.fods")), fods);
    const QString xls = lo.Convert(source, QStringLiteral("xls:MS Excel 97"), QStringLiteral("cells97.xls"));
    const QString xlsx = lo.Convert(source, QStringLiteral("xlsx:Calc MS Excel 2007 XML"));
    ASSERT_FALSE(xls.isEmpty());
    ASSERT_FALSE(xlsx.isEmpty());
    for (const QString& file : {xls, xlsx}) {
        Workbook book;
        ASSERT_TRUE(book.Open(file)) << file.toStdString() << ": " << book.Error().toStdString();
        Sheet* s = book.Worksheet(QStringLiteral("Sheet1"));
        ASSERT_NE(s, nullptr) << file.toStdString() << ": " << book.Error().toStdString();
        int row = 0;
        for (const auto& c : cases) {
            ++row;
            EXPECT_EQ(s->Cell(row, 1), QString::fromUtf8(c.what)) << file.toStdString();
            EXPECT_EQ(s->Cell(row, 2), QString::fromUtf8(c.text)) << file.toStdString() << ": " << c.what;
        }
        EXPECT_EQ(s->LastRow(), row) << file.toStdString();
        EXPECT_EQ(s->LastColumn(), 2) << file.toStdString();
    }
}

// Texts of an .xls file that LibreOffice writes: an empty one in the table of texts, and
// long ones that go on in continuation records, in one and two bytes a character.
TEST_F(WorkbookRead, AnXlsGivesEveryTextOfItsTableOfTexts) {
    LibreOffice lo;
    if (!lo.Present())
        GTEST_SKIP() << "needs LibreOffice (libreoffice-calc-nogui): scripts/setup";
    QString longLatin, longMixed;
    for (int i = 0; i < 9000; ++i)
        longLatin += QChar(u'a' + i % 26);
    for (int i = 0; i < 6000; ++i)
        longMixed += i % 3 ? QChar(u'x') : QChar(0x4E00 + i % 500);
    const auto text = [](const QString& t) {
        // An empty paragraph makes an empty text in the table of texts.
        return t.isEmpty() ? QByteArray("<table:table-cell office:value-type=\"string\"><text:p></text:p>"
                                        "</table:table-cell>")
                           : OdsCell(R"a(office:value-type="string")a", t.toHtmlEscaped().toUtf8());
    };
    QByteArray rows;
    for (const QString& t : {QStringLiteral("单元号"), QString(), QStringLiteral("a<b&c"), longLatin,
                             longMixed, QStringLiteral("末")})
        rows += "<table:table-row>" + text(t) + OdsCell(R"a(table:formula="of:=ROW()*2")a", "") +
                "</table:table-row>";
    const QString source = testsupport::WriteFile(Path(QStringLiteral("texts.fods")), FlatOds(rows));
    const QString xls = lo.Convert(source, QStringLiteral("xls:MS Excel 97"));
    const QString xlsx = lo.Convert(source, QStringLiteral("xlsx:Calc MS Excel 2007 XML"));
    ASSERT_FALSE(xls.isEmpty());
    ASSERT_FALSE(xlsx.isEmpty());
    const QStringList expected = {
        QStringLiteral("单元号"), QString(), QStringLiteral("a<b&c"), longLatin, longMixed,
        QStringLiteral("末")};
    for (const QString& file : {xls, xlsx}) {
        Workbook book;
        ASSERT_TRUE(book.Open(file)) << file.toStdString();
        Sheet* s = book.Worksheet(QStringLiteral("Sheet1"));
        ASSERT_NE(s, nullptr) << file.toStdString() << ": " << book.Error().toStdString();
        for (int r = 1; r <= int(expected.size()); ++r) {
            EXPECT_EQ(s->Cell(r, 1), expected[r - 1]) << file.toStdString() << " row " << r;
            EXPECT_EQ(s->Cell(r, 2), QString::number(r * 2)) << file.toStdString() << " row " << r;
        }
        EXPECT_EQ(s->LastRow(), int(expected.size()));
        EXPECT_EQ(book.Worksheet(QStringLiteral("Sheet2")), nullptr);
        EXPECT_FALSE(book.HasSheet(QStringLiteral("Sheet2")));
    }
    Workbook none;
    ASSERT_TRUE(none.Open(xls));
    EXPECT_EQ(none.Worksheet(QStringLiteral("Other")), nullptr);
    EXPECT_TRUE(none.Error().contains(QStringLiteral("Other"))) << none.Error().toStdString();
}

// A formula whose stored text cannot be found is refused with the cell's name, never
// read as an empty cell.
TEST_F(WorkbookRead, AnXlsFormulaWithoutItsTextIsRefusedNamingTheCell) {
    LibreOffice lo;
    if (!lo.Present())
        GTEST_SKIP() << "needs LibreOffice (libreoffice-calc-nogui): scripts/setup";
    const QByteArray fods = FlatOds(
        "<table:table-row>" + OdsCell(R"a(office:value-type="string")a", "unit") + "</table:table-row>" +
        "<table:table-row>" + OdsCell(R"a(office:value-type="float" office:value="1")a", "1") +
        OdsCell(R"a(table:formula="of:=&quot;Zhang&quot;&amp;&quot;San&quot;")a", "") + "</table:table-row>");
    const QString xls = lo.Convert(testsupport::WriteFile(Path(QStringLiteral("formula.fods")), fods),
                                   QStringLiteral("xls:MS Excel 97"));
    ASSERT_FALSE(xls.isEmpty());
    QFile f(xls);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    QByteArray bytes = f.readAll();
    f.close();
    {
        Workbook book;
        ASSERT_TRUE(book.Open(xls));
        Sheet* s = book.Worksheet(QStringLiteral("Sheet1"));
        ASSERT_NE(s, nullptr) << book.Error().toStdString();
        EXPECT_EQ(s->Cell(2, 2), QStringLiteral("ZhangSan"));
    }
    // The STRING record that holds the formula's text, made into a record of no meaning,
    // or into a shared formula's record that runs past the end of the stream.
    const QByteArray record("\x07\x02\x0B\x00\x08\x00\x00ZhangSan", 15);
    const qsizetype at = bytes.indexOf(record);
    ASSERT_GE(at, 0) << "LibreOffice stored the formula's text otherwise";
    for (const QByteArray& header : {QByteArray("\x34\x12\x0B\x00", 4), QByteArray("\xBC\x04\xFF\xFF", 4)}) {
        QByteArray damaged = bytes;
        damaged.replace(at, 4, header);
        Workbook book;
        ASSERT_TRUE(book.Open(testsupport::WriteFile(Path(QStringLiteral("lost.xls")), damaged)));
        EXPECT_EQ(book.Worksheet(QStringLiteral("Sheet1")), nullptr);
        EXPECT_TRUE(book.Error().contains(QStringLiteral("B2"))) << book.Error().toStdString();
    }
}

// A workbook of the older format (BIFF5: the stream "Book", texts as bytes in the
// workbook's code page), written here record by record: its own arguments are the path,
// the code page, and "password" for a FILEPASS record after the first BOF.
const char* const kBiff5Script = R"py(
import struct, sys
# A BIFF5 workbook ("Book" stream in a compound file) with texts in a code page.
# argv: output path, code page, then "password" to put a FILEPASS record in.
out, cp = sys.argv[1], int(sys.argv[2])
password = len(sys.argv) > 3 and sys.argv[3] == "password"
enc = "cp%d" % cp
def rec(t, data): return struct.pack("<HH", t, len(data)) + data
def s1(t): b = t.encode(enc); return bytes([len(b)]) + b
def s2(t): b = t.encode(enc); return struct.pack("<H", len(b)) + b
texts = {1252: ["Müller €5", "café", "Ärger", "Blätter"], 936: ["张三", "单元号", "代表", "名单"]}[cp]
def sheet(cells):
    body = rec(0x0809, struct.pack("<HHHH", 0x0500, 0x0010, 0x096C, 0x07C9))
    body += rec(0x0200, struct.pack("<HHHHH", 0, 4, 0, 2, 0))
    body += b"".join(cells) + rec(0x000A, b"")
    return body
def label(r, c, t, xf=15): return rec(0x0204, struct.pack("<HHH", r, c, xf) + s2(t))
def number(r, c, v, xf=15): return rec(0x0203, struct.pack("<HHHd", r, c, xf, v))
def rk(r, c, i, xf=15): return rec(0x027E, struct.pack("<HHHI", r, c, xf, (i << 2) | 2))
def boolerr(r, c, v): return rec(0x0205, struct.pack("<HHHBB", r, c, 15, v, 0))
def formula(r, c, result, tokens, xf=15):
    return rec(0x0006, struct.pack("<HHH", r, c, xf) + result + struct.pack("<HIH", 0, 0, len(tokens)) + tokens)
str_tok = bytes([0x17]) + s1(texts[2])
cells1 = [label(0, 0, texts[0]), number(0, 1, 12.5),
          label(1, 0, texts[1]), rk(1, 1, 7),
          formula(2, 0, b"\x00" * 6 + b"\xff\xff", str_tok), rec(0x0207, s2(texts[2])), boolerr(2, 1, 1),
          number(3, 0, 46143, 16), formula(3, 1, struct.pack("<d", 2.0), b"\x1e\x01\x00\x1e\x01\x00\x03")]
cells2 = [label(0, 0, "x")]
font = rec(0x0031, struct.pack("<HHHHHBBBB", 200, 0, 0x7FFF, 400, 0, 0, 0, 0, 0) + s1("Arial"))
def xf(fmt, style):
    return rec(0x00E0, struct.pack("<HHHHHHHH", 0, fmt, 0xFFF5 if style else 0x0001, 0x20, 0, 0, 0, 0))
glob_head = rec(0x0809, struct.pack("<HHHH", 0x0500, 0x0005, 0x096C, 0x07C9))
if password:
    glob_head += rec(0x002F, struct.pack("<HH", 0x1234, 0x5678))
glob_head += rec(0x0042, struct.pack("<H", cp)) + rec(0x0022, struct.pack("<H", 0))
glob_head += font * 5 + rec(0x041E, struct.pack("<H", 164) + s1("yyyy-mm-dd"))
glob_head += b"".join(xf(0, True) for _ in range(15)) + xf(0, False) + xf(164, False)
sheets = [("Sheet1", sheet(cells1)), (texts[3], sheet(cells2))]
bound_len = sum(4 + 6 + len(s1(n)) for n, _ in sheets)
offset = len(glob_head) + bound_len + 4
bounds = b""
for name, body in sheets:
    bounds += rec(0x0085, struct.pack("<IBB", offset, 0, 0) + s1(name))
    offset += len(body)
stream = glob_head + bounds + rec(0x000A, b"") + b"".join(body for _, body in sheets)
size = len(stream)
stream += b"\0" * (max(4096, (size + 511) // 512 * 512) - size)  # a regular stream, whole sectors
nsec = len(stream) // 512
hdr = bytearray(512)
hdr[0:8] = bytes.fromhex("D0CF11E0A1B11AE1")
struct.pack_into("<HHHHH", hdr, 0x18, 0x3E, 3, 0xFFFE, 9, 6)
struct.pack_into("<IIIIIIIII", hdr, 0x2C, 1, 1, 0, 4096, 0xFFFFFFFE, 0, 0xFFFFFFFE, 0, 0)
for i in range(1, 109): struct.pack_into("<I", hdr, 0x4C + 4 * i, 0xFFFFFFFF)
fat = [0xFFFFFFFD, 0xFFFFFFFE] + [3 + i for i in range(nsec - 1)] + [0xFFFFFFFE]
fat += [0xFFFFFFFF] * (128 - len(fat))
def entry(name, kind, child, start, size):
    e = bytearray(128)
    n = name.encode("utf-16-le") + b"\0\0"
    e[0:len(n)] = n
    struct.pack_into("<HBB", e, 64, len(n), kind, 1)
    struct.pack_into("<III", e, 68, 0xFFFFFFFF, 0xFFFFFFFF, child)
    struct.pack_into("<II", e, 116, start, size)
    return bytes(e)
d = entry("Root Entry", 5, 1, 0xFFFFFFFE, 0) + entry("Book", 2, 0xFFFFFFFF, 2, len(stream))
d += b"\0" * (512 - len(d))
open(out, "wb").write(bytes(hdr) + struct.pack("<128I", *fat) + d + stream)
)py";

// Texts of a BIFF5 workbook come in its code page, Western and Chinese; its numbers,
// dates, booleans and formula results as from BIFF8. LibreOffice reads the same file to
// the same texts.
TEST_F(WorkbookRead, AnOlderXlsGivesItsTextsInItsCodePage) {
    if (DebianPython().isEmpty())
        GTEST_SKIP() << "needs Debian's /usr/bin/python3: scripts/setup";
    LibreOffice lo;
    const struct {
        int codePage;
        QStringList texts; // A1, A2, the formula's text in A3, the second sheet's name
    } cases[] = {
        {1252,
         {QStringLiteral("Müller €5"), QStringLiteral("café"), QStringLiteral("Ärger"),
          QStringLiteral("Blätter")}},
        {936,
         {QStringLiteral("张三"), QStringLiteral("单元号"), QStringLiteral("代表"), QStringLiteral("名单")}},
    };
    for (const auto& c : cases) {
        const QString xls = Path(QStringLiteral("biff5-%1.xls").arg(c.codePage));
        RunPython(QString::fromUtf8(kBiff5Script), {xls, QString::number(c.codePage)});
        const QString expected[4][2] = {{c.texts[0], QStringLiteral("12.5")},
                                        {c.texts[1], QStringLiteral("7")},
                                        {c.texts[2], QStringLiteral("TRUE")},
                                        {QStringLiteral("2026-05-01"), QStringLiteral("2")}};
        Workbook book;
        ASSERT_TRUE(book.Open(xls)) << c.codePage << ": " << book.Error().toStdString();
        Sheet* s = book.Worksheet(QStringLiteral("SHEET1"));
        ASSERT_NE(s, nullptr) << c.codePage << ": " << book.Error().toStdString();
        for (int r = 0; r < 4; ++r)
            for (int col = 0; col < 2; ++col)
                EXPECT_EQ(s->Cell(r + 1, col + 1), expected[r][col])
                    << c.codePage << " " << r + 1 << "," << col + 1;
        EXPECT_EQ(s->LastRow(), 4);
        EXPECT_EQ(s->LastColumn(), 2);
        Sheet* other = book.Worksheet(c.texts[3]);
        ASSERT_NE(other, nullptr) << c.codePage << ": " << book.Error().toStdString();
        EXPECT_EQ(other->Cell(1, 1), QStringLiteral("x"));
        EXPECT_EQ(book.Worksheet(QStringLiteral("Sheet3")), nullptr);
        EXPECT_TRUE(book.Error().contains(QStringLiteral("Sheet3"))) << book.Error().toStdString();
        if (!lo.Present())
            continue;
        // LibreOffice's reading of the same file.
        const QString xlsx = lo.Convert(xls, QStringLiteral("xlsx:Calc MS Excel 2007 XML"));
        ASSERT_FALSE(xlsx.isEmpty());
        Workbook theirs;
        ASSERT_TRUE(theirs.Open(xlsx));
        Sheet* t = theirs.Worksheet(QStringLiteral("Sheet1"));
        ASSERT_NE(t, nullptr) << theirs.Error().toStdString();
        for (int r = 0; r < 4; ++r)
            for (int col = 0; col < 2; ++col)
                EXPECT_EQ(t->Cell(r + 1, col + 1), expected[r][col])
                    << "LibreOffice, " << c.codePage << " " << r + 1 << "," << col + 1;
        ASSERT_NE(theirs.Worksheet(c.texts[3]), nullptr) << theirs.Error().toStdString();
    }
}

// A workbook with a password is refused as one, BIFF5 and BIFF8 alike, whatever its
// sheets are named (their names are ciphered too).
TEST_F(WorkbookRead, AnXlsWithAPasswordIsRefusedAsSuch) {
    LibreOffice lo;
    if (DebianPython().isEmpty() || !lo.Present())
        GTEST_SKIP()
            << "needs Debian's /usr/bin/python3 and LibreOffice (libreoffice-calc-nogui): scripts/setup";
    const QString biff5 = Path(QStringLiteral("biff5-password.xls"));
    RunPython(QString::fromUtf8(kBiff5Script), {biff5, QStringLiteral("1252"), QStringLiteral("password")});
    // LibreOffice's BIFF8 file with its WINDOW1 record made into a FILEPASS record.
    const QString source = testsupport::WriteFile(Path(QStringLiteral("plain.fods")),
                                                  FlatOds("<table:table-row>" +
                                                          OdsCell(R"a(office:value-type="string")a", "unit") +
                                                          "</table:table-row>"));
    QFile f(lo.Convert(source, QStringLiteral("xls:MS Excel 97")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    QByteArray bytes = f.readAll();
    const qsizetype at = bytes.indexOf(QByteArray("\x3D\x00\x12\x00", 4));
    ASSERT_GE(at, 0) << "LibreOffice wrote no WINDOW1 record";
    bytes[at] = '\x2F';
    const QString biff8 = testsupport::WriteFile(Path(QStringLiteral("biff8-password.xls")), bytes);
    for (const QString& file : {biff5, biff8}) {
        Workbook book;
        ASSERT_TRUE(book.Open(file)) << file.toStdString();
        for (const QString& sheet : {QStringLiteral("Sheet1"), QStringLiteral("Sheet9")}) {
            EXPECT_EQ(book.Worksheet(sheet), nullptr) << file.toStdString();
            EXPECT_EQ(book.Error(), QStringLiteral("The workbook is protected by a password."))
                << file.toStdString() << " " << sheet.toStdString();
        }
    }
}

TEST(WorkbookNumberFormat, DateKindsAndTexts) {
    using workbook::DateKind;
    using workbook::DateKindOf;
    const struct {
        int id;
        const char* code; // nullptr: not declared
        DateKind kind;
    } kinds[] = {
        {14, nullptr, DateKind::Date},
        {22, nullptr, DateKind::DateTime},
        {20, nullptr, DateKind::Time},
        {47, nullptr, DateKind::Time},
        {46, nullptr, DateKind::Duration},
        {46, "0.00", DateKind::Duration},
        {0, "yyyy-mm-dd", DateKind::None},
        {164, "[h]:mm:ss", DateKind::Duration},
        {164, "[HH]:MM:SS", DateKind::Duration},
        {164, "[mm]:ss", DateKind::Duration},
        {164, "[Red]hh:mm", DateKind::Time},
        {14, "0.00", DateKind::Date},
        {0, nullptr, DateKind::None},
        {2, nullptr, DateKind::None},
        {49, nullptr, DateKind::None},
        {31, nullptr, DateKind::Date},
        {32, nullptr, DateKind::Time},
        {31, "0.00", DateKind::None},
        {164, nullptr, DateKind::None},
        {164, "yyyy\\-mm\\-dd", DateKind::Date},
        {164, "hh:mm", DateKind::Time},
        {164, "mm:ss", DateKind::Time},
        {164, "yyyy/m/d h:mm", DateKind::DateTime},
        {164, "[Red]0.00", DateKind::None},
        {164, "\"d\"0", DateKind::None},
        {164, "General", DateKind::None},
        {164, "0.00E+00", DateKind::None},
    };
    for (const auto& k : kinds)
        EXPECT_EQ(DateKindOf(k.id, k.code ? QString::fromUtf8(k.code) : QString(), k.code != nullptr), k.kind)
            << k.id << " " << (k.code ? k.code : "-");

    using workbook::SerialText;
    EXPECT_EQ(SerialText(46143.5625, DateKind::Date, false), QStringLiteral("2026-05-01"));
    EXPECT_EQ(SerialText(46143.5625, DateKind::Time, false), QStringLiteral("13:30:00"));
    EXPECT_EQ(SerialText(46143.5625, DateKind::DateTime, false), QStringLiteral("2026-05-01 13:30:00"));
    EXPECT_EQ(SerialText(44681, DateKind::Date, true),
              QStringLiteral("2026-05-01")); // 1904 system: 1462 days fewer
    // Days before day 1 count from 1899-12-30, as the programs that write them count.
    EXPECT_EQ(SerialText(0.3, DateKind::Date, false), QStringLiteral("1899-12-30"));
    EXPECT_EQ(SerialText(-5, DateKind::Date, false), QStringLiteral("1899-12-25"));
    EXPECT_EQ(SerialText(-36522, DateKind::Date, false), QStringLiteral("1800-01-01"));
    EXPECT_EQ(SerialText(-693593, DateKind::Date, false), QStringLiteral("0001-01-01"));
    EXPECT_EQ(SerialText(-693594, DateKind::Date, false), QStringLiteral("-693594")); // before the year 1
    EXPECT_EQ(SerialText(2958465, DateKind::Date, false), QStringLiteral("9999-12-31"));
    EXPECT_EQ(SerialText(2958465.5, DateKind::DateTime, false), QStringLiteral("9999-12-31 12:00:00"));
    EXPECT_EQ(SerialText(2958466, DateKind::Date, false), QStringLiteral("2958466"));
    EXPECT_EQ(SerialText(2957003, DateKind::Date, true), QStringLiteral("9999-12-31"));
    // Durations keep their hours beyond a day; a time of day does not.
    EXPECT_EQ(SerialText(1.25347222222222, DateKind::Duration, false), QStringLiteral("30:05:00"));
    EXPECT_EQ(SerialText(1.25347222222222, DateKind::Time, false), QStringLiteral("06:05:00"));
    EXPECT_EQ(SerialText(-0.0625, DateKind::Duration, false), QStringLiteral("-01:30:00"));
    EXPECT_EQ(SerialText(0, DateKind::Duration, false), QStringLiteral("00:00:00"));
    EXPECT_EQ(SerialText(1e300, DateKind::Date, false), QStringLiteral("1E+300"));
    EXPECT_EQ(SerialText(12.5, DateKind::None, false), QStringLiteral("12.5"));
}

TEST(WorkbookNumberFormat, PlainNumberTexts) {
    for (const char* yes : {"0", "12", "-7", "12.5", "0.3", "250", "13800138000", "-0.25"})
        EXPECT_TRUE(workbook::IsPlainNumberText(QString::fromUtf8(yes))) << yes;
    for (const char* no : {"",
                           "07",
                           "007",
                           "1.50",
                           "1.",
                           ".5",
                           "-",
                           "-0",
                           "+1",
                           "1e5",
                           "1E+20",
                           " 1",
                           "1 ",
                           "1,000",
                           "60.00%",
                           "110101199001011234",
                           "110101900101123",
                           "123456789012",
                           "0x10",
                           "١٢",
                           "12a",
                           "NaN",
                           "inf"})
        EXPECT_FALSE(workbook::IsPlainNumberText(QString::fromUtf8(no))) << no;
}

} // namespace
