#include "core/DbConnection.h"

#include "core/ConfApp.h"
#include "core/DbError.h"
#include "platform/db/SqliteDatabase.h"

CDbConnection::CDbConnection() = default;
CDbConnection::~CDbConnection() = default;

void CDbConnection::Open(QString path) {
    m_strDbPath = std::move(path);
    m_pConn.reset();
    m_bOpenFailed = false;
    db::Error error;
    m_pConn = db::SqliteDatabase::Open(theApp.m_strAppDir + m_strDbPath, &error,
                                       m_nLockWaitMs >= 0 ? m_nLockWaitMs : db::kLockWaitMs);
    if (!m_pConn) {
        m_bOpenFailed = true;
        Report(int(DbAction::Open), error);
    }
}

void CDbConnection::Report(int action, const db::Error& error) const {
    ReportDbError(theApp.m_strAppDir + m_strDbPath, DbAction(action), error);
}

bool CDbConnection::IsOpen() const {
    return m_pConn != nullptr;
}

bool CDbConnection::EnsureOpen() {
    // After a failed Open() the flag stops further tries, so its error is not shown again at each
    // call.
    if (!m_pConn && !m_bOpenFailed)
        Open(m_strDbPath);
    return m_pConn != nullptr;
}

db::Recordset& CDbConnection::Query(const QString& sql, const QVariantList& params) {
    m_pRecordset = db::Recordset();
    if (!EnsureOpen())
        return m_pRecordset;
    db::Error error;
    if (!m_pConn->Query(sql, params, &m_pRecordset, &error)) {
        m_pRecordset = db::Recordset();
        Report(int(DbAction::Read), error);
    }
    return m_pRecordset;
}

int CDbConnection::Execute(const QString& sql, const QVariantList& params) {
    if (!EnsureOpen())
        return 0;
    db::Error error;
    if (!m_pConn->Execute(sql, params, &error)) {
        Report(int(DbAction::Write), error);
        return 0;
    }
    return 1;
}

int CDbConnection::BeginTrans() {
    if (!EnsureOpen())
        return 0;
    db::Error error;
    if (!m_pConn->Execute(QStringLiteral("BEGIN IMMEDIATE"), {}, &error)) {
        Report(int(DbAction::Write), error);
        return 0;
    }
    return 1;
}

int CDbConnection::CommitTrans() {
    if (!m_pConn)
        return 0;
    db::Error error;
    if (!m_pConn->Execute(QStringLiteral("COMMIT"), {}, &error)) {
        Report(int(DbAction::Write), error);
        m_pConn->Rollback();
        return 0;
    }
    return 1;
}

void CDbConnection::RollbackTrans() {
    if (m_pConn)
        m_pConn->Rollback();
}

void CDbConnection::Close() {
    m_pRecordset = db::Recordset();
    m_pConn.reset();
}
