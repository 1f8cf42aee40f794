#pragma once
// The delegates of a meeting (table Employees of the meeting database).
#include <QString>
#include <QStringList>
#include <QVariant>

#include "core/Presence.h"

class CEmployeesSet {
public:
    CEmployeesSet();
    virtual ~CEmployeesSet();

    void SetDbPath(const QString& path) { m_strDbPath = path; }
    // Fills the ten lists from every row in id order.
    void LoadAll();
    // The rows whose CellNo (byCellNo set) or EmpName equals the key, in id order.
    void Find(const QString& key, bool byCellNo);
    // Whether a row of that unit number exists; Unknown when Employees could not be read.
    Presence Exists(const QString& cellNo);
    // Adds a row from the eleven single-row fields (Photo and sign stay empty).
    // Returns 1 on success.
    int Insert();
    // Reads the row of that unit number into the single-row fields (NULL as "");
    // without a row the fields keep their values. True when the row was found.
    bool LoadOne(const QString& cellNo);
    // Writes the ten fields but Grouping into the rows of the old unit number whose
    // Grouping equals the Grouping field. Returns 1 on success.
    int Update(const QString& oldCellNo);
    int Delete(const QString& cellNo);
    int DeleteAll();
    // The sign-in states of units 1..signs.size(): sign of the rows whose CellNo names
    // the unit (by value: "07" is unit 7) becomes signs[unit - 1]; all in one transaction, so either
    // every row is written or none. Returns 1 on success.
    int UpdateSigns(const QStringList& signs);

    QString m_strDbPath;

    QStringList m_listCellNo;
    QStringList m_listEmpName;
    QStringList m_listEmpSex;
    QStringList m_listNationality;
    QStringList m_listUnit;
    QStringList m_listTitle;
    QStringList m_listOffice_phone;
    QStringList m_listdelegacy;
    QStringList m_listpresidium;
    QStringList m_listSeatNo;

    QString m_strCellNo;
    QString m_strEmpName;
    QString m_strEmpSex;
    QString m_strNationality;
    QString m_strUnit;
    QString m_strTitle;
    QString m_strOffice_phone;
    QString m_strdelegacy;
    QString m_strpresidium;
    QString m_strSeatNo;
    QString m_strGrouping;

private:
    void FillLists(const QString& sql, const QVariantList& params);
    int Run(const QString& sql, const QVariantList& params);
};
