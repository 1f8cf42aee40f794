#include <QFile>
#include <functional>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include "core/ConfApp.h"
#include "core/DbConnection.h"
#include "core/DbError.h"
#include "core/DbTransaction.h"
#include "core/UiText.h"
#include "support/TestSupport.h"

using testsupport::MessageBoxRecorder;
using testsupport::ProgramDir;

namespace {

TEST(DbConnection, MissingFileShowsOneMessageAndLooksEmpty) {
    ProgramDir pd;
    MessageBoxRecorder boxes;
    CDbConnection conn;
    conn.Open("/Data/none.mdb");
    EXPECT_FALSE(conn.IsOpen());
    // Using the connection after the failed open is allowed and adds no further message; the count
    // below is still 1.
    EXPECT_TRUE(conn.Query("select * from Mottag").IsEOF());
    EXPECT_EQ(conn.Execute("delete from Mottag"), 0);
    conn.Close();
    EXPECT_EQ(boxes.Count(), 1);
    EXPECT_EQ(boxes.Boxes()[0].caption, ui::ApplicationTitle());
    EXPECT_FALSE(boxes.Boxes()[0].text.endsWith('\n'));
    // Opening must not create the file, which SQLite can do when asked to open a missing one.
    EXPECT_FALSE(QFile::exists(pd.File("/Data/none.mdb")));
}

// Every error reaches the operator in one form: the file, what was being done, the
// reason in the interface language, SQLite's own words in parentheses, the program's
// caption; while a collector is alive nothing is shown and it has the text.
TEST(DbConnection, ErrorsNameTheFileTheActionAndTheReason) {
    ProgramDir pd;
    const QString sys = pd.File("/System/SystemData.mdb");
    sqlite3* foreign = nullptr;
    const struct {
        const char* name;
        std::function<void(CDbConnection&)> run;
        QString file;
        const char* action;
        db::ErrorKind kind;
    } cases[] = {
        {"missing file", [](CDbConnection& c) { c.Open("/Data/none.mdb"); }, pd.File("/Data/none.mdb"),
         "ActOpen", db::ErrorKind::Missing},
        {"no such table",
         [](CDbConnection& c) {
             c.Open("/System/SystemData.mdb");
             c.Query("select * from Employees");
         },
         sys, "ActRead", db::ErrorKind::Schema},
        {"held by another program",
         [&](CDbConnection& c) {
             ASSERT_EQ(sqlite3_open_v2(QFile::encodeName(sys).constData(), &foreign, SQLITE_OPEN_READWRITE,
                                       nullptr),
                       SQLITE_OK);
             ASSERT_EQ(sqlite3_exec(foreign, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
             c.SetLockWait(100);
             c.Open("/System/SystemData.mdb");
             c.Execute("update sysbasicset set cinnum = 1");
             sqlite3_close(foreign);
         },
         sys, "ActOpen", db::ErrorKind::Busy},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MessageBoxRecorder boxes;
        CDbConnection conn;
        c.run(conn);
        ASSERT_EQ(boxes.Count(), 1) << boxes.Texts().join(" | ").toStdString();
        const QString text = boxes.Boxes()[0].text;
        EXPECT_EQ(boxes.Boxes()[0].caption, ui::ApplicationTitle());
        EXPECT_TRUE(text.startsWith(ReadUiText("DbError", "MsgDbError")
                                        .arg(c.file, ReadUiText("DbError", c.action), DbReasonText(c.kind))))
            << text.toStdString();
        EXPECT_TRUE(text.endsWith(QStringLiteral("）"))) << text.toStdString(); // the database's own words
        conn.Close();
        {
            DbErrorCollector quiet;
            CDbConnection again;
            again.Open("/Data/none.mdb");
            EXPECT_TRUE(quiet.Any());
        }
        EXPECT_EQ(boxes.Count(), 1);
    }
}

TEST(DbConnection, FailingStatementShowsOneMessageAndTheConnectionStaysUsable) {
    ProgramDir pd;
    MessageBoxRecorder boxes;
    CDbConnection conn;
    conn.Open("/System/SystemData.mdb");
    EXPECT_EQ(conn.Execute("update nosuchtable set x = 1"), 0);
    EXPECT_EQ(boxes.Count(), 1);
    EXPECT_EQ(conn.Execute("update sysbasicset set ScrSize = ? where Tag = ?", {"1280*720", "tag"}), 1);
    db::Recordset& rs = conn.Query("select ScrSize from sysbasicset");
    ASSERT_FALSE(rs.IsEOF());
    // The column is found although its case differs from the one in the statement.
    EXPECT_EQ(rs.Text("scrsize"), "1280*720");
    EXPECT_EQ(boxes.Count(), 1);
}

TEST(DbConnection, FailingQueryLooksLikeNoRows) {
    ProgramDir pd;
    MessageBoxRecorder boxes;
    CDbConnection conn;
    conn.Open("/System/SystemData.mdb");
    db::Recordset& rs = conn.Query("select * from nosuchtable");
    EXPECT_TRUE(rs.IsEOF());
    // Reading a field without a current row gives an empty text, so callers can read before they
    // check for the end.
    EXPECT_EQ(rs.Text("x"), "");
    EXPECT_EQ(boxes.Count(), 1);
}

TEST(DbConnection, SecondOpenOfOneFileFailsWithAMessage) {
    ProgramDir pd;
    MessageBoxRecorder boxes;
    CDbConnection a, b;
    a.Open("/System/SystemData.mdb");
    b.Open("/System/SystemData.mdb");
    EXPECT_TRUE(a.IsOpen());
    EXPECT_FALSE(b.IsOpen());
    EXPECT_EQ(boxes.Count(), 1);
    // An open connection holds the file for itself. Closing it is enough for the second object to
    // open the same path, even after its earlier failure.
    a.Close();
    b.Open("/System/SystemData.mdb");
    EXPECT_TRUE(b.IsOpen());
}

TEST(DbConnection, QueryWithoutOpenOpensTheStoredPath) {
    ProgramDir pd;
    MessageBoxRecorder boxes;
    CDbConnection conn;
    // Only the path is stored here; the query opens the connection on demand.
    conn.m_strDbPath = "/System/SystemData.mdb";
    EXPECT_FALSE(conn.Query("select * from Manage").IsEOF());
    EXPECT_EQ(boxes.Count(), 0);
}

TEST(DbConnection, TransactionKeepsAllOrNothing) {
    ProgramDir pd;
    MessageBoxRecorder boxes;
    CDbConnection conn;
    conn.Open("/System/SystemData.mdb");
    ASSERT_EQ(conn.BeginTrans(), 1);
    for (int i = 0; i < 250; ++i)
        ASSERT_EQ(conn.Execute("insert into Mottag (MeeName) values (?)", {QString::number(i)}), 1);
    // All 250 inserts reported success, yet none remains after the rollback. The same loop
    // followed by a commit keeps them all.
    conn.RollbackTrans();
    EXPECT_EQ(conn.Query("select count(*) as n from Mottag").Text("n"), "0");
    ASSERT_EQ(conn.BeginTrans(), 1);
    for (int i = 0; i < 250; ++i)
        ASSERT_EQ(conn.Execute("insert into Mottag (MeeName) values (?)", {QString::number(i)}), 1);
    ASSERT_EQ(conn.CommitTrans(), 1);
    EXPECT_EQ(conn.Query("select count(*) as n from Mottag").Text("n"), "250");
}

// The guard: a scope left without Commit rolls back (also by an early return), a
// commit keeps the rows, and a guard on a connection that cannot open does nothing.
TEST(DbTransaction, RollsBackOnEveryWayOutButCommit) {
    ProgramDir pd;
    MessageBoxRecorder boxes;
    CDbConnection conn;
    conn.Open("/System/SystemData.mdb");
    const auto count = [&] { return conn.Query("select count(*) as n from Mottag").Text("n"); };
    // With failAt 7, rows 0 to 6 are inserted before the early return, and the guard's destructor
    // undoes these seven. With -1 no index matches, so all ten are inserted and committed.
    const auto insertUntil = [&](int failAt) {
        CDbTransaction trans(conn);
        if (!trans.IsActive())
            return 0;
        for (int i = 0; i < 10; ++i)
            if (i == failAt || !conn.Execute("insert into Mottag (MeeName) values (?)", {QString::number(i)}))
                return 0;
        return trans.Commit();
    };
    EXPECT_EQ(insertUntil(7), 0);
    EXPECT_EQ(count(), "0");
    EXPECT_EQ(insertUntil(-1), 1);
    EXPECT_EQ(count(), "10");
    {
        CDbTransaction trans(conn);
        ASSERT_TRUE(trans.IsActive());
        // Ten rows are deleted but the result is 1: Execute reports success here, not the number
        // of rows.
        ASSERT_EQ(conn.Execute("delete from Mottag"), 1);
        trans.Rollback();
        EXPECT_FALSE(trans.IsActive());
        // After an explicit rollback the guard has nothing left to commit, so Commit returns 0 and
        // the ten rows stay.
        EXPECT_EQ(trans.Commit(), 0);
    }
    EXPECT_EQ(count(), "10");
    EXPECT_EQ(boxes.Count(), 0);

    CDbConnection missing;
    missing.Open("/Data/none.mdb");
    // The guard finds no open connection, stays inactive and shows no message of its own.
    CDbTransaction none(missing);
    EXPECT_FALSE(none.IsActive());
    EXPECT_EQ(none.Commit(), 0);
    EXPECT_EQ(boxes.Count(), 1); // the failed open, once
}

} // namespace
