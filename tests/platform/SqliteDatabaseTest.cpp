/*
 * Exercises the SQLite wrapper on database files in temporary folders: opening and creating,
 * exclusive use, bound values, conversion of numbers to text, errors and rollback. Most tests
 * create a database, run statements through Execute with a list of values, and read the rows back
 * through a Recordset that Query fills. Failures are reported by a null pointer or false, with the
 * reason in the error string.
 */
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "support/QtPrinters.h"

#include "platform/db/SqliteDatabase.h"

namespace {

TEST(SqliteDatabase, OpenNeverCreatesAFile) {
    QTemporaryDir dir;
    QString error;
    EXPECT_EQ(db::SqliteDatabase::Open(dir.path() + "/none.mdb", &error), nullptr);
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(QFile::exists(dir.path() + "/none.mdb"));
}

TEST(SqliteDatabase, FileThatIsNotADatabaseFails) {
    QTemporaryDir dir;
    QFile f(dir.path() + "/junk.mdb");
    f.open(QIODevice::WriteOnly);
    // The bytes lack the header that SQLite expects at the start of a database, so Open has to
    // fail although the file exists.
    f.write(QByteArray(4096, 'x'));
    f.close();
    QString error;
    EXPECT_EQ(db::SqliteDatabase::Open(f.fileName(), &error), nullptr);
    EXPECT_FALSE(error.isEmpty());
}

TEST(SqliteDatabase, SecondOpenOfTheSameFileFailsUntilTheFirstCloses) {
    QTemporaryDir dir;
    const QString path = dir.path() + "/a.mdb";
    QString error;
    auto first = db::SqliteDatabase::Create(path, &error);
    ASSERT_TRUE(first) << error.toStdString();
    EXPECT_EQ(db::SqliteDatabase::Open(path, &error), nullptr);
    EXPECT_TRUE(error.contains("exclusively"));
    // Destroying the object closes the database and gives up its exclusive hold, so the next Open
    // succeeds.
    first.reset();
    EXPECT_NE(db::SqliteDatabase::Open(path, &error), nullptr);
}

TEST(SqliteDatabase, ValuesAreBoundNeverJoined) {
    QTemporaryDir dir;
    QString error;
    auto d = db::SqliteDatabase::Create(dir.path() + "/a.mdb", &error);
    ASSERT_TRUE(d);
    ASSERT_TRUE(
        d->Execute("create table t (id integer primary key autoincrement, name varchar(50), n tinyint, "
                   "b blob)",
                   {}, &error));
    // Pasted into the statement, this text would end the string literal and drop the table. As a
    // bound value it is plain data and has to come back unchanged.
    const QString evil = "x'); drop table t; --";
    // The length is given because the blob starts with a zero byte, where a plain C string would
    // end.
    ASSERT_TRUE(d->Execute("insert into t (name, n, b) values (?, ?, ?)", {evil, 250, QByteArray("\0\1", 2)},
                           &error));
    ASSERT_TRUE(d->Execute("insert into t (name, n, b) values (?, ?, ?)",
                           {QVariant(), QVariant(), QVariant()}, &error));
    db::Recordset rs;
    ASSERT_TRUE(d->Query("select * from t order by id", {}, &rs, &error));
    ASSERT_EQ(rs.RowCount(), 2);
    // Query leaves the recordset on the first row, and column names match in any case.
    EXPECT_EQ(rs.Text("NAME"), evil);
    EXPECT_EQ(rs.Text("n"), "250");
    EXPECT_EQ(rs.Blob("b"), QByteArray("\0\1", 2));
    EXPECT_FALSE(rs.IsNull("name"));
    rs.MoveNext();
    // Text gives "" for a NULL, so only IsNull tells it from an empty text.
    EXPECT_TRUE(rs.IsNull("name"));
    EXPECT_EQ(rs.Text("name"), "");
    rs.MoveNext();
    EXPECT_TRUE(rs.IsEOF());
    // Past the last row a field reads as a null value.
    EXPECT_TRUE(rs.Field("name").isNull());
}

TEST(SqliteDatabase, NumbersReadBackAsDecimalText) {
    QTemporaryDir dir;
    QString error;
    auto d = db::SqliteDatabase::Create(dir.path() + "/a.mdb", &error);
    ASSERT_TRUE(d);
    ASSERT_TRUE(d->Execute("create table t (id integer primary key autoincrement, n int)", {}, &error));
    // 20 digits do not fit 64 bits: the integer column keeps the number as a real.
    const QString stored[] = {"50", "300", "-7", "99999999999999999999", "62.5", "-0.0", "0"};
    for (const QString& s : stored)
        ASSERT_TRUE(d->Execute("insert into t (n) values (?)", {s}, &error));
    db::Recordset rs;
    ASSERT_TRUE(d->Query("select n from t order by id", {}, &rs, &error));
    QStringList read;
    for (; !rs.IsEOF(); rs.MoveNext())
        read << rs.Text("n");
    EXPECT_EQ(read, (QStringList{"50", "300", "-7", "100000000000000000000", "62.5", "0", "0"}));
    // Written without an exponent, 1e300 has 301 digits.
    EXPECT_EQ(db::ValueText(QVariant(1e300)).size(), 301);
}

TEST(SqliteDatabase, WrongParameterCountAndBadSqlFail) {
    QTemporaryDir dir;
    QString error;
    auto d = db::SqliteDatabase::Create(dir.path() + "/a.mdb", &error);
    ASSERT_TRUE(d);
    // The statement has one placeholder but gets no value.
    EXPECT_FALSE(d->Execute("select ?", {}, &error));
    EXPECT_FALSE(d->Execute("selec nothing", {}, &error));
    EXPECT_FALSE(error.isEmpty());
    db::Recordset rs;
    EXPECT_FALSE(d->Query("select * from missing", {}, &rs, &error));
}

TEST(SqliteDatabase, TransactionRollsBack) {
    QTemporaryDir dir;
    QString error;
    auto d = db::SqliteDatabase::Create(dir.path() + "/a.mdb", &error);
    ASSERT_TRUE(d->Execute("create table t (v)", {}, &error));
    ASSERT_TRUE(d->Begin(&error));
    ASSERT_TRUE(d->Execute("insert into t values (1)", {}, &error));
    EXPECT_TRUE(d->InTransaction());
    // The table was created before Begin, so it survives the rollback and the count gives 0
    // instead of an error.
    d->Rollback();
    db::Recordset rs;
    ASSERT_TRUE(d->Query("select count(*) as c from t", {}, &rs, &error));
    EXPECT_EQ(rs.Text("c"), "0");
}

} // namespace
