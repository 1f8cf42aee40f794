#pragma once
// The sign-in records of a meeting (table SignIn of the meeting database).
#include <QString>
#include <QStringList>

class CSignInSet {
public:
    CSignInSet();
    virtual ~CSignInSet();

    void SetDbPath(const QString& path) { m_strDbPath = path; }
    // Removes every row. Returns 1 on success.
    int DeleteAll();
    // One row per unit 1..signs.size(): CellNo the unit number as decimal text, sign
    // signs[unit - 1]; all in one transaction, so either every row is written or
    // none. Returns 1 on success.
    int InsertRows(const QStringList& signs);

    QString m_strDbPath;
};
