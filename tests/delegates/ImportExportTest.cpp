// Export of the delegate list to .xlsx and import from .xlsx and .xls, read back by
// openpyxl and LibreOffice; the title-row check; the import replacing the meeting's
// delegates all at once or not at all.
#include <QFile>
#include <functional>

#include "DelegateFixture.h"
#include "core/DbConnection.h"
#include "core/ExcelList.h"
#include "core/ExcelWorksheet.h"
#include "platform/workbook/NumberFormat.h"
#include "platform/workbook/Workbook.h"
#include "support/DbHolder.h"
#include "workbook/WorkbookTestUtil.h"

using namespace delegatetest;
using namespace wbtest;

namespace {

class DelegateExcel : public DelegatePage {
protected:
    // Built from LstText1 to LstText10 of the UI text, so the expected titles follow the language
    // in use. The list counts from 0: Titles()[9] is LstText10, the title of column 10.
    QStringList Titles() const {
        QStringList t;
        for (int c = 1; c <= 10; ++c)
            t << T(("LstText" + std::to_string(c)).c_str());
        return t;
    }

    // A workbook with the given rows (row 1 = the titles unless given) through the layer.
    QString MakeBook(const QString& name, const QList<QStringList>& rows,
                     const QString& sheet = QStringLiteral("Sheet1")) {
        // The template supplies the Sheet1 that is filled here. The sheet pointer is used only
        // while the book is in scope.
        workbook::Workbook book;
        EXPECT_TRUE(book.Open(TemplatePath()));
        workbook::Sheet* s = book.Worksheet(QStringLiteral("Sheet1"));
        // The lists count from 0 and the cells from 1, so rows[0][0] goes to A1. A row shorter
        // than the others leaves the cells to its right as the template has them, which is how the
        // nine-title book is made.
        for (int r = 0; r < rows.size(); ++r)
            for (int c = 0; c < rows[r].size(); ++c)
                s->SetCell(r + 1, c + 1, rows[r][c]);
        const QString path = m_dir.File(QStringLiteral("/") + name);
        EXPECT_TRUE(book.SaveAs(path));
        if (sheet != QStringLiteral("Sheet1")) {
            // Rename the sheet inside the package.
            workbook::ZipPackage zip;
            QFile f(path);
            EXPECT_TRUE(f.open(QIODevice::ReadOnly));
            EXPECT_TRUE(zip.Open(f.readAll()));
            // Every part is read into memory in the order of Names(), because the package is
            // written anew as a whole over the same path.
            std::vector<std::pair<QString, QByteArray>> parts;
            for (const QString& n : zip.Names()) {
                QByteArray b;
                zip.Read(n, &b);
                // The sheet's name stands in the workbook part, so the other parts are copied as
                // they are. The replacement looks for the exact bytes name="Sheet1" and changes
                // nothing if the attribute is written differently.
                if (n == QStringLiteral("xl/workbook.xml"))
                    b.replace("name=\"Sheet1\"", "name=\"" + sheet.toUtf8() + "\"");
                parts.emplace_back(n, b);
            }
            QByteArray out;
            EXPECT_TRUE(workbook::ZipPackage::Write(parts, &out));
            // The reading handle is released before the same path is written again.
            f.close();
            testsupport::WriteFile(path, out);
        }
        return path;
    }

    // Values that a careless writer or reader would change: markup characters, a text that looks
    // like a formula, a percentage, leading zeros, quotes, leading blanks and empty fields. Unit
    // 250 is the highest number the import accepts, as the refusal of 251 further down shows.
    QList<QStringList> Delegates() const {
        return {
            {QStringLiteral("1"), QStringLiteral("张三"), T("cbSex1"), QStringLiteral("汉"),
             QStringLiteral("a<b&c"), QStringLiteral("=1+1"), QStringLiteral("13800138000"),
             QStringLiteral("60.00%"), QStringLiteral("0012"), QStringLiteral("A-01")},
            {QStringLiteral("2"), QStringLiteral("李四"), T("cbSex2"), QString(), QString(), QString(),
             QString(), QString(), QString(), QStringLiteral("2")},
            {QStringLiteral("250"), QStringLiteral("O'Brien \"Jr\""), T("cbSex1"), QStringLiteral("回"),
             QStringLiteral("  lead"), QStringLiteral("x"), QStringLiteral("y"), QStringLiteral("z"),
             QStringLiteral("w"), QStringLiteral("v")},
        };
    }

    // Loads the database anew on each call, so it shows what was really stored and not what the
    // page holds in memory. The parallel lists of the set are joined by index with the unit list
    // giving the length, so the other nine need at least as many entries.
    QList<QStringList> StoredRows() const {
        const CEmployeesSet s = Stored();
        QList<QStringList> rows;
        for (int r = 0; r < s.m_listCellNo.size(); ++r)
            rows << QStringList{s.m_listCellNo[r],       s.m_listEmpName[r],  s.m_listEmpSex[r],
                                s.m_listNationality[r],  s.m_listUnit[r],     s.m_listTitle[r],
                                s.m_listOffice_phone[r], s.m_listdelegacy[r], s.m_listpresidium[r],
                                s.m_listSeatNo[r]};
        return rows;
    }

