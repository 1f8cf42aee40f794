/*
 * Opens a SQLite file under an exclusive lock and runs SQL on it, copying results into memory.
 * OpenImpl takes the lock first, then opens the connection and reads once to prove that the file
 * is a database; each handle is stored in the object, so an early return leaves the cleanup to the
 * destructor. Query and Execute share one path: prepare, bind, step to the end, finalize. Failures
 * come back as false or null, with a text in the optional error argument.
 */
#include "platform/db/SqliteDatabase.h"

#include <QFileInfo>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <unistd.h>

namespace db {
namespace {

QString LastError(sqlite3* db) {
    return QString::fromUtf8(sqlite3_errmsg(db));
}

// The count must match exactly, so a forgotten value fails here instead of running with a NULL in
// its place.
bool Bind(sqlite3_stmt* st, const QVariantList& params, QString* error) {
    const int count = sqlite3_bind_parameter_count(st);
    if (count != params.size()) {
        if (error)
            *error = QStringLiteral("The statement expects %1 values, %2 were given.")
                         .arg(count)
                         .arg(params.size());
        return false;
    }
    for (int i = 0; i < params.size(); ++i) {
        const QVariant& v = params[i];
        int rc = SQLITE_OK;
        if (v.isNull())
            rc = sqlite3_bind_null(st, i + 1);
        else if (v.typeId() == QMetaType::QByteArray) {
            const QByteArray b = v.toByteArray();
            // SQLite numbers parameters from 1, hence i + 1. SQLITE_TRANSIENT makes it copy the
            // bytes, which is needed because b is gone before the statement is stepped.
            rc = sqlite3_bind_blob64(st, i + 1, b.constData(), b.size(), SQLITE_TRANSIENT);
        } else if (v.typeId() == QMetaType::Int || v.typeId() == QMetaType::LongLong ||
                   v.typeId() == QMetaType::UInt || v.typeId() == QMetaType::Bool)
            rc = sqlite3_bind_int64(st, i + 1, v.toLongLong());
        else if (v.typeId() == QMetaType::Double)
            rc = sqlite3_bind_double(st, i + 1, v.toDouble());
        else {
            const QByteArray t = v.toString().toUtf8();
            rc = sqlite3_bind_text64(st, i + 1, t.constData(), t.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
        }
        if (rc != SQLITE_OK) {
            if (error)
                *error = QString::fromUtf8(sqlite3_errstr(rc));
            return false;
        }
    }
    return true;
}

// The copies are needed: SQLite's text and blob pointers last only until the next step or
// finalize.
QVariant ColumnValue(sqlite3_stmt* st, int c) {
    switch (sqlite3_column_type(st, c)) {
    case SQLITE_INTEGER:
        return QVariant(qlonglong(sqlite3_column_int64(st, c)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_column_double(st, c));
    case SQLITE_TEXT:
        return QVariant(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, c)),
                                          sqlite3_column_bytes(st, c)));
    case SQLITE_BLOB:
        return QVariant(
            QByteArray(static_cast<const char*>(sqlite3_column_blob(st, c)), sqlite3_column_bytes(st, c)));
    default:
        return QVariant();
    }
}

} // namespace

SqliteDatabase::~SqliteDatabase() {
    // The order matters: undo an unfinished transaction, close the connection, and only then give
    // up the lock, so that the next holder does not meet a connection still in use.
    if (m_db) {
        if (InTransaction())
            Rollback();
        sqlite3_close_v2(m_db);
    }
    if (m_lockFd >= 0) {
        flock(m_lockFd, LOCK_UN);
        ::close(m_lockFd);
    }
}

std::unique_ptr<SqliteDatabase> SqliteDatabase::Open(const QString& path, QString* error) {
    return OpenImpl(path, false, error);
}

std::unique_ptr<SqliteDatabase> SqliteDatabase::Create(const QString& path, QString* error) {
    // The check gives a plain message; O_EXCL in OpenImpl still refuses a file that appears
    // between this check and the open.
    if (QFileInfo::exists(path)) {
        if (error)
            *error = QStringLiteral("The file already exists.");
        return nullptr;
    }
    return OpenImpl(path, true, error);
}

