#pragma once
// The start-up row of the system database (table Manage, key tag = "tag").
#include <QString>

class CManageSet {
public:
    CManageSet();
    virtual ~CManageSet();
    void SetDbPath(const QString& path) { m_strDbPath = path; }
    // Copies the row's non-null columns into the fields; true when the row was found.
    bool Load();

    QString m_strDbPath;
    QString m_strborderism;
    QString m_strfunction;
    QString m_strmianbmp;
};