    // The path is queued first because the click opens the dialog and runs the import before it
    // returns; callers can check the result on the next line.
    void Import(const QString& path) {
        m_files.AnswerNext(path);
        Click(m_page->m_btnImport);
    }

    QString DbRel() const { return QStringLiteral("/Data/") + m_meeting + QStringLiteral(".mdb"); }

    void SetPhoto(const QString& cellNo, const QByteArray& bytes) {
        CDbConnection conn;
        conn.Open(DbRel());
        EXPECT_TRUE(conn.Execute(QStringLiteral("update Employees set Photo = ? where CellNo = ?"),
                                 {QVariant(bytes), QVariant(cellNo)}));
        conn.Close();
    }

    QByteArray PhotoOf(const QString& cellNo) const {
        CDbConnection conn;
        conn.Open(DbRel());
        db::Recordset& rs =
            conn.Query(QStringLiteral("select Photo from Employees where CellNo = ?"), {QVariant(cellNo)});
        const QByteArray photo = rs.IsEOF() ? QByteArray() : rs.Field(QStringLiteral("Photo")).toByteArray();
        conn.Close();
        return photo;
    }
};

TEST_F(DelegateExcel, ExportWritesTheListAsShownToAnXlsxThatOpenpyxlReads) {
    for (const QStringList& d : Delegates()) {
        Fill(d[0], d[1], d[2] == T("cbSex1") ? 0 : 1);
        for (int i = 3; i < 10; ++i)
            Field(i - 1)->setText(d[i]);
        Click(m_page->m_btnNew);
    }
    ASSERT_EQ(StoredRows(), Delegates());
    // The name chosen ends in .xls: the file written is .xlsx.
    m_files.AnswerNext(m_dir.File(QStringLiteral("/list.xls")));
    m_boxes.Clear();
    Click(m_page->m_btnExport);
    EXPECT_EQ(m_boxes.Count(), 0) << LastBox().toStdString(); // no message on success
    const QString path = m_dir.File(QStringLiteral("/list.xlsx"));
    ASSERT_TRUE(QFile::exists(path));
    EXPECT_FALSE(QFile::exists(m_dir.File(QStringLiteral("/list.xls"))));

    if (!HaveOpenpyxl())
        GTEST_SKIP() << "openpyxl for /usr/bin/python3 is not installed (python3-openpyxl)";
    const QJsonObject cells = OpenpyxlCells(path)[QStringLiteral("cells")].toObject();
    QList<QStringList> expected = {Titles()};
    expected += Delegates();
    for (int r = 0; r < expected.size(); ++r)
        for (int c = 0; c < 10; ++c) {
            const QJsonObject cell = cells[workbook::CellName(r + 1, c + 1)].toObject();
            EXPECT_EQ(cell[QStringLiteral("value")].toString(), expected[r][c]) << r + 1 << "," << c + 1;
            if (!expected[r][c].isEmpty()) {
                // Unit numbers and other plain numbers are number cells ("0012" stays a text).
                EXPECT_EQ(cell[QStringLiteral("type")].toString(), workbook::IsPlainNumberText(expected[r][c])
                                                                       ? QStringLiteral("n")
                                                                       : QStringLiteral("s"))
                    << expected[r][c].toStdString();
                EXPECT_EQ(cell[QStringLiteral("align")].toString(), QStringLiteral("left"));
            }
        }
}

TEST_F(DelegateExcel, ExportAfterASearchAndOfAnEmptyList) {
    // The name has no extension, so the export adds .xlsx and the file opened below is empty.xlsx.
    m_files.AnswerNext(m_dir.File(QStringLiteral("/empty")));
    Click(m_page->m_btnExport);
    workbook::Workbook empty;
    ASSERT_TRUE(empty.Open(m_dir.File(QStringLiteral("/empty.xlsx"))));
    workbook::Sheet* e = empty.Worksheet(QStringLiteral("Sheet1"));
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->LastRow(), 1); // the titles only
    EXPECT_EQ(e->Cell(1, 10), Titles()[9]);

