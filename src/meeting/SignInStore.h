#pragma once
// Where a sign-in's result is kept: one SignIn row per unit and the sign column of
// Employees in the meeting's database, the signed-in count in the SignIn column of the
// meeting's Mottag row in the system database. Each store is all or nothing: the
// meeting database's statements run in one transaction, the system database's update
// in another that is committed only after the first, so a failure before that point
// leaves both databases as they were. Errors are shown by the connection; the caller
// may collect them (CMessageOnce::Collect) to report one message of its own.
#include <QString>
#include <QStringList>
#include <functional>

class CDbConnection;

class CSignInStore {
public:
    explicit CSignInStore(const QString& meetingName);

    // After a sign-in: SignIn rewritten with a row for each unit 1..signs.size()
    // (CellNo the unit number, sign signs[unit - 1]), sign of the Employees rows of each
    // unit the same text, and the count. True when everything was written.
    bool StoreAll(const QStringList& signs, int signedCount);
    // After a single unit signed in: its SignIn row (added when there is none), its
    // Employees rows, and the count.
    bool StoreUnit(int unit, const QString& sign, int signedCount);
    // The count alone.
    bool StoreCount(int signedCount);

private:
    bool Store(const std::function<bool(CDbConnection&)>& meetingWork, int signedCount);

    QString m_strMeetingName;
};
