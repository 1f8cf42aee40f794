/*
 * Ties a transaction to a scope through one flag, set only when BeginTrans() gave 1.
 */
#include "core/DbTransaction.h"

#include "core/DbConnection.h"

CDbTransaction::CDbTransaction(CDbConnection& conn) : m_conn(conn), m_bActive(conn.BeginTrans() == 1) {}

CDbTransaction::~CDbTransaction() {
    Rollback();
}

int CDbTransaction::Commit() {
    if (!m_bActive)
        return 0;
    // Cleared first, so the destructor does not roll back again after CommitTrans().
    m_bActive = false;
    return m_conn.CommitTrans();
}

void CDbTransaction::Rollback() {
    if (!m_bActive)
        return;
    m_bActive = false;
    m_conn.RollbackTrans();
}
