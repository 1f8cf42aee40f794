#pragma once
// The motions of a meeting and their results (table Overture of the meeting database).
#include <QString>
#include <QStringList>
#include <QVariant>

#include "core/Presence.h"

class COvertureSet {
public:
    COvertureSet();
    virtual ~COvertureSet();

    void SetDbPath(const QString& path) { m_strDbPath = path; }
    // Fills the three lists from every row in id order.
    void LoadList();
    // Reads the motion of that name into the single-row fields: numbers as decimal
    // text, NULL as ""; without a row the fields keep their values. True when found.
    bool Load(const QString& name);
    // Whether a motion of that name exists; Unknown when Overture could not be read.
    Presence Exists(const QString& name);
    // Adds a row from OveName .. VoteDll, ytText, mark, VoteState and insertdate; the
    // result columns, rtf and candidate stay empty. Returns 1 on success.
    int Insert();
    // Writes OveName .. ytText into the row whose insertdate equals the field (mark,
    // VoteState and the result columns are not touched). Returns 1 on success.
    int Update();
    int Delete(const QString& name);
    // Runs one statement of the caller on the meeting database; values as parameters.
    int Execute(const QString& sql, const QVariantList& params = {});

    QString m_strDbPath;

    QStringList m_listOveName;
    QStringList m_listOveType;
    QStringList m_listVoteState;

    QString m_strOveName;
    QString m_strOveType;
    QString m_strVoteBase;
    QString m_strVoteAbet;
    QString m_strVoteAbetValue;
    QString m_strVoteTimelRes;
    QString m_strVoteTimelValue;
    QString m_strUnit;
    QString m_strViewPer;
    QString m_strViewPass;
    QString m_strVoteDll;
    QString m_strytText;
    QString m_strVoteState;
    QString m_strinsertdate;
    QString m_strresult;
    QString m_strPollTimel;
    QString m_strrtf;
    QString m_strmark;
    QString m_strcandidate;
    QString m_strfactresult1;
    QString m_strfactresult2;
    QString m_strfactresult3;
};
