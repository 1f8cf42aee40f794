#include "meeting/SignInStore.h"

#include "core/DbConnection.h"
#include "core/DbTransaction.h"
#include "core/MeetingPaths.h"
#include "core/Presence.h"
#include "core/UnitDelegates.h"

namespace {

QString Number(int n) {
    return QString::number(n);
}

QVariant Text(const QString& s) {
    // Turns a null string into an empty one, so that the bound parameter is an empty text and not
    // a null value.
    return QVariant(s.isNull() ? QStringLiteral("") : s);
}

} // namespace

CSignInStore::CSignInStore(const QString& meetingName) : m_strMeetingName(meetingName) {}

bool CSignInStore::Store(const std::function<bool(CDbConnection&)>& meetingWork, int signedCount) {
    // The count first, held in an open transaction until the meeting's rows are in;
    // every way out before the last commit rolls back what was begun.
    CDbConnection system;
    system.Open(QStringLiteral("/System/SystemData.mdb"));
    if (!system.IsOpen())
        return false;
    // Declared after the connection, so it is destroyed before it and can still reach it on an
    // early return.
    CDbTransaction systemWrite(system);
    if (!systemWrite.IsActive() ||
        !system.Execute(QStringLiteral("update Mottag set SignIn = ? where MeeName = ?"),
                        {Number(signedCount), Text(m_strMeetingName)}))
        return false;
    // StoreCount passes an empty function, which tests false here: the meeting database is then
    // not even opened.
    if (meetingWork) {
        QString relative;
        if (!MeetingDbPath(m_strMeetingName, &relative))
            return false;
        CDbConnection meeting;
        meeting.Open(relative);
        if (!meeting.IsOpen())
            return false;
        CDbTransaction meetingWrite(meeting);
        // The order of the tests matters: the work runs only inside an active transaction, and the
        // commit is tried only after the work returned true.
        if (!meetingWrite.IsActive() || !meetingWork(meeting) || !meetingWrite.Commit())
            return false;
    }
    return systemWrite.Commit() == 1;
}

bool CSignInStore::StoreAll(const QStringList& signs, int signedCount) {
    return Store(
        [&signs](CDbConnection& db) {
            if (!db.Execute(QStringLiteral("delete from SignIn")))
                return false;
            for (int n = 1; n <= signs.size(); ++n)
                if (!db.Execute(QStringLiteral("insert into SignIn (CellNo, sign) values (?, ?)"),
                                {Number(n), Text(signs[n - 1])}))
                    return false;
            // The delegates' rows of each unit, whatever way their number is written.
            QMap<int, QString> byUnit;
            for (int n = 1; n <= signs.size(); ++n)
                byUnit.insert(n, signs[n - 1]);
            return delegates::WriteUnitSigns(db, byUnit);
        },
        signedCount);
}

bool CSignInStore::StoreUnit(int unit, const QString& sign, int signedCount) {
    return Store(
        [&](CDbConnection& db) {
            // A unit's row is added only when it is certain there is none.
            const Presence row = PresenceOf(
                db.Query(QStringLiteral("select id from SignIn where CellNo = ?"), {Number(unit)}));
            if (row == Presence::Unknown)
                return false;
            const bool rowOk =
                row == Presence::Yes
                    ? db.Execute(QStringLiteral("update SignIn set sign = ? where CellNo = ?"),
                                 {Text(sign), Number(unit)})
                    : db.Execute(QStringLiteral("insert into SignIn (CellNo, sign) values (?, ?)"),
                                 {Number(unit), Text(sign)});
            return rowOk && delegates::WriteUnitSigns(db, {{unit, sign}});
        },
        signedCount);
}

bool CSignInStore::StoreCount(int signedCount) {
    return Store({}, signedCount);
}
