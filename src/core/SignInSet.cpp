/*
 * Empties and fills the sign-in table through a separate connection per call; InsertRows only
 * adds, so earlier rows stay unless DeleteAll ran first.
 */
#include "core/SignInSet.h"

#include "core/DbConnection.h"
#include "core/DbTransaction.h"

CSignInSet::CSignInSet() = default;
CSignInSet::~CSignInSet() = default;

int CSignInSet::DeleteAll() {
    CDbConnection conn;
    conn.Open(m_strDbPath);
    const int ok = conn.Execute(QStringLiteral("delete from SignIn"));
    conn.Close();
    return ok;
}

int CSignInSet::InsertRows(const QStringList& signs) {
    CDbConnection conn;
    conn.Open(m_strDbPath);
    // Declared after conn and so destroyed before it; a failed insert returns without reaching
    // Commit.
    CDbTransaction trans(conn);
    if (!trans.IsActive())
        return 0;
    for (int n = 1; n <= signs.size(); ++n) {
        const QString& sign = signs[n - 1];
        if (!conn.Execute(QStringLiteral("insert into SignIn (CellNo, sign) values (?, ?)"),
                          {QString::number(n), sign.isNull() ? QStringLiteral("") : sign}))
            return 0;
    }
    return trans.Commit();
}
