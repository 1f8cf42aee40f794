#pragma once
// The list of meetings in the system database (table Mottag).
#include <QString>
#include <QStringList>
#include <QVariant>

#include "core/Presence.h"

class CMottagSet {
public:
    CMottagSet();
    virtual ~CMottagSet();

    void SetDbPath(const QString& path) { m_strDbPath = path; }
    // Fills both lists from the rows in ID order.
    void LoadList();
    // Reads the meeting of that name into the single-row fields (NULL columns as "");
    // without a row the fields keep their values. True when the row was found.
    bool Load(const QString& name);
    // Whether a meeting of that name is listed; Unknown when Mottag could not be read.
    Presence Exists(const QString& name);
    int Insert();
    int Update();
    int Execute(const QString& sql, const QVariantList& params = {});
    int Delete(const QString& name);

    QString m_strDbPath;
    QStringList m_listMeeName;
    QStringList m_listDateStart;

    QString m_strMeeName;
    QString m_strMeeAddr;
    QString m_strDateStart;
    QString m_strDateEnd;
    QString m_strDueNum;
    QString m_strbSetLimit;
    QString m_strlimit;
    QString m_strinsertdate;
    QString m_strSignIn;
    QString m_strbannerPath;
};