    Add(QStringLiteral("1"), QStringLiteral("甲"));
    Add(QStringLiteral("2"), QStringLiteral("乙"));
    // The search leaves only unit 2 in the list. The export writes what the list shows, so the
    // second book has the titles and one delegate, two rows, though the database holds two
    // delegates.
    m_page->m_pLookField->setCurrentIndex(1);
    m_page->m_pLookText->setText(QStringLiteral("乙"));
    Click(m_page->m_btnLookup);
    m_files.AnswerNext(m_dir.File(QStringLiteral("/found.xlsx")));
    Click(m_page->m_btnExport);
    workbook::Workbook found;
    ASSERT_TRUE(found.Open(m_dir.File(QStringLiteral("/found.xlsx"))));
    workbook::Sheet* f = found.Worksheet(QStringLiteral("Sheet1"));
    EXPECT_EQ(f->LastRow(), 2);
    EXPECT_EQ(f->Cell(2, 1), QStringLiteral("2"));
    EXPECT_EQ(f->Cell(2, 2), QStringLiteral("乙"));
    // Add stored 乙-2 as the nationality, so an empty cell here proves that the export takes its
    // texts from the list and not from the database.
    EXPECT_EQ(f->Cell(2, 4), QString()); // the last seven columns are empty after a search
}

TEST_F(DelegateExcel, ExportAsksBeforeReplacingAnotherFileAndReportsFailures) {
    const QString xlsx = testsupport::WriteFile(m_dir.File(QStringLiteral("/old.xlsx")), "old");
    m_files.AnswerNext(m_dir.File(QStringLiteral("/old.xls")));
    m_boxes.AnswerNext(ui::IDNO);
    Click(m_page->m_btnExport);
    ASSERT_EQ(m_boxes.Count(), 1);
    EXPECT_EQ(m_boxes.Boxes()[0].flags & 0x0F, unsigned(ui::MB_YESNO));
    QFile f(xlsx);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("old"));
    f.close();
    m_files.AnswerNext(m_dir.File(QStringLiteral("/old.xls")));
    m_boxes.AnswerNext(ui::IDYES);
    Click(m_page->m_btnExport);
    workbook::Workbook replaced;
    EXPECT_TRUE(replaced.Open(xlsx));

    // Cancel in the file dialog: nothing happens.
    m_boxes.Clear();
    Click(m_page->m_btnExport);
    EXPECT_EQ(m_boxes.Count(), 0);

    // No template: the export says it cannot start; a folder that does not exist: the
    // write fails and says so.
    m_files.AnswerNext(m_dir.File(QStringLiteral("/no/folder/x.xlsx")));
    Click(m_page->m_btnExport);
    ASSERT_EQ(m_boxes.Count(), 1);
    EXPECT_EQ(m_boxes.Boxes()[0].caption, ui::ApplicationTitle());
    EXPECT_TRUE(m_boxes.Boxes()[0].text.startsWith(ReadUiText("Texts", "MsgSaveFailed")));
    EXPECT_EQ(m_boxes.Boxes()[0].flags & 0xF0, unsigned(ui::MB_ICONERROR));
    QFile::remove(m_dir.File(QStringLiteral("/System/test.xlsx")));
    m_files.AnswerNext(m_dir.File(QStringLiteral("/t.xlsx")));
    Click(m_page->m_btnExport);
    ASSERT_EQ(m_boxes.Count(), 2);
    EXPECT_TRUE(m_boxes.Boxes()[1].text.startsWith(ExcelStartFailedText()));
    EXPECT_FALSE(QFile::exists(m_dir.File(QStringLiteral("/t.xlsx"))));
}

// The meeting's database held by another program when the import counts the delegates
// there are: whether any would be lost cannot be told, so one message and nothing is
// replaced, also when the file is free again right after that message.
TEST_F(DelegateExcel, AnImportThatCannotCountTheDelegatesReplacesNothing) {
    Add(QStringLiteral("5"), QStringLiteral("旧代表"));
    const QList<QStringList> before = StoredRows();
    QList<QStringList> rows = {Titles()};
    rows += Delegates();
    const QString path = MakeBook(QStringLiteral("in.xlsx"), rows);

    m_boxes.Clear();
    testsupport::DbHolder holder(m_dir.File(DbRel()));
    ASSERT_TRUE(holder.Held());
    ui::MessageBoxHandler recorder;
    recorder = ui::SetMessageBoxHandler([&](const ui::MessageBoxRequest& r) {
        holder.Release(); // every later step would find the file free
        return recorder(r);
    });
    Import(path);
    ui::SetMessageBoxHandler(recorder);
    ASSERT_EQ(m_boxes.Count(), 1) << m_boxes.Texts().join(QStringLiteral(" | ")).toStdString();
    EXPECT_TRUE(LastBox().contains(m_dir.File(DbRel()))) << LastBox().toStdString();
    EXPECT_EQ(StoredRows(), before);
    EXPECT_EQ(ListColumn(1), QStringList{QStringLiteral("旧代表")});
}

