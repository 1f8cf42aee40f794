// The sign-in query page: the expected, present and absent lists selected by the stored
// sign texts, NULL cells, the counts handed over, and the export read back by openpyxl.
#include <QAccessible>
#include <QFile>
#include <QLineEdit>

#include "ExportReader.h"
#include "PostFixture.h"
#include "core/ExcelList.h"
#include "post/SignQueryDlg.h"

using namespace posttest;

namespace {

// Tests the sign-in query page on a bare parent window, without the dialog that normally owns it.
// The fixture does the owner's part: it creates the page, sets the meeting name and both counts,
// and moves them into the fields with UpdateData(false). Each list button then reads the delegates
// of that meeting into the one list, and the export writes what this list holds. Message boxes and
// file choices go through the recorders of the base fixture, so tests can count and answer them.
class SignQuery : public PostFixture {
protected:
    void SetUp() override {
        PostFixture::SetUp();
        m_frame.setFixedSize(1024, 741);
        m_page.Create(&m_frame);
        m_page.setGeometry(200, 40, 816, 655);
        m_page.m_strMeetingName = m_meeting;
        m_page.m_strExpected = QStringLiteral("6");
        m_page.m_strPresent = QStringLiteral("4");
        // Moves the member strings into the controls; without it the count fields would not show
        // the 6 and 4 set above.
        m_page.UpdateData(false);
        m_page.show();
        m_frame.show();
    }

    // Reads whole rows back as text, so a cell in the wrong column fails the comparison as well as
    // a wrong value.
    QList<QStringList> Rows() const {
        QList<QStringList> rows;
        for (int r = 0; r < m_page.m_listDelegates.GetItemCount(); ++r) {
            QStringList cells;
            for (int c = 0; c < CSignQueryDlg::kColumns; ++c)
                cells << m_page.m_listDelegates.GetItemText(r, c);
            rows << cells;
        }
        return rows;
    }
    QStringList Column(int c) const {
        QStringList out;
        for (const QStringList& r : Rows())
            out << r[c];
        return out;
    }

    // Declared before m_page: members are destroyed in reverse order, so the page is gone before
    // its parent, which would otherwise delete it as a child.
    QWidget m_frame;
    CSignQueryDlg m_page;
};

TEST_F(SignQuery, ListsSelectByTheStoredSignTexts) {
    // The expected list comes first and last: the repeat shows that a click replaces the rows of
    // the previous list instead of adding to them.
    struct Case {
        CGradientButton* button;
        QStringList units;
    } cases[] = {
        {&m_page.m_btnExpected, {"1", "2", "3", "4", "5", "6"}},
        // Unit 3 never signed, unit 4 signed under another language file: expected only.
        {&m_page.m_btnPresent, {"1", "5"}},
        {&m_page.m_btnAbsent, {"2", "6"}},
        {&m_page.m_btnExpected, {"1", "2", "3", "4", "5", "6"}},
    };
    for (const Case& c : cases) {
        Click(*c.button);
        EXPECT_EQ(Column(0), c.units) << c.button->text().toStdString();
    }
    EXPECT_EQ(m_boxes.Count(), 0);
}

TEST_F(SignQuery, CellsInColumnOrderAndNullCellsEmpty) {
    Click(m_page.m_btnPresent);
    const QList<QStringList> rows = Rows();
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0], (QStringList{"1", "张三", "男", "汉", "一厂", "厂长", "010-1", "北京", "是", "A1"}));
    // The row after a full one: its NULL cells are empty, never the cells above.
    EXPECT_EQ(rows[1], (QStringList{"5", "", "", "", "", "", "", "", "", "A5"}));
    // Column c takes its heading from key MsgClew(c + 1): column 0 from MsgClew1, column 9 from
    // MsgClew10.
    for (int c = 0; c < CSignQueryDlg::kColumns; ++c)
        EXPECT_EQ(m_page.m_listDelegates.GetHeaderCtrl()->m_headings.value(c),
                  T("FrmRegque", ("MsgClew" + std::to_string(c + 1)).c_str()));
    EXPECT_EQ(m_page.Titles(), m_page.m_listDelegates.GetHeaderCtrl()->m_headings);
}

TEST_F(SignQuery, CountFieldsShowTheHandedValuesReadOnly) {
    // The stored counts, also where they disagree with the rows listed.
    m_page.m_strExpected = QStringLiteral("60");
    m_page.m_strPresent = QStringLiteral("58");
    // Changing the members alone leaves the fields as they were; this call brings 60 and 58 on
    // screen.
    m_page.UpdateData(false);
    Click(m_page.m_btnPresent);
    EXPECT_EQ(m_page.m_pExpected->text(), QStringLiteral("60"));
    EXPECT_EQ(m_page.m_pPresent->text(), QStringLiteral("58"));
    EXPECT_TRUE(m_page.m_pExpected->isReadOnly());
    EXPECT_TRUE(m_page.m_pPresent->isReadOnly());
    // Two rows beside a count of 58: the fields are not recalculated from the list.
    EXPECT_EQ(m_page.m_listDelegates.GetItemCount(), 2);
}

