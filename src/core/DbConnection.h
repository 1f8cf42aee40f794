#pragma once
// The one way the program talks to its databases. Each operation builds one on the
// stack, opens a file under the program directory, runs its queries and statements
// and closes it. Errors are never thrown: each is reported once through
// ReportDbError (a message box naming the file, the action and the reason, or the
// collector of a running procedure); a failed query looks like a query without rows,
// a failed statement returns 0. Every connection waits a moment for a lock held by
// another one before it fails.
#include <QString>
#include <QVariant>
#include <memory>

#include "platform/db/Recordset.h"

namespace db {
class SqliteDatabase;
struct Error;
} // namespace db

class CDbConnection {
public:
    CDbConnection();
    virtual ~CDbConnection();
    CDbConnection(const CDbConnection&) = delete;
    CDbConnection& operator=(const CDbConnection&) = delete;

    // path is relative to the program directory ("/System/SystemData.mdb").
    void Open(QString path);
    bool IsOpen() const;
    // Values from outside go in params, bound in the order of the '?' placeholders.
    db::Recordset& Query(const QString& sql, const QVariantList& params = {});
    int Execute(const QString& sql, const QVariantList& params = {});
    void Close();
    // How long the next Open waits for a lock, and its statements for SQLite's locks
    // (db::kLockWaitMs unless set).
    void SetLockWait(int ms) { m_nLockWaitMs = ms; }

    // Many statements in one transaction: BeginTrans, the statements, then CommitTrans
    // (or RollbackTrans when one failed). Each returns 1 on success.
    int BeginTrans();
    int CommitTrans();
    void RollbackTrans();

    QString m_strDbPath;

private:
    bool EnsureOpen();
    void Report(int action, const db::Error& error) const;

    std::unique_ptr<db::SqliteDatabase> m_pConn;
    db::Recordset m_pRecordset;
    bool m_bOpenFailed = false;
    int m_nLockWaitMs = -1;
};
