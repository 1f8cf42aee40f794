/*
 * Reads the single settings row into text fields and writes changes back, opening and closing a
 * connection for each operation. Load must run before the fields mean anything, and StorePassword
 * goes through Execute and keeps the password field in step with the row. Other statements run
 * through Execute leave the fields as they were until the next Load.
 */
#include "core/SysBasicSet.h"

#include "core/DbConnection.h"
#include "core/Password.h"

CSysBasicSet::CSysBasicSet() = default;
CSysBasicSet::~CSysBasicSet() = default;

bool CSysBasicSet::Load() {
    // Paired with columns by position: a new setting needs its entry at the same place in both
    // arrays and a higher loop bound than 13.
    QString* fields[] = {&m_strcellnum, &m_strcinnum,   &m_strcomlow,   &m_strcomHigh,     &m_strScrTextColor,
                         &m_strScrSize, &m_strScrColor, &m_strUserPass, &m_strSeatYesORNo, &m_strico,
                         &m_strper,     &m_strPass,     &m_strmark};
    static const char* const columns[] = {"cellnum", "cinnum",   "comlow",   "comHigh",     "ScrTextColor",
                                          "ScrSize", "ScrColor", "UserPass", "SeatYesORNo", "ico",
                                          "per",     "Pass",     "mark"};
    for (QString* f : fields)
        f->clear();
    CDbConnection conn;
    conn.Open(m_strDbPath);
    db::Recordset& rs =
        conn.Query(QStringLiteral("select * from sysbasicset  where Tag = ?"), {QStringLiteral("tag")});
    bool found = false;
    if (!rs.IsEOF()) {
        found = true;
        for (int i = 0; i < 13; ++i)
            *fields[i] = rs.Text(QString::fromLatin1(columns[i]));
    }
    conn.Close();
    return found;
}

int CSysBasicSet::Execute(const QString& sql, const QVariantList& params) {
    CDbConnection conn;
    conn.Open(m_strDbPath);
    const int ok = conn.Execute(sql, params);
    conn.Close();
    return ok;
}

int CSysBasicSet::StorePassword(const QString& password) {
    const QString stored = password::Hash(password);
    // Without a hash the row stays as it is; storing the empty text would make Verify treat it as
    // a plain password.
    if (stored.isEmpty())
        return 0;
    const int ok = Execute(QStringLiteral("update sysbasicset set UserPass = ? where Tag = ?"),
                           {stored, QStringLiteral("tag")});
    if (ok)
        m_strUserPass = stored;
    return ok;
}
