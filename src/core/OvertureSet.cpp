#include "core/OvertureSet.h"

#include "core/DbConnection.h"

namespace {

// Text as a bound value: never NULL, so an empty field is stored as "".
QVariant Value(const QString& s) {
    return QVariant(s.isNull() ? QStringLiteral("") : s);
}

} // namespace

COvertureSet::COvertureSet() = default;
COvertureSet::~COvertureSet() = default;

void COvertureSet::LoadList() {
    // The three lists grow together, so one index addresses the same motion in all of them.
    m_listOveName.clear();
    m_listOveType.clear();
    m_listVoteState.clear();
    CDbConnection conn;
    conn.Open(m_strDbPath);
    db::Recordset& rs = conn.Query(QStringLiteral("select * from Overture order by ID"));
    for (; !rs.IsEOF(); rs.MoveNext()) {
        m_listOveName << rs.Text(QStringLiteral("OveName"));
        m_listOveType << rs.Text(QStringLiteral("OveType"));
        m_listVoteState << rs.Text(QStringLiteral("VoteState"));
    }
    conn.Close();
}

bool COvertureSet::Load(const QString& name) {
    struct Column {
        const char* name;
        QString* field;
    };
    // Pairs each column name with the field that receives it; a further column needs only one more
    // line here. Every field is a text, including columns the table declares as int or tinyint.
    const Column columns[] = {
        {"OveName", &m_strOveName},
        {"OveType", &m_strOveType},
        {"VoteBase", &m_strVoteBase},
        {"VoteAbet", &m_strVoteAbet},
        {"VoteAbetValue", &m_strVoteAbetValue},
        {"VoteTimelRes", &m_strVoteTimelRes},
        {"VoteTimelValue", &m_strVoteTimelValue},
        {"Unit", &m_strUnit},
        {"ViewPer", &m_strViewPer},
        {"ViewPass", &m_strViewPass},
        {"VoteDll", &m_strVoteDll},
        {"ytText", &m_strytText},
        {"VoteState", &m_strVoteState},
        {"insertdate", &m_strinsertdate},
        {"result", &m_strresult},
        {"PollTimel", &m_strPollTimel},
        {"rtf", &m_strrtf},
        {"mark", &m_strmark},
        {"candidate", &m_strcandidate},
        {"factresult1", &m_strfactresult1},
        {"factresult2", &m_strfactresult2},
        {"factresult3", &m_strfactresult3},
    };
    CDbConnection conn;
    conn.Open(m_strDbPath);
    // Should several motions share the name, the order makes the one with the lowest ID the row
    // that is read.
    db::Recordset& rs =
        conn.Query(QStringLiteral("select * from Overture where OveName = ? order by ID"), {Value(name)});
    const bool found = !rs.IsEOF();
    // Without a match the loop is skipped and the fields keep their earlier values.
    if (found) {
        for (const Column& c : columns)
            *c.field = rs.Text(QString::fromLatin1(c.name));
    }
    conn.Close();
    return found;
}

Presence COvertureSet::Exists(const QString& name) {
    CDbConnection conn;
    conn.Open(m_strDbPath);
    const Presence found =
        PresenceOf(conn.Query(QStringLiteral("select id from Overture where OveName = ?"), {Value(name)}));
    conn.Close();
    return found;
}

// Fifteen columns, fifteen marks and fifteen values have to stay in the same order; note that mark
// stands between ytText and VoteState. Columns not named here, such as result and rtf, start as
// NULL in a table made by CreateMeetingDatabase.
int COvertureSet::Insert() {
    return Execute(
        QStringLiteral("insert into Overture (OveName, OveType, VoteBase, VoteAbet, VoteAbetValue, "
                       "VoteTimelRes, VoteTimelValue, Unit, ViewPer, ViewPass, VoteDll, ytText, mark, "
                       "VoteState, insertdate) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
        {Value(m_strOveName), Value(m_strOveType), Value(m_strVoteBase), Value(m_strVoteAbet),
         Value(m_strVoteAbetValue), Value(m_strVoteTimelRes), Value(m_strVoteTimelValue), Value(m_strUnit),
         Value(m_strViewPer), Value(m_strViewPass), Value(m_strVoteDll), Value(m_strytText), Value(m_strmark),
         Value(m_strVoteState), Value(m_strinsertdate)});
}

// The last value, m_strinsertdate, selects the row, so OveName itself can be changed. VoteState,
// mark and the result columns are not in the statement and keep what is stored.
int COvertureSet::Update() {
    return Execute(QStringLiteral("update Overture set OveName = ?, OveType = ?, VoteBase = ?, VoteAbet = ?, "
                                  "VoteAbetValue = ?, VoteTimelRes = ?, VoteTimelValue = ?, Unit = ?, "
                                  "ViewPer = ?, ViewPass = ?, VoteDll = ?, ytText = ? where insertdate = ?"),
                   {Value(m_strOveName), Value(m_strOveType), Value(m_strVoteBase), Value(m_strVoteAbet),
                    Value(m_strVoteAbetValue), Value(m_strVoteTimelRes), Value(m_strVoteTimelValue),
                    Value(m_strUnit), Value(m_strViewPer), Value(m_strViewPass), Value(m_strVoteDll),
                    Value(m_strytText), Value(m_strinsertdate)});
}

// Deletes by name, so all motions sharing it go at once.
int COvertureSet::Delete(const QString& name) {
    return Execute(QStringLiteral("delete from Overture where OveName = ?"), {Value(name)});
}

// Insert, Update and Delete all end here. The result is fetched before Close and is whatever the
// connection's Execute returned.
int COvertureSet::Execute(const QString& sql, const QVariantList& params) {
    CDbConnection conn;
    conn.Open(m_strDbPath);
    const int ok = conn.Execute(sql, params);
    conn.Close();
    return ok;
}