TEST_F(DelegateExcel, ImportAsksThenReplacesTheDelegatesByTheWorkbooksRows) {
    Add(QStringLiteral("5"), QStringLiteral("旧代表"));
    const QList<QStringList> before = StoredRows();
    QList<QStringList> rows = {Titles()};
    rows += Delegates();
    rows.insert(2, QStringList{QString(), QStringLiteral("  ")}); // a blank row is skipped
    rows[1][0] = QStringLiteral("001");                           // stored as unit 1
    const QString path = MakeBook(QStringLiteral("in.xlsx"), rows);
    const QString question = T("MsgImpReplace").arg(QStringLiteral("3"), QStringLiteral("1"));
    ASSERT_TRUE(question.contains(QStringLiteral(" 1 "))) << question.toStdString();

    // No: nothing changes.
    m_boxes.Clear();
    m_boxes.AnswerNext(ui::IDNO);
    Import(path);
    ASSERT_EQ(m_boxes.Count(), 1);
    EXPECT_EQ(m_boxes.Boxes()[0].text, question);
    EXPECT_EQ(m_boxes.Boxes()[0].caption, T("clew"));
    EXPECT_EQ(m_boxes.Boxes()[0].flags & 0x0F, unsigned(ui::MB_YESNO));
    EXPECT_EQ(StoredRows(), before);
    EXPECT_EQ(ListColumn(1), QStringList{QStringLiteral("旧代表")});

    // Yes: the workbook's rows in place of the old ones.
    m_boxes.Clear();
    m_boxes.AnswerNext(ui::IDYES);
    Import(path);
    EXPECT_EQ(m_boxes.Count(), 1) << LastBox().toStdString(); // the question only
    EXPECT_EQ(StoredRows(), Delegates());
    EXPECT_EQ(m_page->m_pCount->text(), QStringLiteral("3"));
    EXPECT_EQ(ListColumn(1),
              (QStringList{QStringLiteral("张三"), QStringLiteral("李四"), Delegates()[2][1]}));
    // Twice: the same three, not six; the question names the three there are.
    m_boxes.Clear();
    m_boxes.AnswerNext(ui::IDYES);
    Import(path);
    ASSERT_EQ(m_boxes.Count(), 1);
    EXPECT_EQ(m_boxes.Boxes()[0].text, T("MsgImpReplace").arg(QStringLiteral("3"), QStringLiteral("3")));
    EXPECT_EQ(StoredRows(), Delegates());
}

// A workbook with only its title row (or only blank rows below it) holds no delegates:
// the meeting's delegates and their photos stay, the list too, and the page says so.
TEST_F(DelegateExcel, AWorkbookWithoutDelegatesChangesNothingAndSaysSo) {
    Add(QStringLiteral("5"), QStringLiteral("旧代表"));
    Add(QStringLiteral("6"), QStringLiteral("另一位"));
    SetPhoto(QStringLiteral("5"), "BM-photo-5");
    const QList<QStringList> before = StoredRows();
    for (const QString& path :
         {MakeBook(QStringLiteral("titles.xlsx"), {Titles()}),
          MakeBook(QStringLiteral("blank.xlsx"), {Titles(), QStringList{QStringLiteral(" "), QString()}})}) {
        m_boxes.Clear();
        Import(path);
        ASSERT_EQ(m_boxes.Count(), 1) << path.toStdString();
        EXPECT_EQ(m_boxes.Boxes()[0].text, T("MsgImpNoRows"));
        EXPECT_EQ(StoredRows(), before);
        EXPECT_EQ(PhotoOf(QStringLiteral("5")), QByteArray("BM-photo-5"));
        EXPECT_EQ(ListColumn(0), (QStringList{QStringLiteral("5"), QStringLiteral("6")}));
        EXPECT_EQ(m_page->m_pCount->text(), QStringLiteral("2"));
    }
}

