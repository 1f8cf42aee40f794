#pragma once
// One open SQLite database file. Opening never creates a file, and takes the file
// exclusively: while one SqliteDatabase holds it, another open of the same file, in
// this process or another, fails. Values always travel as bound parameters.
#include <QString>
#include <QVariant>
#include <memory>

#include "platform/db/Recordset.h"

struct sqlite3;

namespace db {

class SqliteDatabase {
public:
    ~SqliteDatabase();
    SqliteDatabase(const SqliteDatabase&) = delete;
    SqliteDatabase& operator=(const SqliteDatabase&) = delete;

    // Opens an existing file; on failure returns null and sets the error text.
    static std::unique_ptr<SqliteDatabase> Open(const QString& path, QString* error);
    // Creates a new, empty database file (the file must not exist yet).
    static std::unique_ptr<SqliteDatabase> Create(const QString& path, QString* error);

    // Runs a query; params are bound in the order of the statement's placeholders
    // (QString as text, QByteArray as blob, integers as integers, null QVariant as NULL).
    bool Query(const QString& sql, const QVariantList& params, Recordset* out, QString* error);
    // Runs one or more statements. With params, the text must be a single statement.
    bool Execute(const QString& sql, const QVariantList& params, QString* error);

    bool Begin(QString* error) { return Execute(QStringLiteral("BEGIN IMMEDIATE"), {}, error); }
    bool Commit(QString* error) { return Execute(QStringLiteral("COMMIT"), {}, error); }
    void Rollback();
    bool InTransaction() const;

    const QString& Path() const { return m_path; }

private:
    SqliteDatabase() = default;
    static std::unique_ptr<SqliteDatabase> OpenImpl(const QString& path, bool create, QString* error);

    sqlite3* m_db = nullptr;
    int m_lockFd = -1;
    QString m_path;
};

} // namespace db
