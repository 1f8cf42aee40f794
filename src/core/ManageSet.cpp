/*
 * Reads the start-up row over a connection opened for that one call; SetDbPath has to come first.
 */
#include "core/ManageSet.h"

#include "core/DbConnection.h"

CManageSet::CManageSet() = default;
CManageSet::~CManageSet() = default;

bool CManageSet::Load() {
    CDbConnection conn;
    conn.Open(m_strDbPath);
    db::Recordset& rs =
        conn.Query(QStringLiteral("select * from Manage where tag = ?"), {QStringLiteral("tag")});
    const bool found = !rs.IsEOF();
    // The texts are copied before Close because rs is a reference obtained from conn.
    if (found) {
        m_strborderism = rs.Text(QStringLiteral("borderism"));
        m_strfunction = rs.Text(QStringLiteral("function"));
        m_strmianbmp = rs.Text(QStringLiteral("mianbmp"));
    }
    conn.Close();
    return found;
}
