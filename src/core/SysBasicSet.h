#pragma once
// The settings row of the system database (table sysbasicset, key Tag = "tag").
#include <QString>
#include <QVariant>

class CSysBasicSet {
public:
    CSysBasicSet();
    virtual ~CSysBasicSet();

    void SetDbPath(const QString& path) { m_strDbPath = path; }
    // Empties the fields, then reads the row. True when the row was found.
    bool Load();
    // Runs one statement of the caller on the system database; values as parameters.
    // Returns 1 on success (the connection has shown any error).
    int Execute(const QString& sql, const QVariantList& params = {});

    // Replaces the stored password by the hashed form of the given one.
    int StorePassword(const QString& password);

    QString m_strDbPath;
    QString m_strcellnum;
    QString m_strcinnum;
    QString m_strcomlow;
    QString m_strcomHigh;
    QString m_strScrTextColor;
    QString m_strScrSize;
    QString m_strScrColor;
    QString m_strUserPass;
    QString m_strSeatYesORNo;
    QString m_strico;
    QString m_strper;
    QString m_strPass;
    QString m_strmark;
};