std::unique_ptr<SqliteDatabase> SqliteDatabase::OpenImpl(const QString& path, bool create, QString* error) {
    // An absolute path keeps SQLite from reading a name such as ":memory:" as a special database.
    const QByteArray native = QFileInfo(path).absoluteFilePath().toUtf8();
    std::unique_ptr<SqliteDatabase> db(new SqliteDatabase);
    db->m_path = path;
    // The lock: an exclusive flock on the file itself, held for the life of the connection.
    const int fd = ::open(native.constData(), O_RDWR | O_CLOEXEC | (create ? O_CREAT | O_EXCL : 0), 0644);
    if (fd < 0) {
        if (error)
            *error = QStringLiteral("Could not use the database file \"%1\": %2")
                         .arg(path, QString::fromLocal8Bit(std::strerror(errno)));
        return nullptr;
    }
    // Stored before flock is tried, so the destructor closes the descriptor on each failure below.
    db->m_lockFd = fd;
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if (error)
            *error = QStringLiteral("The database file \"%1\" is already opened exclusively by another user, "
                                    "or you need permission to view its data.")
                         .arg(path);
        return nullptr;
    }
    const int rc =
        sqlite3_open_v2(native.constData(), &db->m_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        if (error)
            *error = db->m_db ? LastError(db->m_db) : QString::fromUtf8(sqlite3_errstr(rc));
        return nullptr;
    }
    sqlite3_extended_result_codes(db->m_db, 1);
    // The flock does not stop programs that use only SQLite's own locks; a statement that meets
    // one of those waits up to 2000 ms before it reports busy.
    sqlite3_busy_timeout(db->m_db, 2000);
    // A file that is not a database shows here, at the first read.
    QString err;
    if (!db->Execute(QStringLiteral("PRAGMA foreign_keys=OFF; SELECT count(*) FROM sqlite_master;"), {},
                     &err)) {
        if (error)
            *error = err;
        return nullptr;
    }
    return db;
}

// Runs only the first statement of the text. out is written only on success, and a query without
// rows gives an open Recordset already at its end.
bool SqliteDatabase::Query(const QString& sql, const QVariantList& params, Recordset* out, QString* error) {
    const QByteArray text = sql.toUtf8();
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(m_db, text.constData(), int(text.size()), &st, nullptr) != SQLITE_OK) {
        if (error)
            *error = LastError(m_db);
        return false;
    }
    if (!st) {
        if (error)
            *error = QStringLiteral("The query text is empty.");
        return false;
    }
    if (!Bind(st, params, error)) {
        sqlite3_finalize(st);
        return false;
    }
    const int columns = sqlite3_column_count(st);
    QStringList names;
    for (int c = 0; c < columns; ++c)
        names << QString::fromUtf8(sqlite3_column_name(st, c));
    QList<QList<QVariant>> rows;
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        QList<QVariant> row;
        row.reserve(columns);
        for (int c = 0; c < columns; ++c)
            row.push_back(ColumnValue(st, c));
        rows.push_back(std::move(row));
    }
    if (rc != SQLITE_DONE) {
        if (error)
            *error = LastError(m_db);
        sqlite3_finalize(st);
        return false;
    }
    sqlite3_finalize(st);
    if (out)
        *out = Recordset(names, std::move(rows));
    return true;
}

// Each pass of the loop prepares one statement and moves tail behind it: the two statements
// OpenImpl sends take two passes. params go to the first statement; a later one with placeholders
// fails in Bind. Statements already run stay in effect when a later one fails, unless a
// transaction surrounds them.
bool SqliteDatabase::Execute(const QString& sql, const QVariantList& params, QString* error) {
    const QByteArray text = sql.toUtf8();
    const char* tail = text.constData();
    const char* end = tail + text.size();
    bool first = true;
    while (tail < end) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(m_db, tail, int(end - tail), &st, &tail) != SQLITE_OK) {
            if (error)
                *error = LastError(m_db);
            return false;
        }
        if (!st)
            break; // only blanks or comments remained
        if (!Bind(st, first ? params : QVariantList(), error)) {
            sqlite3_finalize(st);
            return false;
        }
        first = false;
        int rc;
        // Rows are dropped, but stepping on to SQLITE_DONE is what completes the statement.
        while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        }
        sqlite3_finalize(st);
        if (rc != SQLITE_DONE) {
            if (error)
                *error = LastError(m_db);
            return false;
        }
    }
    return true;
}

// SQLite ends the transaction itself after some errors, such as a full disk; ROLLBACK would then
// fail, hence the test.
void SqliteDatabase::Rollback() {
    if (InTransaction())
        sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
}

bool SqliteDatabase::InTransaction() const {
    return m_db && !sqlite3_get_autocommit(m_db);
}

} // namespace db
