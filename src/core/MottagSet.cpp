#include "core/MottagSet.h"

#include "core/DbConnection.h"

CMottagSet::CMottagSet() = default;
CMottagSet::~CMottagSet() = default;

void CMottagSet::LoadList() {
    // Both lists are emptied and then filled in step, so index i means the same meeting in each.
    m_listMeeName.clear();
    m_listDateStart.clear();
    CDbConnection conn;
    conn.Open(m_strDbPath);
    db::Recordset& rs = conn.Query(QStringLiteral("select * from Mottag order by ID"));
    for (; !rs.IsEOF(); rs.MoveNext()) {
        m_listMeeName << rs.Text(QStringLiteral("MeeName"));
        m_listDateStart << rs.Text(QStringLiteral("DateStart"));
    }
    conn.Close();
}

bool CMottagSet::Load(const QString& name) {
    CDbConnection conn;
    conn.Open(m_strDbPath);
    db::Recordset& rs = conn.Query(QStringLiteral("select * from Mottag where MeeName = ?"), {name});
    // Being at the end right after the query means that no row matched.
    const bool found = !rs.IsEOF();
    if (found) {
        m_strMeeName = rs.Text(QStringLiteral("MeeName"));
        m_strMeeAddr = rs.Text(QStringLiteral("MeeAddr"));
        m_strDateStart = rs.Text(QStringLiteral("DateStart"));
        m_strDateEnd = rs.Text(QStringLiteral("DateEnd"));
        m_strDueNum = rs.Text(QStringLiteral("DueNum"));
        m_strbSetLimit = rs.Text(QStringLiteral("bSetLimit"));
        m_strlimit = rs.Text(QStringLiteral("limit"));
        m_strinsertdate = rs.Text(QStringLiteral("insertdate"));
        m_strSignIn = rs.Text(QStringLiteral("SignIn"));
        m_strbannerPath = rs.Text(QStringLiteral("bannerPath"));
    }
    conn.Close();
    return found;
}

Presence CMottagSet::Exists(const QString& name) {
    CDbConnection conn;
    conn.Open(m_strDbPath);
    const Presence found =
        PresenceOf(conn.Query(QStringLiteral("select ID from Mottag where MeeName = ?"), {name}));
    conn.Close();
    return found;
}

// The values are bound by position and must follow the column order. SignIn and bannerPath are not
// written here.
int CMottagSet::Insert() {
    // The quotes make limit a column name; bare, it is an SQL keyword.
    return Execute(
        QStringLiteral("insert into Mottag (MeeName, MeeAddr, DateStart, DateEnd, DueNum, bSetLimit, "
                       "\"limit\", insertdate) values (?, ?, ?, ?, ?, ?, ?, ?)"),
        {m_strMeeName, m_strMeeAddr, m_strDateStart, m_strDateEnd, m_strDueNum, m_strbSetLimit, m_strlimit,
         m_strinsertdate});
}

// The row is found by insertdate, not by name, so a changed m_strMeeName renames the meeting.
// m_strinsertdate must therefore still hold the stored value.
int CMottagSet::Update() {
    return Execute(QStringLiteral("update Mottag set MeeName = ?, MeeAddr = ?, DateStart = ?, DateEnd = ?, "
                                  "DueNum = ?, bSetLimit = ?, \"limit\" = ? where insertdate = ?"),
                   {m_strMeeName, m_strMeeAddr, m_strDateStart, m_strDateEnd, m_strDueNum, m_strbSetLimit,
                    m_strlimit, m_strinsertdate});
}

int CMottagSet::Execute(const QString& sql, const QVariantList& params) {
    CDbConnection conn;
    conn.Open(m_strDbPath);
    const int ok = conn.Execute(sql, params);
    conn.Close();
    return ok;
}

// Removes every row with this name.
int CMottagSet::Delete(const QString& name) {
    return Execute(QStringLiteral("delete from Mottag where MeeName = ?"), {name});
}
