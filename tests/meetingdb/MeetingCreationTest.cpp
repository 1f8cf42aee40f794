#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

#include "core/ConfApp.h"
#include "core/DbConnection.h"
#include "core/MeetingDb.h"
#include "core/UiText.h"
#include "platform/db/SqliteDatabase.h"
#include "support/TestSupport.h"

using testsupport::MessageBoxRecorder;
using testsupport::ProgramDir;

namespace {

// One row of SQLite's table_info, with its "0" and "1" flags turned into bool.
struct ColumnInfo {
    QString name, type;
    bool notNull, primaryKey;
};

// The columns of a table as the database itself describes them.
QList<ColumnInfo> TableInfo(const QString& file, const QString& table) {
    QString error;
    auto db = db::SqliteDatabase::Open(file, &error);
    // EXPECT instead of ASSERT, because gtest's ASSERT macros return without a value and this
    // function has to return a list. The check below then leaves with an empty one.
    EXPECT_TRUE(db) << error.toStdString();
    QList<ColumnInfo> out;
    if (!db)
        return out;
    db::Recordset rs;
    EXPECT_TRUE(db->Query("PRAGMA table_info(" + table + ")", {}, &rs, &error)) << error.toStdString();
    for (; !rs.IsEOF(); rs.MoveNext())
        out.push_back({rs.Text("name"), rs.Text("type"), rs.Text("notnull") == "1", rs.Text("pk") == "1"});
    return out;
}

// Gives -1 when the file cannot be opened or the query fails, so that a broken or foreign file is
// not mistaken for an empty table, which gives 0.
int RowCount(const QString& file, const QString& table) {
    QString error;
    auto db = db::SqliteDatabase::Open(file, &error);
    if (!db)
        return -1;
    db::Recordset rs;
    if (!db->Query("select count(*) as n from " + table, {}, &rs, &error) || rs.IsEOF())
        return -1;
    return rs.Text("n").toInt();
}

// Compares the columns in table order, so a moved column fails as well as a missing one. The
// actual type is put into lower case first, so expected types must be written in lower case. The
// first column, and no other, has to be the primary key.
void CheckColumns(const QString& file, const QString& table,
                  const QList<std::pair<QString, QString>>& expected) {
    const QList<ColumnInfo> cols = TableInfo(file, table);
    // The loop indexes both lists by the same i, so a different length must end the check here.
    ASSERT_EQ(cols.size(), expected.size()) << table.toStdString();
    for (int i = 0; i < cols.size(); ++i) {
        EXPECT_EQ(cols[i].name, expected[i].first) << table.toStdString() << " column " << i;
        EXPECT_EQ(cols[i].type.toLower(), expected[i].second)
            << table.toStdString() << " " << cols[i].name.toStdString();
        EXPECT_EQ(cols[i].primaryKey, i == 0) << table.toStdString() << " " << cols[i].name.toStdString();
    }
}

// Everything in Data/, hidden files included.
QStringList DataEntries(const ProgramDir& pd) {
    // Sorted by name so that a test can compare the whole list; a working file left behind by a
    // failed creation then shows up as an extra entry.
    return QDir(pd.File("/Data"))
        .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

// Adds the row by which old and new files are told apart: a later RowCount of 1 means the old file
// is still there, 0 that a new one took its place.
void PutMotion(const QString& file, const QString& name) {
    QString error;
    auto db = db::SqliteDatabase::Open(file, &error);
    ASSERT_TRUE(db) << error.toStdString();
    ASSERT_TRUE(db->Execute("insert into Overture (OveName) values (?)", {name}, &error))
        << error.toStdString();
}

// Looks the expected wording up by its key, so the tests hold when a text is reworded or another
// language is in use.
QString Text(const char* key) {
    return ReadUiText("FrmMeeset", key);
}

// Sets the global hook for one scope. The destructor clears it even when a failing ASSERT leaves
// the test early; otherwise later tests would run into the same fault, through a lambda whose
// captured references are gone.
class FaultHookGuard {
public:
    explicit FaultHookGuard(MeetingDbFaultHook hook) { SetMeetingDbFaultHook(std::move(hook)); }
    ~FaultHookGuard() { SetMeetingDbFaultHook({}); }
};

TEST(CreateMeetingDatabase, MakesTheThreeTablesInAFreshProgramDirectory) {
    ProgramDir pd;
    MessageBoxRecorder boxes;
    ASSERT_EQ(CreateMeetingDatabase("Spring session"), MeetingDbResult::Created);
    EXPECT_EQ(boxes.Count(), 0);
    const QString file = pd.File("/Data/Spring session.mdb");
    ASSERT_TRUE(QFileInfo(file).isFile());
    // The finished database must be the sole entry, with no working file beside it.
    EXPECT_EQ(DataEntries(pd), QStringList{"Spring session.mdb"});

    // The exact word matters to SQLite: a primary key declared "integer" is filled in by itself
    // when left out, one declared "int" is not.
    const QString id = "integer";
    CheckColumns(file, "Overture",
                 {{"id", id},
                  {"OveName", "varchar(250)"},
                  {"OveType", "varchar(30)"},
                  {"VoteBase", "varchar(30)"},
                  {"VoteAbet", "varchar(10)"},
                  {"VoteAbetValue", "int"},
                  {"VoteTimelRes", "tinyint"},
                  {"VoteTimelValue", "varchar(10)"},
                  {"Unit", "tinyint"},
                  {"ViewPer", "tinyint"},
                  {"ViewPass", "tinyint"},
                  {"VoteDll", "tinyint"},
                  {"ytText", "varchar(30)"},
                  {"VoteState", "varchar(6)"},
                  {"result", "varchar(100)"},
                  {"factresult1", "varchar(250)"},
                  {"factresult2", "varchar(250)"},
                  {"factresult3", "varchar(250)"},
                  {"PollTimel", "varchar(50)"},
                  {"rtf", "varchar(50)"},
                  {"mark", "varchar(50)"},
                  {"candidate", "varchar(100)"},
                  {"insertdate", "varchar(50)"}});
    CheckColumns(file, "Employees",
                 {{"id", id},
                  {"CellNo", "varchar(5)"},
                  {"EmpName", "varchar(50)"},
                  {"Photo", "blob"},
                  {"EmpSex", "varchar(10)"},
                  {"Nationality", "varchar(40)"},
                  {"Unit", "varchar(40)"},
                  {"Title", "varchar(20)"},
                  {"Office_phone", "varchar(30)"},
                  {"delegacy", "varchar(30)"},
                  {"presidium", "varchar(30)"},
                  {"SeatNo", "varchar(30)"},
                  {"sign", "varchar(30)"},
                  {"Grouping", "varchar(30)"}});
    CheckColumns(file, "SignIn", {{"id", id}, {"CellNo", "varchar(10)"}, {"sign", "varchar(30)"}});

    // Empty; the first row of each gets id 1, and a counter is never reused.
    QString error;
    auto db = db::SqliteDatabase::Open(file, &error);
    ASSERT_TRUE(db) << error.toStdString();
    for (const QString table : {"Overture", "Employees", "SignIn"}) {
        db::Recordset rs;
        ASSERT_TRUE(db->Query("select count(*) as n from " + table, {}, &rs, &error));
        EXPECT_EQ(rs.Text("n"), "0") << table.toStdString();
        // Overture has no CellNo, so its first insert fails and the second, with OveName, is
        // tried; for the other two tables the first one succeeds.
        ASSERT_TRUE(db->Execute("insert into " + table + " (CellNo) values ('1')", {}, &error) ||
                    db->Execute("insert into " + table + " (OveName) values ('m')", {}, &error))
            << error.toStdString();
        ASSERT_TRUE(db->Query("select id from " + table, {}, &rs, &error));
        EXPECT_EQ(rs.Text("id"), "1") << table.toStdString();
        // Emptying the table and inserting again tells the two kinds of key apart: a plain integer
        // key would start again at 1, a counter that remembers its highest value gives 2.
        ASSERT_TRUE(db->Execute("delete from " + table, {}, &error));
        ASSERT_TRUE(db->Execute("insert into " + table + " (id) values (null)", {}, &error));
        ASSERT_TRUE(db->Query("select id from " + table, {}, &rs, &error));
        EXPECT_EQ(rs.Text("id"), "2") << table.toStdString();
    }
}

TEST(CreateMeetingDatabase, MakesAMissingDataFolder) {
    ProgramDir pd;
    MessageBoxRecorder boxes;
    // ProgramDir supplies the folder, so it has to be removed before the creation can show that it
    // makes one.
    ASSERT_TRUE(QDir(pd.File("/Data")).removeRecursively());
    ASSERT_EQ(CreateMeetingDatabase("m"), MeetingDbResult::Created);
    EXPECT_TRUE(QFileInfo(pd.File("/Data/m.mdb")).isFile());
    EXPECT_EQ(boxes.Count(), 0);
}

TEST(CreateMeetingDatabase, ExistingFileNoKeepsItWithItsRows) {
    ProgramDir pd;
    MessageBoxRecorder boxes;
    ASSERT_EQ(CreateMeetingDatabase("m"), MeetingDbResult::Created);
    PutMotion(pd.File("/Data/m.mdb"), "kept");
    // Queued after the first creation, which asks nothing; the answer is for the question of the
    // second.
    boxes.AnswerNext(ui::IDNO);
    EXPECT_EQ(CreateMeetingDatabase("m"), MeetingDbResult::KeptExisting);
    // Keeping the old file still leaves the meeting with a usable database, so this result counts
    // as success for the caller.
    EXPECT_TRUE(MeetingHasDatabase(MeetingDbResult::KeptExisting));
    ASSERT_EQ(boxes.Count(), 1);
    EXPECT_EQ(boxes.Boxes()[0].text, Text("Export1"));
    // Both sides of the comparison above come from the same lookup; with a missing key they could
    // be empty and still match.
    EXPECT_FALSE(boxes.Boxes()[0].text.isEmpty());
    EXPECT_EQ(boxes.Boxes()[0].caption, Text("MsgClew"));
    EXPECT_EQ(boxes.Boxes()[0].flags, unsigned(ui::MB_YESNO | ui::MB_ICONINFORMATION));
    EXPECT_EQ(RowCount(pd.File("/Data/m.mdb"), "Overture"), 1);
    EXPECT_EQ(DataEntries(pd), QStringList{"m.mdb"});
}

// A kept file must be a meeting's database: one without the meeting tables (or with a
// table that lacks a column the pages read) is refused with a message and left as it is.
TEST(CreateMeetingDatabase, ExistingFileNoRefusesAFileWithoutTheMeetingTables) {
    struct Case {
        const char* name;
        const char* sql; // run on a fresh meeting database; null: replace the file by another SQLite file
        const char* missing;
    };
    const Case cases[] = {
        {"another program's database", nullptr, "Overture"},
        {"no SignIn table", "drop table SignIn", "SignIn"},
        {"Employees without sign", "alter table Employees drop column sign", "Employees.sign"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ProgramDir pd;
        MessageBoxRecorder boxes;
        const QString file = pd.File("/Data/m.mdb");
        if (c.sql) {
            ASSERT_EQ(CreateMeetingDatabase("m"), MeetingDbResult::Created);
            QString error;
            auto db = db::SqliteDatabase::Open(file, &error);
            ASSERT_TRUE(db && db->Execute(QString::fromLatin1(c.sql), {}, &error)) << error.toStdString();
        } else {
            QString error;
            auto db = db::SqliteDatabase::Create(file, &error);
            ASSERT_TRUE(db && db->Execute("create table notes (id integer primary key, t text)", {}, &error));
        }
        const QByteArray before = [&] {
            QFile f(file);
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        }();
        boxes.AnswerNext(ui::IDNO);
        EXPECT_EQ(CreateMeetingDatabase("m"), MeetingDbResult::Failed);
        ASSERT_EQ(boxes.Count(), 2) << boxes.Texts().join(" | ").toStdString();
        EXPECT_EQ(boxes.Boxes()[1].text,
                  ReadUiText("DbError", "MsgNotMeetingDb").arg(file, QString::fromLatin1(c.missing)));
        EXPECT_EQ(boxes.Boxes()[1].caption, Text("MsgClew"));
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), before);
    }
}

TEST(CreateMeetingDatabase, ExistingFileYesReplacesItByAnEmptyDatabase) {
    ProgramDir pd;
    MessageBoxRecorder boxes;
    ASSERT_EQ(CreateMeetingDatabase("m"), MeetingDbResult::Created);
    PutMotion(pd.File("/Data/m.mdb"), "old");
    boxes.AnswerNext(ui::IDYES);
    EXPECT_EQ(CreateMeetingDatabase("m"), MeetingDbResult::Created);
    EXPECT_EQ(boxes.Texts(), QStringList{Text("Export1")});
    // The marker row is gone, so the file really was made anew and not just reopened.
    EXPECT_EQ(RowCount(pd.File("/Data/m.mdb"), "Overture"), 0);
    EXPECT_EQ(DataEntries(pd), QStringList{"m.mdb"});
}

TEST(CreateMeetingDatabase, ReadOnlyOrForeignOldFilesAreReplacedAfterTheQuestion) {
    ProgramDir pd;
    MessageBoxRecorder boxes;
    // A read-only database, and a leftover that is no database at all.
    ASSERT_EQ(CreateMeetingDatabase("ro"), MeetingDbResult::Created);
    PutMotion(pd.File("/Data/ro.mdb"), "old");
    // Leaves read rights alone on the old file. The replacement must not take them over, which the
    // isWritable check below looks at.
    ASSERT_TRUE(QFile::setPermissions(pd.File("/Data/ro.mdb"), QFile::ReadOwner | QFile::ReadGroup));
    {
        // The block closes the file, and so writes it out, before the creation looks at it.
        QFile junk(pd.File("/Data/junk.mdb"));
        ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
        junk.write("not a database");
    }
    // One answer for each of the two replacements, used up in order.
    boxes.AnswerNext(ui::IDYES);
    boxes.AnswerNext(ui::IDYES);
    EXPECT_EQ(CreateMeetingDatabase("ro"), MeetingDbResult::Created);
    EXPECT_EQ(CreateMeetingDatabase("junk"), MeetingDbResult::Created);
    EXPECT_EQ(boxes.Texts(), (QStringList{Text("Export1"), Text("Export1")}));
    EXPECT_EQ(RowCount(pd.File("/Data/ro.mdb"), "Overture"), 0);
    // A count of 0, not -1, shows that the junk has become a real database with its SignIn table.
    EXPECT_EQ(RowCount(pd.File("/Data/junk.mdb"), "SignIn"), 0);
    EXPECT_TRUE(QFileInfo(pd.File("/Data/ro.mdb")).isWritable());
    EXPECT_EQ(DataEntries(pd), (QStringList{"junk.mdb", "ro.mdb"}));
}

TEST(CreateMeetingDatabase, OldFileThatCannotGoShowsExport2AndKeepsIt) {
    ProgramDir pd;
    MessageBoxRecorder boxes;
    // In use by a connection.
    ASSERT_EQ(CreateMeetingDatabase("open"), MeetingDbResult::Created);
    PutMotion(pd.File("/Data/open.mdb"), "old");
    {
        // The open connection is what blocks the replacement, so it has to live across the call
        // and be closed before the rows are counted.
        CDbConnection holder;
        holder.Open("/Data/open.mdb");
        ASSERT_TRUE(holder.IsOpen());
        boxes.Clear();
        boxes.AnswerNext(ui::IDYES);
        EXPECT_EQ(CreateMeetingDatabase("open"), MeetingDbResult::Failed);
        // The question comes first and is answered with Yes; the second box then reports that the
        // old file could not be removed.
        EXPECT_EQ(boxes.Texts(), (QStringList{Text("Export1"), Text("Export2")}));
        EXPECT_EQ(boxes.Boxes()[1].caption, Text("MsgClew"));
        EXPECT_EQ(boxes.Boxes()[1].flags, unsigned(ui::MB_OK | ui::MB_ICONINFORMATION));
        holder.Close();
    }
    EXPECT_EQ(RowCount(pd.File("/Data/open.mdb"), "Overture"), 1);

    // A folder of that name.
    ASSERT_TRUE(QDir().mkpath(pd.File("/Data/dir.mdb/inside")));
    boxes.Clear();
    boxes.AnswerNext(ui::IDYES);
    EXPECT_EQ(CreateMeetingDatabase("dir"), MeetingDbResult::Failed);
    EXPECT_EQ(boxes.Texts(), (QStringList{Text("Export1"), Text("Export2")}));
    EXPECT_TRUE(QFileInfo(pd.File("/Data/dir.mdb/inside")).isDir());
    EXPECT_EQ(DataEntries(pd), (QStringList{"dir.mdb", "open.mdb"}));
}

TEST(CreateMeetingDatabase, FileThatCannotBeMadeShowsExport3) {
    ProgramDir pd;
    MessageBoxRecorder boxes;
    // Data is a file, so neither the folder nor the database can be made.
    ASSERT_TRUE(QDir(pd.File("/Data")).removeRecursively());
    {
        // Opening for writing is enough to create an empty file called Data, and the block closes
        // it again.
        QFile blocker(pd.File("/Data"));
        ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    }
    EXPECT_EQ(CreateMeetingDatabase("m"), MeetingDbResult::Failed);
    EXPECT_FALSE(MeetingHasDatabase(MeetingDbResult::Failed));
    // No old database exists at this path, so the question is not asked and the error is the
    // single box.
    EXPECT_EQ(boxes.Texts(), QStringList{Text("Export3")});
    EXPECT_EQ(boxes.Boxes()[0].caption, Text("MsgClew"));
    EXPECT_EQ(boxes.Boxes()[0].flags, unsigned(ui::MB_OK | ui::MB_ICONINFORMATION));
    EXPECT_TRUE(QFileInfo(pd.File("/Data")).isFile());
}

TEST(CreateMeetingDatabase, EachFailingStepLeavesNothingBehindAndKeepsTheOldFile) {
    // One forced failure and the message it must lead to. The table index counts the three tables
    // from 0 and stays 0 for steps that have no table.
    struct Case {
        MeetingDbStep step;
        int table;
        bool dbErrorText; // the database's own text instead of an Export message
        const char* key;
    } cases[] = {
        {MeetingDbStep::CreateFile, 0, false, "Export3"},    {MeetingDbStep::OpenFile, 0, false, "Export4"},
        {MeetingDbStep::CreateTable, 0, true, nullptr},      {MeetingDbStep::CreateTable, 1, true, nullptr},
        {MeetingDbStep::CreateTable, 2, true, nullptr},      {MeetingDbStep::Commit, 0, true, nullptr},
        {MeetingDbStep::MoveIntoPlace, 0, false, "Export3"},
    };
    for (const Case& c : cases) {
        // The last digit of the trace is the table, so the three CreateTable cases can be told
        // apart in a failure report.
        SCOPED_TRACE(int(c.step) * 10 + c.table);
        ProgramDir pd;
        MessageBoxRecorder boxes;
        // The old database must be made before the hook is set, or its own creation would fail at
        // the chosen step.
        ASSERT_EQ(CreateMeetingDatabase("old"), MeetingDbResult::Created);
        PutMotion(pd.File("/Data/old.mdb"), "keep me");
        // Returning true makes that step fail. Both step and table are compared, so for table 1
        // the creation of table 0 still goes through and there is something to undo.
        FaultHookGuard guard(
            [&](MeetingDbStep step, int table) { return step == c.step && table == c.table; });

        // A new meeting: nothing at all is left in Data/.
        EXPECT_EQ(CreateMeetingDatabase("new"), MeetingDbResult::Failed);
        ASSERT_EQ(boxes.Count(), 1);
        if (c.dbErrorText) {
            // Errors worded by the database carry the application title, unlike the Export
            // messages with their MsgClew caption.
            EXPECT_EQ(boxes.Boxes()[0].caption, ui::ApplicationTitle());
            EXPECT_FALSE(boxes.Boxes()[0].text.isEmpty());
        } else {
            EXPECT_EQ(boxes.Boxes()[0].text, Text(c.key));
            EXPECT_EQ(boxes.Boxes()[0].caption, Text("MsgClew"));
        }
        EXPECT_EQ(DataEntries(pd), QStringList{"old.mdb"});

        // Replacing after Yes: the old file stays as it was.
        boxes.Clear();
        boxes.AnswerNext(ui::IDYES);
        EXPECT_EQ(CreateMeetingDatabase("old"), MeetingDbResult::Failed);
        // The question and then the error. The old file has to outlast a failure at any of these
        // steps, including the last move, so it may not be given up before the new one is in
        // place.
        EXPECT_EQ(boxes.Count(), 2);
        EXPECT_EQ(DataEntries(pd), QStringList{"old.mdb"});
        EXPECT_EQ(RowCount(pd.File("/Data/old.mdb"), "Overture"), 1);
    }
}

TEST(CreateMeetingDatabase, RefusedNamesTouchNothingOutsideData) {
    ProgramDir pd;
    MessageBoxRecorder boxes;
    const QString systemDb = pd.File("/System/SystemData.mdb");
    QFile sys(systemDb);
    ASSERT_TRUE(sys.open(QIODevice::ReadOnly));
    const QByteArray before = sys.readAll();
    sys.close();
    ASSERT_FALSE(Text("MsgBadName").isEmpty());

    const QString names[] = {"../System/SystemData", "..\\System\\SystemData", "", "..", ".", "a\nb",
                             QString(300, u'n')};
    for (const QString& name : names) {
        boxes.Clear();
        boxes.AnswerNext(ui::IDYES); // would answer a question, which must not come
        EXPECT_EQ(CreateMeetingDatabase(name), MeetingDbResult::Refused) << name.toStdString();
        // A name that is only too long is told the limit.
        const QString expected =
            name.size() == 300
                ? Text("MsgNameLong").arg(QStringLiteral("251"), QStringLiteral("83"), QStringLiteral("300"))
                : Text("MsgBadName");
        EXPECT_EQ(boxes.Texts(), QStringList{expected}) << name.toStdString();
        EXPECT_EQ(boxes.Boxes()[0].caption, Text("MsgClew"));
    }
    ASSERT_TRUE(sys.open(QIODevice::ReadOnly));
    EXPECT_EQ(sys.readAll(), before);
    EXPECT_TRUE(DataEntries(pd).isEmpty());
    EXPECT_FALSE(QFileInfo::exists(pd.File("/Data/...mdb")));
}

TEST(CreateMeetingDatabase, NamesWithQuotesAndPercentSignsWork) {
    ProgramDir pd;
    MessageBoxRecorder boxes;
    // The quote would break an SQL text the name was pasted into, and a later QString::arg would
    // replace the %1.
    const QString name = "O'Brien \"%1\" 会议";
    ASSERT_EQ(CreateMeetingDatabase(name), MeetingDbResult::Created);
    EXPECT_TRUE(QFileInfo(pd.File("/Data/" + name + ".mdb")).isFile());
    EXPECT_EQ(boxes.Count(), 0);
}

} // namespace
