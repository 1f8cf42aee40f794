#include "platform/db/SqliteDatabase.h"

#include <QDeadlineTimer>
#include <QFileInfo>
#include <QThread>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <unistd.h>

namespace db {
namespace {

ErrorKind KindOf(int rc, const QString& text) {
    switch (rc & 0xFF) {
    case SQLITE_OK:
    case SQLITE_DONE:
    case SQLITE_ROW:
        return ErrorKind::None;
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return ErrorKind::Busy;
    case SQLITE_READONLY:
        return ErrorKind::ReadOnly;
    case SQLITE_PERM:
    case SQLITE_AUTH:
        return ErrorKind::Permission;
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT:
        return ErrorKind::Damaged;
    case SQLITE_FULL:
        return ErrorKind::Full;
    case SQLITE_IOERR:
        return ErrorKind::Io;
    case SQLITE_CANTOPEN:
        return ErrorKind::ReadOnly; // the journal beside the file could not be made
    case SQLITE_ERROR:
        if (text.startsWith(QLatin1String("no such table")) ||
            text.startsWith(QLatin1String("no such column")) ||
            text.contains(QLatin1String("has no column named")))
            return ErrorKind::Schema;
        return ErrorKind::Other;
    default:
        return ErrorKind::Other;
    }
}

ErrorKind KindOfErrno(int error) {
    switch (error) {
    case ENOENT:
    case ENOTDIR:
        return ErrorKind::Missing;
    case EISDIR:
        return ErrorKind::NotAFile;
    case EROFS:
    case ETXTBSY:
        return ErrorKind::ReadOnly;
    case EACCES:
    case EPERM:
        return ErrorKind::Permission;
    case ENOSPC:
        return ErrorKind::Full;
    default:
        return ErrorKind::Io;
    }
}

void SetError(Error* error, ErrorKind kind, const QString& text) {
    if (error) {
        error->kind = kind;
        error->text = text;
    }
}

bool Bind(sqlite3_stmt* st, const QVariantList& params, Error* error) {
    const int count = sqlite3_bind_parameter_count(st);
    if (count != params.size()) {
        SetError(
            error, ErrorKind::Other,
            QStringLiteral("The statement expects %1 values, %2 were given.").arg(count).arg(params.size()));
        return false;
    }
    for (int i = 0; i < params.size(); ++i) {
        const QVariant& v = params[i];
        int rc = SQLITE_OK;
        if (v.isNull())
            rc = sqlite3_bind_null(st, i + 1);
        else if (v.typeId() == QMetaType::QByteArray) {
            const QByteArray b = v.toByteArray();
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
            SetError(error, KindOf(rc, QString()), QString::fromUtf8(sqlite3_errstr(rc)));
            return false;
        }
    }
    return true;
}

// Carries an Error into the older form of the interface, which gives only the text.
struct TextError {
    explicit TextError(QString* out) : out(out) {}
    ~TextError() {
        if (out && e.kind != ErrorKind::None)
            *out = e.text;
    }
    QString* out;
    Error e;
};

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

std::unique_ptr<SqliteDatabase> SqliteDatabase::Open(const QString& path, Error* error, int lockWaitMs) {
    return OpenImpl(path, Mode::ReadWrite, lockWaitMs, error);
}

std::unique_ptr<SqliteDatabase> SqliteDatabase::OpenForReading(const QString& path, Error* error) {
    return OpenImpl(path, Mode::ReadOnly, kLockWaitMs, error);
}

std::unique_ptr<SqliteDatabase> SqliteDatabase::Open(const QString& path, QString* error) {
    TextError te(error);
    return OpenImpl(path, Mode::ReadWrite, kLockWaitMs, &te.e);
}

std::unique_ptr<SqliteDatabase> SqliteDatabase::Create(const QString& path, QString* error) {
    if (QFileInfo::exists(path)) {
        if (error)
            *error = QStringLiteral("The file already exists.");
        return nullptr;
    }
    TextError te(error);
    return OpenImpl(path, Mode::Create, kLockWaitMs, &te.e);
}

std::unique_ptr<SqliteDatabase> SqliteDatabase::OpenImpl(const QString& path, Mode mode, int lockWaitMs,
                                                         Error* error) {
    const QByteArray native = QFileInfo(path).absoluteFilePath().toUtf8();
    std::unique_ptr<SqliteDatabase> db(new SqliteDatabase);
    db->m_path = path;
    if (mode == Mode::ReadOnly) {
        if (!QFileInfo(path).isFile()) {
            SetError(error, ErrorKind::Missing, QStringLiteral("The file is missing."));
            return nullptr;
        }
        const int rc = sqlite3_open_v2(native.constData(), &db->m_db,
                                       SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr);
        if (rc != SQLITE_OK) {
            SetError(error, KindOf(rc, QString()), QString::fromUtf8(sqlite3_errstr(rc)));
            return nullptr;
        }
        db->SetBusyTimeout(lockWaitMs);
        return db;
    }
    const bool create = mode == Mode::Create;
    // The lock: an exclusive flock on the file itself, held for the life of the connection.
    const int fd = ::open(native.constData(), O_RDWR | O_CLOEXEC | (create ? O_CREAT | O_EXCL : 0), 0644);
    if (fd < 0) {
        const int e = errno;
        SetError(error, KindOfErrno(e),
                 QStringLiteral("Could not use the database file \"%1\": %2")
                     .arg(path, QString::fromLocal8Bit(std::strerror(e))));
        return nullptr;
    }
    db->m_lockFd = fd;
    // Another connection's operation is short: wait a moment for it before giving up.
    const QDeadlineTimer deadline(std::max(lockWaitMs, 0));
    while (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if (errno != EWOULDBLOCK || deadline.hasExpired()) {
            SetError(error, ErrorKind::Busy,
                     QStringLiteral("The database file \"%1\" is already opened exclusively by another user, "
                                    "or you need permission to view its data.")
                         .arg(path));
            return nullptr;
        }
        QThread::msleep(10);
    }
    const int rc =
        sqlite3_open_v2(native.constData(), &db->m_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        if (db->m_db)
            SetError(error, KindOf(sqlite3_extended_errcode(db->m_db), QString()),
                     QString::fromUtf8(sqlite3_errmsg(db->m_db)));
        else
            SetError(error, KindOf(rc, QString()), QString::fromUtf8(sqlite3_errstr(rc)));
        return nullptr;
    }
    sqlite3_extended_result_codes(db->m_db, 1);
    db->SetBusyTimeout(lockWaitMs);
    // A file that is not a database shows here, at the first read.
    Error err;
    if (!db->Execute(QStringLiteral("PRAGMA foreign_keys=OFF; SELECT count(*) FROM sqlite_master;"), {},
                     &err)) {
        if (error)
            *error = err;
        return nullptr;
    }
    return db;
}

void SqliteDatabase::SetBusyTimeout(int ms) {
    if (m_db)
        sqlite3_busy_timeout(m_db, std::max(ms, 0));
}

Error SqliteDatabase::LastError(int rc) const {
    const QString text = QString::fromUtf8(sqlite3_errmsg(m_db));
    return Error{KindOf(rc, text), text};
}

bool SqliteDatabase::Query(const QString& sql, const QVariantList& params, Recordset* out, QString* error) {
    TextError te(error);
    return Query(sql, params, out, &te.e);
}

bool SqliteDatabase::Execute(const QString& sql, const QVariantList& params, QString* error) {
    TextError te(error);
    return Execute(sql, params, &te.e);
}

bool SqliteDatabase::Query(const QString& sql, const QVariantList& params, Recordset* out, Error* error) {
    const QByteArray text = sql.toUtf8();
    sqlite3_stmt* st = nullptr;
    if (const int rc = sqlite3_prepare_v2(m_db, text.constData(), int(text.size()), &st, nullptr);
        rc != SQLITE_OK) {
        if (error)
            *error = LastError(rc);
        return false;
    }
    if (!st) {
        SetError(error, ErrorKind::Other, QStringLiteral("The query text is empty."));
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
            *error = LastError(rc);
        sqlite3_finalize(st);
        return false;
    }
    sqlite3_finalize(st);
    if (out)
        *out = Recordset(names, std::move(rows));
    return true;
}

bool SqliteDatabase::Execute(const QString& sql, const QVariantList& params, Error* error) {
    const QByteArray text = sql.toUtf8();
    const char* tail = text.constData();
    const char* end = tail + text.size();
    bool first = true;
    while (tail < end) {
        sqlite3_stmt* st = nullptr;
        if (const int rc = sqlite3_prepare_v2(m_db, tail, int(end - tail), &st, &tail); rc != SQLITE_OK) {
            if (error)
                *error = LastError(rc);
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
        while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        }
        if (rc != SQLITE_DONE) {
            if (error)
                *error = LastError(rc);
            sqlite3_finalize(st);
            return false;
        }
        sqlite3_finalize(st);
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
