#include "core/SignInSet.h"

#include "core/DbConnection.h"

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
    int ok = conn.BeginTrans();
    for (int n = 1; ok && n <= signs.size(); ++n) {
        const QString& sign = signs[n - 1];
        ok = conn.Execute(QStringLiteral("insert into SignIn (CellNo, sign) values (?, ?)"),
                          {QString::number(n), sign.isNull() ? QStringLiteral("") : sign});
    }
    if (ok)
        ok = conn.CommitTrans();
    else
        conn.RollbackTrans();
    conn.Close();
    return ok;
}
