#include <QFile>
#include <gtest/gtest.h>

#include "core/ConfApp.h"
#include "core/DbConnection.h"
#include "core/EmployeesSet.h"
#include "core/MeetingDb.h"
#include "core/MeetingPaths.h"
#include "core/OvertureSet.h"
#include "core/SignInSet.h"
#include "platform/db/SqliteDatabase.h"
#include "support/TestSupport.h"

using testsupport::MessageBoxRecorder;
using testsupport::ProgramDir;

namespace {

// A program directory with one fresh meeting database, its path in Path().
class MeetingDbTest : public ::testing::Test {
protected:
    // A failing ASSERT in SetUp keeps gtest from running the test body. The boxes are cleared
    // last, so counts in the tests begin at zero.
    void SetUp() override {
        ASSERT_EQ(CreateMeetingDatabase(kName), MeetingDbResult::Created);
        ASSERT_TRUE(MeetingDbPath(kName, &m_path));
        boxes.Clear();
    }
    const QString& Path() const { return m_path; }

    // Runs a query directly on the file and gives the rows as text, "|" between values.
    QStringList Rows(const QString& sql, const QVariantList& params = {}) {
        // A separate connection, so the result shows what has reached the file and not what a
        // record object still holds.
        QString error;
        auto db = db::SqliteDatabase::Open(pd.File(m_path), &error);
        EXPECT_TRUE(db) << error.toStdString();
        QStringList out;
        db::Recordset rs;
        // A failure is recorded and an empty list returned, so a check for "no rows" cannot pass
        // unnoticed on a broken query.
        if (!db || !db->Query(sql, params, &rs, &error)) {
            ADD_FAILURE() << error.toStdString();
            return out;
        }
        for (; !rs.IsEOF(); rs.MoveNext()) {
            QStringList values;
            // NULL gets a mark of its own, since Text would make it look like an empty string.
            for (const QString& c : rs.Columns())
                values << (rs.IsNull(c) ? QStringLiteral("<null>") : rs.Text(c));
            out << values.join('|');
        }
        return out;
    }
    void Run(const QString& sql, const QVariantList& params = {}) {
        QString error;
        auto db = db::SqliteDatabase::Open(pd.File(m_path), &error);
        ASSERT_TRUE(db) << error.toStdString();
        ASSERT_TRUE(db->Execute(sql, params, &error)) << error.toStdString();
    }