// 250 delegates replace those there are once the operator agrees; the photos of units
// the workbook still lists stay with their units (a unit stored as "012" is unit 12),
// the others go with their rows.
TEST_F(DelegateExcel, AnImportAfterTheQuestionKeepsThePhotosOfRemainingUnits) {
    Add(QStringLiteral("7"), QStringLiteral("七号"));
    Add(QStringLiteral("100"), QStringLiteral("百号"));
    Add(QStringLiteral("200"), QStringLiteral("二百号"));
    {
        CDbConnection conn;
        conn.Open(DbRel());
        ASSERT_TRUE(conn.Execute(QStringLiteral("insert into Employees (CellNo, EmpName, Grouping) "
                                                "values ('012', '旧格式', '')")));
        conn.Close();
    }
    SetPhoto(QStringLiteral("7"), "BM-seven");
    SetPhoto(QStringLiteral("012"), "BM-twelve");
    SetPhoto(QStringLiteral("100"), "BM-hundred");
    SetPhoto(QStringLiteral("200"), "BM-two-hundred");

    QList<QStringList> rows = {Titles()};
    for (int u = 250; u >= 1; --u) // in another order than the units
        rows << QStringList{QString::number(u), QStringLiteral("代表") + QString::number(u), T("cbSex1")};
    m_boxes.Clear();
    m_boxes.AnswerNext(ui::IDYES);
    Import(MakeBook(QStringLiteral("all.xlsx"), rows));
    ASSERT_EQ(m_boxes.Count(), 1) << LastBox().toStdString();
    EXPECT_EQ(m_boxes.Boxes()[0].text, T("MsgImpReplace").arg(QStringLiteral("250"), QStringLiteral("4")));
    ASSERT_EQ(StoredRows().size(), 250);
    EXPECT_EQ(StoredRows()[0][0], QStringLiteral("250"));
    EXPECT_EQ(m_page->m_pCount->text(), QStringLiteral("250"));
    EXPECT_EQ(PhotoOf(QStringLiteral("7")), QByteArray("BM-seven"));
    EXPECT_EQ(PhotoOf(QStringLiteral("12")), QByteArray("BM-twelve"));
    EXPECT_EQ(PhotoOf(QStringLiteral("100")), QByteArray("BM-hundred"));
    EXPECT_EQ(PhotoOf(QStringLiteral("200")), QByteArray("BM-two-hundred"));
    EXPECT_EQ(PhotoOf(QStringLiteral("1")), QByteArray());
    // Shown with the delegate, as any photo.
    const int row = int(ListColumn(0).indexOf(QStringLiteral("7")));
    ASSERT_GE(row, 0);
    ClickRow(row);
    EXPECT_EQ(m_page->m_pPhotoData, QByteArray("BM-seven"));

    // A smaller list: units 7 and 12 keep theirs, 100 and 200 are gone with their rows.
    m_boxes.Clear();
    m_boxes.AnswerNext(ui::IDYES);
    Import(MakeBook(QStringLiteral("two.xlsx"),
                    {Titles(), QStringList{QStringLiteral("12"), QStringLiteral("十二")},
                     QStringList{QStringLiteral("7"), QStringLiteral("七")}}));
    ASSERT_EQ(m_boxes.Count(), 1);
    EXPECT_EQ(m_boxes.Boxes()[0].text, T("MsgImpReplace").arg(QStringLiteral("2"), QStringLiteral("250")));
    EXPECT_EQ(ListColumn(0), (QStringList{QStringLiteral("12"), QStringLiteral("7")}));
    EXPECT_EQ(PhotoOf(QStringLiteral("7")), QByteArray("BM-seven"));
    EXPECT_EQ(PhotoOf(QStringLiteral("12")), QByteArray("BM-twelve"));
    CDbConnection conn;
    conn.Open(DbRel());
    EXPECT_EQ(conn.Query(QStringLiteral("select count(*) as n from Employees where length(Photo) > 0"))
                  .Field(QStringLiteral("n"))
                  .toInt(),
              2);
    conn.Close();
}

TEST_F(DelegateExcel, RefusedWorkbooksChangeNothing) {
    Add(QStringLiteral("5"), QStringLiteral("旧代表"));
    const QList<QStringList> before = StoredRows();
    QStringList blank = Titles();
    blank[3] += QStringLiteral(" ");
    QStringList shortTitles = Titles();
    shortTitles.removeLast();
    const QStringList good = Delegates()[0];
    const struct {
        const char* what;
        QString path;
        QString detail; // the line below the fixed text, when there is one to check
    } cases[] = {
        {"a title with an extra blank", MakeBook(QStringLiteral("blank.xlsx"), {blank, good}),
         T("MsgImpTitle").arg(QStringLiteral("D"), Titles()[3], blank[3])},
        {"nine titles", MakeBook(QStringLiteral("short.xlsx"), {shortTitles, good}),
         T("MsgImpTitle").arg(QStringLiteral("J"), Titles()[9], QString())},
        {"no sheet Sheet1",
         MakeBook(QStringLiteral("other.xlsx"), {Titles(), good}, QStringLiteral("Delegates"))},
        {"a text file",
         testsupport::WriteFile(m_dir.File(QStringLiteral("/text.xlsx")), "单元号,姓名\n1,a\n")},
        {"a compound file without a workbook (as an encrypted .xlsx is)",
         testsupport::WriteFile(m_dir.File(QStringLiteral("/enc.xlsx")),
                                QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) + QByteArray(1024, '\0'))},
    };
    for (const auto& c : cases) {
        m_boxes.Clear();
        Import(c.path);
        ASSERT_EQ(m_boxes.Count(), 1) << c.what;
        EXPECT_TRUE(m_boxes.Boxes()[0].text.startsWith(ExcelFormatText())) << c.what;
        if (!c.detail.isEmpty())
            EXPECT_EQ(m_boxes.Boxes()[0].text, ExcelFormatText() + QStringLiteral("\n") + c.detail) << c.what;
        EXPECT_EQ(m_boxes.Boxes()[0].caption, QStringLiteral("Error")) << c.what;
        EXPECT_EQ(m_boxes.Boxes()[0].flags & 0xF0, unsigned(ui::MB_ICONERROR)) << c.what;
        EXPECT_EQ(StoredRows(), before) << c.what;
        EXPECT_EQ(ListColumn(0), QStringList{QStringLiteral("5")}) << c.what;
    }
    // Cancel: nothing.
    m_boxes.Clear();
    Click(m_page->m_btnImport);
    EXPECT_EQ(m_boxes.Count(), 0);
}

