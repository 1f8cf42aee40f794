/*
 * Runs SQL on one SQLite file and turns each failure into a message box and a plain result, an
 * empty recordset or 0. Queries, statements and BeginTrans() pass through EnsureOpen(), which
 * opens the stored path on demand. The recordset belongs to the object, so a result lasts only
 * until the next Query() or Close().
 */
#include "core/DbConnection.h"

#include "core/ConfApp.h"
#include "platform/db/SqliteDatabase.h"
#include "platform/ui/MessageBox.h"

CDbConnection::CDbConnection() = default;
CDbConnection::~CDbConnection() = default;

void CDbConnection::Open(QString path) {
    m_strDbPath = std::move(path);
    m_pConn.reset();
    m_bOpenFailed = false;
    QString error;
    m_pConn = db::SqliteDatabase::Open(theApp.m_strAppDir + m_strDbPath, &error);
    if (!m_pConn) {
        m_bOpenFailed = true;
        while (error.endsWith(u'\n') || error.endsWith(u'\r'))
            error.chop(1);
        ui::AfxMessageBox(error);
    }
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
    // Emptied first, so a failed open gives no rows instead of those of the query before.
    m_pRecordset = db::Recordset();
    if (!EnsureOpen())
        return m_pRecordset;
    QString error;
    if (!m_pConn->Query(sql, params, &m_pRecordset, &error)) {
        m_pRecordset = db::Recordset();
        ui::AfxMessageBox(error);
    }
    return m_pRecordset;
}

int CDbConnection::Execute(const QString& sql, const QVariantList& params) {
    if (!EnsureOpen())
        return 0;
    QString error;
    if (!m_pConn->Execute(sql, params, &error)) {
        ui::AfxMessageBox(error);
        return 0;
    }
    return 1;
}

int CDbConnection::BeginTrans() {
    if (!EnsureOpen())
        return 0;
    QString error;
    if (!m_pConn->Begin(&error)) {
        ui::AfxMessageBox(error);
        return 0;
    }
    return 1;
}

int CDbConnection::CommitTrans() {
    if (!m_pConn)
        return 0;
    QString error;
    if (!m_pConn->Commit(&error)) {
        ui::AfxMessageBox(error);
        // SQLite can keep a transaction open after a failed commit; ending it here lets the
        // connection begin another.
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