    const QString kName = QStringLiteral("Plenary");
    ProgramDir pd;
    MessageBoxRecorder boxes;
    // Starts with /Data/ and is relative to the program directory: the record classes take it as
    // it is, direct connections need pd.File around it.
    QString m_path;
};

// Builds several values from the unit number, so a value found in the wrong column or row can be
// traced. Photo and sign are not set here.
void FillDelegate(CEmployeesSet& e, const QString& cell, const QString& name, const QString& grouping = {}) {
    e.m_strCellNo = cell;
    e.m_strEmpName = name;
    e.m_strEmpSex = "F";
    e.m_strNationality = "Nat " + cell;
    e.m_strUnit = "Works " + cell;
    e.m_strTitle = "Dr";
    e.m_strOffice_phone = "0123-" + cell;
    e.m_strdelegacy = "Delegation";
    e.m_strpresidium = "yes";
    e.m_strSeatNo = "S" + cell;
    e.m_strGrouping = grouping;
}

// ---- Employees ----

using EmployeesSetTest = MeetingDbTest;

TEST_F(EmployeesSetTest, InsertLoadAllAndFindInIdOrder) {
    CEmployeesSet e;
    e.SetDbPath(Path());
    e.LoadAll();
    EXPECT_TRUE(e.m_listCellNo.isEmpty());

    const QString quoted = "O'Neil \"Jr\"";
    for (auto [cell, name] :
         {std::pair{"12", quoted}, std::pair{"3", QString("Li")}, std::pair{"7", quoted}}) {
        FillDelegate(e, cell, name);
        ASSERT_EQ(e.Insert(), 1);
    }
    e.LoadAll();
    EXPECT_EQ(e.m_listCellNo, (QStringList{"12", "3", "7"}));
    EXPECT_EQ(e.m_listEmpName, (QStringList{quoted, "Li", quoted}));
    EXPECT_EQ(e.m_listNationality, (QStringList{"Nat 12", "Nat 3", "Nat 7"}));
    EXPECT_EQ(e.m_listUnit, (QStringList{"Works 12", "Works 3", "Works 7"}));
    EXPECT_EQ(e.m_listOffice_phone, (QStringList{"0123-12", "0123-3", "0123-7"}));
    EXPECT_EQ(e.m_listSeatNo, (QStringList{"S12", "S3", "S7"}));
    for (const QStringList* l : {&e.m_listEmpSex, &e.m_listTitle, &e.m_listdelegacy, &e.m_listpresidium})
        EXPECT_EQ(l->size(), 3);
    // Photo and sign stay empty; an empty Grouping is stored as "", not NULL.
    EXPECT_EQ(Rows("select Photo, sign, Grouping, typeof(Grouping) from Employees"),
              (QStringList{"<null>|<null>||text", "<null>|<null>||text", "<null>|<null>||text"}));

    e.Find(quoted, false);
    EXPECT_EQ(e.m_listCellNo, (QStringList{"12", "7"}));
    e.Find("3", true);
    EXPECT_EQ(e.m_listEmpName, QStringList{"Li"});
    e.Find("nobody", false);
    EXPECT_TRUE(e.m_listCellNo.isEmpty());
    EXPECT_TRUE(e.m_listSeatNo.isEmpty());

    EXPECT_EQ(e.Exists("7"), Presence::Yes);
    EXPECT_EQ(e.Exists("70"), Presence::No);
    EXPECT_EQ(e.Exists("' or '1'='1"), Presence::No);

    e.DeleteAll();
    e.LoadAll();
    EXPECT_TRUE(e.m_listCellNo.isEmpty());
    EXPECT_TRUE(e.m_listEmpName.isEmpty());
    EXPECT_EQ(boxes.Count(), 0);
}

TEST_F(EmployeesSetTest, LoadOneReadsNullAsEmptyAndKeepsFieldsWithoutARow) {
    CEmployeesSet e;
    e.SetDbPath(Path());
    // The doubled quote is SQL's way of writing one, so the name stored is A's.
    Run("insert into Employees (CellNo, EmpName, Title, Grouping) values ('5', 'A''s', NULL, NULL)");
    // A reused record: what it held before must not survive a NULL column.
    FillDelegate(e, "99", "previous", "G");
    ASSERT_TRUE(e.LoadOne("5"));
    EXPECT_EQ(e.m_strCellNo, "5");
    EXPECT_EQ(e.m_strEmpName, "A's");
    EXPECT_EQ(e.m_strTitle, "");
    EXPECT_EQ(e.m_strSeatNo, "");
    EXPECT_EQ(e.m_strGrouping, "");

    FillDelegate(e, "99", "previous", "G");
    // Without a row the call returns false and must leave the fields alone, so what the user has
    // typed stays.
    EXPECT_FALSE(e.LoadOne("6"));
    EXPECT_EQ(e.m_strCellNo, "99");
    EXPECT_EQ(e.m_strEmpName, "previous");
    EXPECT_EQ(e.m_strGrouping, "G");
}

TEST_F(EmployeesSetTest, UpdateFindsTheOldUnitNumberAndTheGrouping) {
    CEmployeesSet e;
    e.SetDbPath(Path());
    FillDelegate(e, "4", "Wang");
    ASSERT_EQ(e.Insert(), 1);
    FillDelegate(e, "8", "Zhao", "North");
    ASSERT_EQ(e.Insert(), 1);

    // Unit 4 moves to 40 and is renamed.
    CEmployeesSet u;
    u.SetDbPath(Path());
    ASSERT_TRUE(u.LoadOne("4"));
    u.m_strCellNo = "40";
    u.m_strEmpName = "Wang \"W\" O'Hara";
    ASSERT_EQ(u.Update("4"), 1);
    EXPECT_EQ(u.Exists("4"), Presence::No);
    CEmployeesSet r;
    r.SetDbPath(Path());
    ASSERT_TRUE(r.LoadOne("40"));
    EXPECT_EQ(r.m_strEmpName, "Wang \"W\" O'Hara");
    EXPECT_EQ(r.m_strSeatNo, "S4");

    // Another Grouping changes nothing.
    ASSERT_TRUE(u.LoadOne("8"));
    u.m_strEmpName = "changed";
    u.m_strGrouping = "South";
    ASSERT_EQ(u.Update("8"), 1);
    ASSERT_TRUE(r.LoadOne("8"));
    EXPECT_EQ(r.m_strEmpName, "Zhao");
    EXPECT_EQ(r.m_strGrouping, "North");

    // A row whose Grouping an older writer left NULL is matched by the "" it reads as.
    Run("insert into Employees (CellNo, EmpName, Grouping) values ('9', 'Old', NULL)");
    ASSERT_TRUE(u.LoadOne("9"));
    u.m_strEmpName = "New";
    ASSERT_EQ(u.Update("9"), 1);
    ASSERT_TRUE(r.LoadOne("9"));
    EXPECT_EQ(r.m_strEmpName, "New");
    EXPECT_EQ(boxes.Count(), 0);
}

TEST_F(EmployeesSetTest, DeleteRemovesEveryRowOfTheUnit) {
    CEmployeesSet e;
    e.SetDbPath(Path());
    for (const char* cell : {"1", "2", "1"}) {
        FillDelegate(e, cell, "n");
        ASSERT_EQ(e.Insert(), 1);
    }
    ASSERT_EQ(e.Delete("1"), 1);
    e.LoadAll();
    EXPECT_EQ(e.m_listCellNo, QStringList{"2"});
    ASSERT_EQ(e.Delete("1' or '1'='1"), 1);
    EXPECT_EQ(e.Exists("2"), Presence::Yes);
}

TEST_F(EmployeesSetTest, UpdateSignsWritesEveryUnitInOneGo) {
    CEmployeesSet e;
    e.SetDbPath(Path());
    for (const char* cell : {"1", "3", "250"}) {
        FillDelegate(e, cell, "d");
        ASSERT_EQ(e.Insert(), 1);
    }
    QStringList signs;
    // Entry n-1 belongs to unit n: odd units are marked 已到, even ones 未到.
    for (int n = 1; n <= 250; ++n)
        signs << (n % 2 ? "已到" : "未到");
    ASSERT_EQ(e.UpdateSigns(signs), 1);
    // Three rows in, three rows out: numbers without a delegate, such as 2, are passed over and no
    // row is added for them.
    EXPECT_EQ(Rows("select CellNo, sign from Employees order by id"),
              (QStringList{"1|已到", "3|已到", "250|未到"}));
    EXPECT_EQ(boxes.Count(), 0);
}

TEST_F(EmployeesSetTest, FailuresAreShownOnceAndLoadsFindNothing) {
    CEmployeesSet e;
    // A valid path to a file that does not exist, so each call below fails on opening.
    e.SetDbPath("/Data/missing.mdb");
    e.LoadAll();
    EXPECT_TRUE(e.m_listCellNo.isEmpty());
    EXPECT_EQ(boxes.Count(), 1);
    FillDelegate(e, "1", "x");
    EXPECT_EQ(e.Insert(), 0);
    EXPECT_EQ(e.UpdateSigns({"a", "b"}), 0);
    EXPECT_FALSE(e.LoadOne("1"));
    EXPECT_EQ(e.m_strEmpName, "x");
    EXPECT_FALSE(QFile::exists(pd.File("/Data/missing.mdb"))); // opening creates nothing
}

// ---- SignIn ----

using SignInSetTest = MeetingDbTest;

TEST_F(SignInSetTest, InsertRowsForEveryUnitAndDeleteAll) {
    CSignInSet s;
    s.SetDbPath(Path());
    ASSERT_EQ(s.DeleteAll(), 1); // an empty table: nothing to do, nothing reported
    EXPECT_EQ(boxes.Count(), 0);

    QStringList signs;
    // The first 12 units get a text with an apostrophe, which has to come through unchanged.
    for (int n = 1; n <= 250; ++n)
        signs << (n <= 12 ? "present's" : "absent");
    ASSERT_EQ(s.InsertRows(signs), 1);
    const QStringList rows = Rows("select id, CellNo, sign from SignIn order by id");
    ASSERT_EQ(rows.size(), 250);
    EXPECT_EQ(rows.first(), "1|1|present's");
    // Index 12 is unit 13, the first one past the limit above.
    EXPECT_EQ(rows[12], "13|13|absent");
    EXPECT_EQ(rows.last(), "250|250|absent");
    // Grouping by type gives a single line when all 250 unit numbers were stored as text, as
    // comparisons with a text number need.
    EXPECT_EQ(Rows("select typeof(CellNo) from SignIn group by typeof(CellNo)"), QStringList{"text"});

    ASSERT_EQ(s.DeleteAll(), 1);
    EXPECT_TRUE(Rows("select * from SignIn").isEmpty());
    // The unit number comes from the place in the list, so a single entry is unit 1 whatever id
    // its row gets.
    ASSERT_EQ(s.InsertRows({"x"}), 1);
    EXPECT_EQ(Rows("select CellNo, sign from SignIn"), QStringList{"1|x"});
    EXPECT_EQ(boxes.Count(), 0);
}

TEST_F(SignInSetTest, AFailingRowWritesNoneOfThem) {
    CSignInSet s;
    s.SetDbPath(Path());
    // A trigger that refuses unit 100 stands for a write that fails half-way.
    Run("create trigger refuse before insert on SignIn when new.CellNo = '100' "
        "begin select raise(abort, 'refused'); end");
    // SQLite's abort undoes the refused statement alone. The 99 rows before it disappear only if
    // the whole list is written in one transaction.
    ASSERT_EQ(s.InsertRows(QStringList(250, "absent")), 0);
    // One box for the whole call, not one per row.
    EXPECT_EQ(boxes.Count(), 1);
    EXPECT_TRUE(Rows("select * from SignIn").isEmpty());
}

TEST_F(EmployeesSetTest, AFailingSignUpdateWritesNoneOfThem) {
    CEmployeesSet e;
    e.SetDbPath(Path());
    for (const char* cell : {"1", "2", "3"}) {
        FillDelegate(e, cell, "d");
        ASSERT_EQ(e.Insert(), 1);
    }
    // Refuses the last of the three, so the first two updates have already been made and must be
    // taken back.
    Run("create trigger refuse before update on Employees when new.CellNo = '3' "
        "begin select raise(abort, 'refused'); end");
    EXPECT_EQ(e.UpdateSigns({"in", "in", "in"}), 0);
    EXPECT_EQ(boxes.Count(), 1);
    // Insert leaves sign NULL, so NULL in each row means that nothing of the update remained.
    EXPECT_EQ(Rows("select sign from Employees"), (QStringList{"<null>", "<null>", "<null>"}));
}

// ---- Overture ----

using OvertureSetTest = MeetingDbTest;

// Fields are text even where the column is a number, as in "50". Motions differ just in name and
// insertdate unless a test changes more, and insertdate is the value by which Update finds its
// row.
void FillMotion(COvertureSet& o, const QString& name, const QString& insertdate) {
    o.m_strOveName = name;
    o.m_strOveType = "Motion vote";
    o.m_strVoteBase = "Delegates due";
    o.m_strVoteAbet = "More than";
    o.m_strVoteAbetValue = "50";
    o.m_strVoteTimelRes = "2";
    o.m_strVoteTimelValue = "0";
    o.m_strUnit = "1";
    o.m_strViewPer = "1";
    o.m_strViewPass = "2";
    o.m_strVoteDll = "1";
    o.m_strytText = "Verdict";
    o.m_strmark = "0:25:50:75:100:";
    o.m_strVoteState = "Open";
    o.m_strinsertdate = insertdate;
}

TEST_F(OvertureSetTest, InsertLoadListAndLoad) {
    COvertureSet o;
    o.SetDbPath(Path());
    o.LoadList();
    EXPECT_TRUE(o.m_listOveName.isEmpty());

    const QString quoted = "Budget \"2025\" of the board's %1";
    FillMotion(o, quoted, "20250101090000");
    ASSERT_EQ(o.Insert(), 1);
    FillMotion(o, "Second", "20250101090100");
    o.m_strOveType = "Scoring vote";
    o.m_strVoteState = "Voted";
    ASSERT_EQ(o.Insert(), 1);

    o.LoadList();
    EXPECT_EQ(o.m_listOveName, (QStringList{quoted, "Second"}));
    EXPECT_EQ(o.m_listOveType, (QStringList{"Motion vote", "Scoring vote"}));
    EXPECT_EQ(o.m_listVoteState, (QStringList{"Open", "Voted"}));
    EXPECT_EQ(o.Exists(quoted), Presence::Yes);
    EXPECT_EQ(o.Exists("Budget"), Presence::No);

    COvertureSet r;
    r.SetDbPath(Path());
    ASSERT_TRUE(r.Load(quoted));
    EXPECT_EQ(r.m_strOveName, quoted);
    EXPECT_EQ(r.m_strOveType, "Motion vote");
    EXPECT_EQ(r.m_strVoteBase, "Delegates due");
    EXPECT_EQ(r.m_strVoteAbet, "More than");
    EXPECT_EQ(r.m_strVoteAbetValue, "50");
    EXPECT_EQ(r.m_strVoteTimelRes, "2");
    EXPECT_EQ(r.m_strVoteTimelValue, "0");
    EXPECT_EQ(r.m_strUnit, "1");
    EXPECT_EQ(r.m_strViewPer, "1");
    EXPECT_EQ(r.m_strViewPass, "2");
    EXPECT_EQ(r.m_strVoteDll, "1");
    EXPECT_EQ(r.m_strytText, "Verdict");
    EXPECT_EQ(r.m_strmark, "0:25:50:75:100:");
    EXPECT_EQ(r.m_strVoteState, "Open");
    EXPECT_EQ(r.m_strinsertdate, "20250101090000");
    // Columns Insert leaves out stay empty and read as "".
    EXPECT_EQ(r.m_strresult, "");
    EXPECT_EQ(r.m_strPollTimel, "");
    EXPECT_EQ(r.m_strrtf, "");
    EXPECT_EQ(r.m_strcandidate, "");
    EXPECT_EQ(r.m_strfactresult1, "");
    EXPECT_EQ(Rows("select typeof(VoteAbetValue), typeof(Unit), typeof(result) from Overture where id = 1"),
              QStringList{"integer|integer|null"});
    EXPECT_EQ(boxes.Count(), 0);
}

TEST_F(OvertureSetTest, NumbersReadBackAsTheirWholeDecimalValue) {
    // Written as numbers this time, to be read back as text. 300 does not fit into one byte and
    // would come back as 44 if it were cut to that size.
    Run("insert into Overture (OveName, VoteAbetValue, VoteTimelRes, Unit, ViewPer, ViewPass, VoteDll) "
        "values ('n', 300, 1, 2, 1, 2, 1)");
    COvertureSet o;
    o.SetDbPath(Path());
    ASSERT_TRUE(o.Load("n"));
    EXPECT_EQ(o.m_strVoteAbetValue, "300");
    EXPECT_EQ(o.m_strVoteTimelRes, "1");
    EXPECT_EQ(o.m_strUnit, "2");
    EXPECT_EQ(o.m_strVoteDll, "1");
}

TEST_F(OvertureSetTest, LoadOfAReusedRecordReadsNullAsEmptyAndNoRowKeepsFields) {
    COvertureSet o;
    o.SetDbPath(Path());
    FillMotion(o, "full", "1");
    ASSERT_EQ(o.Insert(), 1);
    // Insert does not write result and candidate, so they are set by a statement of their own.
    ASSERT_EQ(o.Execute("update Overture set result = ?, candidate = ? where OveName = ?",
                        {"3:1:0:", "A:B:", "full"}),
              1);
    Run("insert into Overture (OveName) values ('bare')");

    ASSERT_TRUE(o.Load("full"));
    EXPECT_EQ(o.m_strresult, "3:1:0:");
    EXPECT_EQ(o.m_strcandidate, "A:B:");
    // Loaded into the same object right after the full motion: results of one motion must not
    // appear under another.
    ASSERT_TRUE(o.Load("bare"));
    EXPECT_EQ(o.m_strOveName, "bare");
    EXPECT_EQ(o.m_strresult, "");
    EXPECT_EQ(o.m_strcandidate, "");
    EXPECT_EQ(o.m_strVoteAbetValue, "");
    EXPECT_EQ(o.m_strinsertdate, "");

    ASSERT_TRUE(o.Load("full"));
    // Fails without touching the fields, which still describe the motion loaded just before.
    EXPECT_FALSE(o.Load("none"));
    EXPECT_EQ(o.m_strOveName, "full");
    EXPECT_EQ(o.m_strresult, "3:1:0:");
}

TEST_F(OvertureSetTest, UpdateByInsertdateLeavesMarkStateAndResultsAlone) {
    COvertureSet o;
    o.SetDbPath(Path());
    FillMotion(o, "a", "20250101090000");
    ASSERT_EQ(o.Insert(), 1);
    FillMotion(o, "b", "20250101090100");
    ASSERT_EQ(o.Insert(), 1);
    ASSERT_EQ(
        o.Execute("update Overture set result = ?, VoteState = ? where OveName = ?", {"r", "Voted", "a"}), 1);

    COvertureSet u;
    u.SetDbPath(Path());
    ASSERT_TRUE(u.Load("a"));
    u.m_strOveName = "a 'renamed'";
    u.m_strVoteAbetValue = "66";
    u.m_strUnit = "2";
    u.m_strytText = "New heading";
    u.m_strmark = "1:2:3:4:5:";
    u.m_strVoteState = "Open";
    ASSERT_EQ(u.Update(), 1);

    COvertureSet r;
    r.SetDbPath(Path());
    ASSERT_TRUE(r.Load("a 'renamed'"));
    EXPECT_EQ(r.m_strVoteAbetValue, "66");
    EXPECT_EQ(r.m_strUnit, "2");
    EXPECT_EQ(r.m_strytText, "New heading");
    EXPECT_EQ(r.m_strmark, "0:25:50:75:100:");
    EXPECT_EQ(r.m_strVoteState, "Voted");
    EXPECT_EQ(r.m_strresult, "r");
    EXPECT_EQ(r.Exists("a"), Presence::No);
    ASSERT_TRUE(r.Load("b"));
    EXPECT_EQ(r.m_strVoteAbetValue, "50");
    r.LoadList();
    EXPECT_EQ(r.m_listOveName, (QStringList{"a 'renamed'", "b"}));
}

TEST_F(OvertureSetTest, DeleteAndExecute) {
    COvertureSet o;
    o.SetDbPath(Path());
    // The name is used as insertdate too, which is how the statement further down finds y'z.
    for (const char* n : {"x", "y'z", "x"}) {
        FillMotion(o, n, n);
        ASSERT_EQ(o.Insert(), 1);
    }
    // Removes both motions called x, as deletion goes by name.
    ASSERT_EQ(o.Delete("x"), 1);
    o.LoadList();
    EXPECT_EQ(o.m_listOveName, QStringList{"y'z"});
    ASSERT_EQ(o.Execute("update Overture set rtf = ? where insertdate = ?", {"f.rtf", "y'z"}), 1);
    ASSERT_TRUE(o.Load("y'z"));
    EXPECT_EQ(o.m_strrtf, "f.rtf");
    EXPECT_EQ(boxes.Count(), 0);
    // An unknown column makes the statement fail: the result is 0 and one box appears, while the
    // successful calls before showed none.
    EXPECT_EQ(o.Execute("update Overture set nosuch = 1"), 0);
    EXPECT_EQ(boxes.Count(), 1);
    ASSERT_EQ(o.Delete("y'z"), 1);
    o.LoadList();
    // Loading an emptied table has to clear the lists, not leave the last motion in them.
    EXPECT_TRUE(o.m_listOveName.isEmpty());
    EXPECT_TRUE(o.m_listVoteState.isEmpty());
}

} // namespace
