#pragma once
// One open SQLite database file. Opening never creates a file, and takes the file
// exclusively: while one SqliteDatabase holds it, another open of the same file, in
// this process or another, waits up to its lock wait and then fails. SQLite's own
// locks (another program with a transaction open) are waited for as long on every
// statement (the busy timeout). Values always travel as bound parameters. Every error
// comes with its kind, so that the operator's message can say why in words.
#include <QString>
#include <QVariant>
#include <memory>

#include "platform/db/Recordset.h"

struct sqlite3;

namespace db {

// Why an operation failed, in the terms the operator's message uses.
enum class ErrorKind {
    None,
    Missing,    // the file is not there
    NotAFile,   // a folder or something else stands where the file should be
    Busy,       // another connection or program holds the file locked
    ReadOnly,   // the file or its folder cannot be written
    Permission, // the file may not be read or written by this user
    Damaged,    // not a database, or a database that is damaged
    Schema,     // a table or column the statement needs is not there
    Full,       // the disk or the database is full
    Io,         // reading or writing the file failed
    Other,      // anything else (a wrong statement, a bad parameter)
};

struct Error {
    ErrorKind kind = ErrorKind::None;
    QString text; // SQLite's (or the system's) own text
};

// How long a connection waits for a lock before it gives up.
constexpr int kLockWaitMs = 1000;

class SqliteDatabase {
public:
    ~SqliteDatabase();
    SqliteDatabase(const SqliteDatabase&) = delete;
    SqliteDatabase& operator=(const SqliteDatabase&) = delete;

    // Opens an existing file; on failure returns null and sets the error. lockWaitMs is
    // both how long the open waits for the file's lock and the busy timeout of the
    // connection.
    static std::unique_ptr<SqliteDatabase> Open(const QString& path, Error* error,
                                                int lockWaitMs = kLockWaitMs);
    static std::unique_ptr<SqliteDatabase> Open(const QString& path, QString* error);
    // Opens an existing file for reading only, without taking it exclusively (start-up
    // reads its language from a file it may not be able to write).
    static std::unique_ptr<SqliteDatabase> OpenForReading(const QString& path, Error* error);
    // Creates a new, empty database file (the file must not exist yet).
    static std::unique_ptr<SqliteDatabase> Create(const QString& path, QString* error);

    // Runs a query; params are bound in the order of the statement's placeholders
    // (QString as text, QByteArray as blob, integers as integers, null QVariant as NULL).
    bool Query(const QString& sql, const QVariantList& params, Recordset* out, Error* error);
    bool Query(const QString& sql, const QVariantList& params, Recordset* out, QString* error);
    // Runs one or more statements. With params, the text must be a single statement.
    bool Execute(const QString& sql, const QVariantList& params, Error* error);
    bool Execute(const QString& sql, const QVariantList& params, QString* error);
    // The busy timeout from now on (milliseconds).
    void SetBusyTimeout(int ms);

    bool Begin(QString* error) { return Execute(QStringLiteral("BEGIN IMMEDIATE"), {}, error); }
    bool Commit(QString* error) { return Execute(QStringLiteral("COMMIT"), {}, error); }
    void Rollback();
    bool InTransaction() const;

    const QString& Path() const { return m_path; }

private:
    SqliteDatabase() = default;
    enum class Mode { ReadWrite, Create, ReadOnly };
    static std::unique_ptr<SqliteDatabase> OpenImpl(const QString& path, Mode mode, int lockWaitMs,
                                                    Error* error);
    Error LastError(int rc) const;

    sqlite3* m_db = nullptr;
    int m_lockFd = -1;
    QString m_path;
};

} // namespace db