// A row that cannot be imported is named with its row, the unit-number column's title
// and the reason, in the interface language; nothing is imported.
TEST_F(DelegateExcel, ARefusedRowIsNamedWithItsColumnAndReason) {
    Add(QStringLiteral("5"), QStringLiteral("旧代表"));
    const QList<QStringList> before = StoredRows();
    const QStringList good = Delegates()[0];
    QStringList unit0 = good, unit251 = good, unitText = good, noUnit = good, other = good;
    unit0[0] = QStringLiteral("0");
    unit251[0] = QStringLiteral("251");
    unitText[0] = QStringLiteral("1a");
    noUnit[0] = QString();
    other[0] = QStringLiteral("2");
    for (const char* language :
         {"/System/Menu/menu.ini", "/System/Menu/menu_e.ini", "/System/Menu/menu_p.ini"}) {
        m_dir.UseLanguage(QString::fromLatin1(language));
        const auto line = [](int row, const QString& reason) {
            return T("MsgImpRow").arg(QString::number(row), T("LstText1"), reason) + QStringLiteral("\n") +
                   T("MsgImpKept");
        };
        const struct {
            const char* what;
            QList<QStringList> rows;
            QString text;
        } cases[] = {
            {"unit 0", {Titles(), unit0}, line(2, T("MsgImpUnitBad").arg(QStringLiteral("0")))},
            {"unit 251", {Titles(), other, unit251}, line(3, T("MsgImpUnitBad").arg(QStringLiteral("251")))},
            {"a unit that is no number",
             {Titles(), unitText},
             line(2, T("MsgImpUnitBad").arg(QStringLiteral("1a")))},
            {"no unit", {Titles(), other, noUnit}, line(3, T("MsgImpUnitEmpty"))},
            {"one unit twice",
             {Titles(), good, other, good},
             line(4, T("MsgImpUnitTwice").arg(QStringLiteral("1"), QStringLiteral("2")))},
        };
        for (const auto& c : cases) {
            m_boxes.Clear();
            Import(MakeBook(QStringLiteral("row.xlsx"), c.rows));
            ASSERT_EQ(m_boxes.Count(), 1) << language << " " << c.what;
            EXPECT_EQ(m_boxes.Boxes()[0].text, c.text) << language << " " << c.what;
            EXPECT_FALSE(T("MsgImpRow").isEmpty() || T("MsgImpUnitBad").isEmpty()) << language;
            EXPECT_EQ(m_boxes.Boxes()[0].caption, T("clew")) << c.what;
            EXPECT_EQ(m_boxes.Boxes()[0].flags & 0xF0, unsigned(ui::MB_ICONERROR)) << c.what;
            EXPECT_EQ(StoredRows(), before) << c.what;
        }
    }
}

// An exported list saved again by LibreOffice as .xlsx and as .xls (and the .xls under an
// .xlsx name) imports as the same delegates.
TEST_F(DelegateExcel, WorkbooksSavedByLibreOfficeImport) {
    LibreOffice lo;
    if (!lo.Present())
        GTEST_SKIP()
            << "LibreOffice (soffice) is not installed: scripts/setup installs libreoffice-calc-nogui";
    QList<QStringList> rows = {Titles()};
    rows += Delegates();
    const QString ours = MakeBook(QStringLiteral("ours.xlsx"), rows);
    // The part after the colon names LibreOffice's export filter, which decides the format
    // written.
    const QString xlsx =
        lo.Convert(ours, QStringLiteral("xlsx:Calc MS Excel 2007 XML"), QStringLiteral("lo.xlsx"));
    const QString xls = lo.Convert(ours, QStringLiteral("xls:MS Excel 97"), QStringLiteral("lo.xls"));
    ASSERT_FALSE(xlsx.isEmpty());
    ASSERT_FALSE(xls.isEmpty());
    // Old binary content under the new extension: the import has to recognise the format by the
    // content and not by the name.
    const QString renamed = m_dir.File(QStringLiteral("/xls-inside.xlsx"));
    QFile::copy(xls, renamed);
    for (const QString& path : {xlsx, xls, renamed}) {
        // Each pass starts from an emptied meeting. Otherwise the second and third would find the
        // delegates of the first and succeed even if nothing was imported.
        Click(m_page->m_btnReload);
        m_boxes.AnswerNext(ui::IDYES);
        Click(m_page->m_btnClear);
        // Drops the question asked by the clear, so that the count after the import is its own.
        m_boxes.Clear();
        Import(path);
        EXPECT_EQ(m_boxes.Count(), 0) << path.toStdString() << ": " << LastBox().toStdString();
        EXPECT_EQ(StoredRows(), Delegates()) << path.toStdString();
    }
}