TEST_F(SignQuery, MissingMeetingDatabaseIsReportedAndTheListStaysEmpty) {
    Click(m_page.m_btnExpected);
    // The list has to be full first; only then does the zero below show that a failed query also
    // removes the old rows.
    ASSERT_EQ(m_page.m_listDelegates.GetItemCount(), 6);
    ASSERT_TRUE(QFile::remove(m_dir.File(DbPath(m_meeting))));
    Click(m_page.m_btnExpected);
    EXPECT_EQ(m_page.m_listDelegates.GetItemCount(), 0);
    // At least one box; the exact number of reports is left open.
    EXPECT_GE(m_boxes.Count(), 1);
    EXPECT_FALSE(QFile::exists(m_dir.File(DbPath(m_meeting)))) << "opening must not create the database";
}

TEST_F(SignQuery, ExportWritesExactlyTheListBelowTheHeadings) {
    if (!wbtest::HaveOpenpyxl())
        GTEST_SKIP() << "python3-openpyxl is not installed for /usr/bin/python3";
    SetQueryListExport(&ExportList);
    struct Case {
        CGradientButton* button;
        const char* file;
    } cases[] = {{&m_page.m_btnExpected, "/expected.xlsx"}, {&m_page.m_btnAbsent, "/absent.xlsx"}};
    for (const Case& c : cases) {
        Click(*c.button);
        const QString path = m_dir.File(c.file);
        m_files.AnswerNext(path);
        Click(m_page.m_btnExport);
        ASSERT_TRUE(QFile::exists(path)) << m_boxes.Texts().join(QStringLiteral("|")).toStdString();
        const ReadBack back = ReadExport(path);
        EXPECT_EQ(back.rows, Trimmed(QList<QStringList>{m_page.Titles()} + Rows()));
        EXPECT_TRUE(back.cellsAsWritten);
        EXPECT_GT(back.numberCells, 0); // the unit numbers, as numbers
    }
    EXPECT_EQ(m_boxes.Count(), 0) << m_boxes.Texts().join(QStringLiteral("|")).toStdString();
}

TEST_F(SignQuery, EmptyListExportsTheHeadingRowOnly) {
    if (!wbtest::HaveOpenpyxl())
        GTEST_SKIP() << "python3-openpyxl is not installed for /usr/bin/python3";
    SetQueryListExport(&ExportList);
    const QString path = m_dir.File(QStringLiteral("/empty.xlsx"));
    m_files.AnswerNext(path);
    // No list button was clicked, so there are no rows, and the export still has to produce a
    // file.
    Click(m_page.m_btnExport);
    EXPECT_EQ(ReadExport(path).rows, QList<QStringList>{m_page.Titles()});
}

TEST_F(SignQuery, ExportWithoutTheEngineReportsTheStartFailure) {
    Click(m_page.m_btnExpected);
    // No export procedure was set in this test, which is what makes the export fail.
    Click(m_page.m_btnExport);
    ASSERT_EQ(m_boxes.Count(), 1);
    EXPECT_EQ(m_boxes.Boxes()[0].text, QStringLiteral("Create Excel Service Failed!"));
    EXPECT_EQ(m_boxes.Boxes()[0].caption, QStringLiteral("ERROR"));
    // The mask 0xF0 keeps the icon bits of the message box flags and drops the button bits, so
    // only the icon is compared.
    EXPECT_EQ(m_boxes.Boxes()[0].flags & 0xF0, unsigned(ui::MB_ICONERROR));
    // The failure is reported before a file name is asked for.
    EXPECT_TRUE(m_files.Requests().isEmpty());
}

TEST_F(SignQuery, CancelledFileChoiceWritesNothing) {
    SetQueryListExport(&ExportList);
    // An empty name stands for a cancelled choice; it is asked for once and is not reported as an
    // error.
    m_files.AnswerNext(QString());
    Click(m_page.m_btnExport);
    EXPECT_EQ(m_files.Requests().size(), 1);
    EXPECT_EQ(m_boxes.Count(), 0);
}

TEST_F(SignQuery, ReturnButtonAsksTheOwnerAndControlsHaveNames) {
    int returns = 0;
    // The page only sends the signal and does not hide itself here; what follows is up to its
    // owner.
    QObject::connect(&m_page, &CSignQueryDlg::ReturnRequested, [&] { ++returns; });
    Click(m_page.m_btnReturn);
    EXPECT_EQ(returns, 1);
    for (QWidget* w : std::initializer_list<QWidget*>{
             &m_page.m_btnExpected, &m_page.m_btnPresent, &m_page.m_btnAbsent, &m_page.m_btnExport,
             &m_page.m_btnReturn, m_page.m_pExpected, m_page.m_pPresent, &m_page.m_listDelegates}) {
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(w);
        ASSERT_NE(a, nullptr);
        EXPECT_FALSE(a->text(QAccessible::Name).isEmpty()) << w->objectName().toStdString();
    }
}

} // namespace