// Damaged copies of an .xls that LibreOffice saved: each is refused with the format
// message and what is wrong below it, and the meeting keeps its delegates.
TEST_F(DelegateExcel, DamagedXlsFilesChangeNothing) {
    LibreOffice lo;
    if (!lo.Present())
        GTEST_SKIP()
            << "LibreOffice (soffice) is not installed: scripts/setup installs libreoffice-calc-nogui";
    QList<QStringList> rows = {Titles()};
    rows += Delegates();
    const QString xls =
        lo.Convert(MakeBook(QStringLiteral("ours.xlsx"), rows), QStringLiteral("xls:MS Excel 97"));
    ASSERT_FALSE(xls.isEmpty());
    QFile f(xls);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    Add(QStringLiteral("5"), QStringLiteral("旧代表"));
    const QList<QStringList> before = StoredRows();
    const qsizetype window = bytes.indexOf(QByteArray("\x3D\x00\x12\x00", 4)); // WINDOW1
    ASSERT_GE(window, 0);
    const qsizetype bof = bytes.indexOf(QByteArray("\x09\x08\x10\x00\x00\x06\x10\x00", 8)); // Sheet1's BOF
    ASSERT_GE(bof, 0);
    const QString unreadable = QStringLiteral("The file is no readable workbook.");
    const struct {
        const char* what;
        std::function<void(QByteArray*)> damage;
        QString detail;
    } cases[] = {
        {"a password (FILEPASS)", [&](QByteArray* b) { (*b)[window] = '\x2F'; },
         QStringLiteral("The workbook is protected by a password.")},
        {"cut to half its size", [](QByteArray* b) { b->truncate(b->size() / 2); }, unreadable},
        {"the sheet's records overwritten",
         [&](QByteArray* b) { b->replace(bof, 64, QByteArray(64, '\xFF')); }, unreadable},
        {"the compound file's sector size", [](QByteArray* b) { (*b)[0x1E] = 30; }, unreadable},
    };
    for (const auto& c : cases) {
        QByteArray damaged = bytes;
        c.damage(&damaged);
        m_boxes.Clear();
        Import(testsupport::WriteFile(m_dir.File(QStringLiteral("/damaged.xls")), damaged));
        ASSERT_EQ(m_boxes.Count(), 1) << c.what;
        EXPECT_EQ(m_boxes.Boxes()[0].text, ExcelFormatText() + QStringLiteral("\n") + c.detail) << c.what;
        EXPECT_EQ(m_boxes.Boxes()[0].caption, QStringLiteral("Error")) << c.what;
        EXPECT_EQ(StoredRows(), before) << c.what;
        EXPECT_EQ(ListColumn(0), QStringList{QStringLiteral("5")}) << c.what;
    }
}

// A list typed in LibreOffice with formulas, a boolean, a date and a duration, saved as
// .xls and as .xlsx: both import as the same delegates, every cell as the sheet shows it.
TEST_F(DelegateExcel, FormulasBooleansDatesAndDurationsOfXlsAndXlsxImportAsShown) {
    LibreOffice lo;
    if (!lo.Present())
        GTEST_SKIP()
            << "LibreOffice (soffice) is not installed: scripts/setup installs libreoffice-calc-nogui";
    QByteArray rows = "<table:table-row>";
    for (const QString& title : Titles())
        rows += OdsCell(R"a(office:value-type="string")a", title.toHtmlEscaped().toUtf8());
    rows += "</table:table-row><table:table-row>";
    for (const char* c : {
             R"a(table:formula="of:=2-1")a",                               // unit 1
             R"a(table:formula="of:=&quot;张&quot;&amp;&quot;三&quot;")a", // name
             "",                                                           // sex: below
             R"a(table:style-name="Default")a",                            // nationality: none
             R"a(table:style-name="cd" office:value-type="date" office:date-value="9999-12-31")a",
             R"a(table:style-name="cb" office:value-type="boolean" office:boolean-value="true")a",
             R"a(office:value-type="float" office:value="13800138000")a",
             R"a(table:style-name="cdur" office:value-type="time" office:time-value="PT30H05M00S")a",
             R"a(table:formula="of:=1=1")a",
             R"a(table:formula="of:=&quot;A-&quot;&amp;TEXT(1;&quot;00&quot;)")a",
         })
        rows += *c ? OdsCell(c, "") : OdsCell(R"a(office:value-type="string")a", T("cbSex1").toUtf8());
    rows += "</table:table-row>";
    const QString source = testsupport::WriteFile(m_dir.File(QStringLiteral("/typed.fods")), FlatOds(rows));
    const QString xls = lo.Convert(source, QStringLiteral("xls:MS Excel 97"));
    const QString xlsx = lo.Convert(source, QStringLiteral("xlsx:Calc MS Excel 2007 XML"));
    ASSERT_FALSE(xls.isEmpty());
    ASSERT_FALSE(xlsx.isEmpty());
    const QList<QStringList> expected = {{QStringLiteral("1"), QStringLiteral("张三"), T("cbSex1"), QString(),
                                          QStringLiteral("9999-12-31"), QStringLiteral("TRUE"),
                                          QStringLiteral("13800138000"), QStringLiteral("30:05:00"),
                                          QStringLiteral("TRUE"), QStringLiteral("A-01")}};
    for (const QString& path : {xls, xlsx}) {
        Click(m_page->m_btnReload);
        m_boxes.AnswerNext(ui::IDYES);
        Click(m_page->m_btnClear);
        m_boxes.Clear();
        Import(path);
        EXPECT_EQ(m_boxes.Count(), 0) << path.toStdString() << ": " << LastBox().toStdString();
        EXPECT_EQ(StoredRows(), expected) << path.toStdString();
    }
}

TEST_F(DelegateExcel, AnImportThatFailsHalfwayKeepsTheOldDelegates) {
    Add(QStringLiteral("5"), QStringLiteral("旧代表"));
    {
        CDbConnection conn;
        conn.Open(QStringLiteral("/Data/") + m_meeting + QStringLiteral(".mdb"));
        ASSERT_TRUE(conn.Execute(
            QStringLiteral("create trigger refuse before insert on Employees "
                           "when new.EmpName = '李四' begin select raise(abort, 'refused'); end")));
        conn.Close();
    }
    SetPhoto(QStringLiteral("5"), "BM-five");
    QList<QStringList> rows = {Titles()};
    rows += Delegates(); // the second row is refused by the database
    rows[1][0] = QStringLiteral("5");
    m_boxes.Clear();
    m_boxes.AnswerNext(ui::IDYES);
    Import(MakeBook(QStringLiteral("half.xlsx"), rows));
    EXPECT_GE(m_boxes.Count(), 1); // the database's error
    ASSERT_EQ(StoredRows().size(), 1);
    EXPECT_EQ(StoredRows()[0][1], QStringLiteral("旧代表"));
    EXPECT_EQ(ListColumn(1), QStringList{QStringLiteral("旧代表")});
    EXPECT_EQ(m_page->m_pCount->text(), QStringLiteral("1"));
    EXPECT_EQ(PhotoOf(QStringLiteral("5")), QByteArray("BM-five")); // the photo is still there
}

TEST(ExcelProcedures, ReadRowAndExportNames) {
    workbook::Workbook book;
    ASSERT_TRUE(book.Open(TemplatePath()));
    // ReadRow reaches columns past Z by their two-letter names.
    auto shared = std::make_shared<workbook::Workbook>();
    ASSERT_TRUE(shared->Open(TemplatePath()));
    workbook::Sheet* s = shared->Worksheet(QStringLiteral("Sheet1"));
    // Column 26 is the last with a one-letter name; 27 is AA and 28 is AB.
    s->SetCell(3, 26, QStringLiteral("Z"));
    s->SetCell(3, 27, QStringLiteral("AA"));
    s->SetCell(3, 28, QStringLiteral("AB"));
    const CExcelWorksheet sheet(shared, s);
    // An old entry in the output list, which ReadRow has to replace rather than append to.
    QStringList texts{QStringLiteral("stale")};
    // Both column bounds are included, so 25 to 28 gives four texts. Column Y was not written and
    // still has its empty entry, which keeps the positions right.
    ASSERT_EQ(ReadRow(sheet, 3, 25, 28, &texts), 1);
    EXPECT_EQ(texts,
              (QStringList{QString(), QStringLiteral("Z"), QStringLiteral("AA"), QStringLiteral("AB")}));
    ASSERT_EQ(ReadRow(sheet, 3, 27, 27, &texts), 1);
    EXPECT_EQ(texts, QStringList{QStringLiteral("AA")});
    // Without a sheet the result is 0 and the list is emptied, so a caller cannot go on with the
    // texts of the row read before.
    EXPECT_EQ(ReadRow(CExcelWorksheet(), 1, 1, 10, &texts), 0);
    EXPECT_TRUE(texts.isEmpty());
    EXPECT_EQ(sheet.GetUsedRange().GetRows().GetCount(), 3);

    // An ending .xls in either case gets an x added, which keeps the user's capitals: .XLS becomes
    // .XLSx. An .xlsx name stays, and any other ending is kept with .xlsx after it, so b.csv
    // becomes b.csv.xlsx.
    EXPECT_EQ(ExportPathFor(QStringLiteral("/a/b.xls")), QStringLiteral("/a/b.xlsx"));
    EXPECT_EQ(ExportPathFor(QStringLiteral("/a/b.XLS")), QStringLiteral("/a/b.XLSx"));
    EXPECT_EQ(ExportPathFor(QStringLiteral("/a/b.xlsx")), QStringLiteral("/a/b.xlsx"));
    EXPECT_EQ(ExportPathFor(QStringLiteral("/a/b")), QStringLiteral("/a/b.xlsx"));
    EXPECT_EQ(ExportPathFor(QStringLiteral("/a/b.csv")), QStringLiteral("/a/b.csv.xlsx"));
}

} // namespace
