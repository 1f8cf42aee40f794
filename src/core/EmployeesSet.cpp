#include "core/EmployeesSet.h"

#include "core/DbConnection.h"
#include "core/DbTransaction.h"
#include "core/UnitDelegates.h"

namespace {

// The columns of the lists and of the single-row fields, in their order.
const char* const kColumns[] = {"CellNo",       "EmpName",  "EmpSex",    "Nationality", "Unit",    "Title",
                                "Office_phone", "delegacy", "presidium", "SeatNo",      "Grouping"};

// Text as a bound value: never NULL, so an empty field is stored as "".
QVariant Value(const QString& s) {
    // In SQL, = never matches NULL, so a null key has to be bound as "" to find rows whose column
    // is empty.
    return QVariant(s.isNull() ? QStringLiteral("") : s);
}

} // namespace

CEmployeesSet::CEmployeesSet() = default;
CEmployeesSet::~CEmployeesSet() = default;

void CEmployeesSet::FillLists(const QString& sql, const QVariantList& params) {
    // Same order as the first ten entries of kColumns, because the loop below pairs them by index:
    // lists[3] takes Nationality. The eleventh, Grouping, has no list.
    QStringList* lists[] = {&m_listCellNo,    &m_listEmpName, &m_listEmpSex,       &m_listNationality,
                            &m_listUnit,      &m_listTitle,   &m_listOffice_phone, &m_listdelegacy,
                            &m_listpresidium, &m_listSeatNo};
    // Cleared before the query, so a failed or empty one leaves no rows from an earlier call.
    for (QStringList* l : lists)
        l->clear();
    CDbConnection conn;
    conn.Open(m_strDbPath);
    db::Recordset& rs = conn.Query(sql, params);
    for (; !rs.IsEOF(); rs.MoveNext()) {
        for (int i = 0; i < 10; ++i)
            *lists[i] << rs.Text(QString::fromLatin1(kColumns[i]));
    }
    // Close() empties the recordset that rs refers to, so it must follow the loop.
    conn.Close();
}

int CEmployeesSet::Run(const QString& sql, const QVariantList& params) {
    CDbConnection conn;
    conn.Open(m_strDbPath);
    // A 1 says that the statement raised no error, not how many rows it touched.
    const int ok = conn.Execute(sql, params);
    conn.Close();
    return ok;
}

void CEmployeesSet::LoadAll() {
    FillLists(QStringLiteral("select * from Employees order by ID"), {});
}

void CEmployeesSet::Find(const QString& key, bool byCellNo) {
    if (byCellNo)
        FillLists(QStringLiteral("select * from Employees where CellNo = ? order by ID"), {Value(key)});
    else
        FillLists(QStringLiteral("select * from Employees where EmpName = ? order by ID"), {Value(key)});
}

Presence CEmployeesSet::Exists(const QString& cellNo) {
    CDbConnection conn;
    conn.Open(m_strDbPath);
    const Presence found =
        PresenceOf(conn.Query(QStringLiteral("select id from Employees where CellNo = ?"), {Value(cellNo)}));
    conn.Close();
    return found;
}

int CEmployeesSet::Insert() {
    return Run(QStringLiteral("insert into Employees (CellNo, EmpName, EmpSex, Nationality, Unit, Title, "
                              "Office_phone, delegacy, presidium, SeatNo, Grouping) "
                              "values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
               {Value(m_strCellNo), Value(m_strEmpName), Value(m_strEmpSex), Value(m_strNationality),
                Value(m_strUnit), Value(m_strTitle), Value(m_strOffice_phone), Value(m_strdelegacy),
                Value(m_strpresidium), Value(m_strSeatNo), Value(m_strGrouping)});
}

bool CEmployeesSet::LoadOne(const QString& cellNo) {
    // Eleven fields in the order of kColumns, Grouping included. When several rows share the
    // number, the one with the lowest ID is read.
    QString* fields[] = {&m_strCellNo,    &m_strEmpName, &m_strEmpSex,       &m_strNationality,
                         &m_strUnit,      &m_strTitle,   &m_strOffice_phone, &m_strdelegacy,
                         &m_strpresidium, &m_strSeatNo,  &m_strGrouping};
    CDbConnection conn;
    conn.Open(m_strDbPath);
    db::Recordset& rs =
        conn.Query(QStringLiteral("select * from Employees where CellNo = ? order by ID"), {Value(cellNo)});
    const bool found = !rs.IsEOF();
    if (found) {
        for (int i = 0; i < 11; ++i)
            *fields[i] = rs.Text(QString::fromLatin1(kColumns[i]));
    }
    conn.Close();
    return found;
}

// The old number picks the rows and m_strCellNo supplies the new one, so a delegate can be
// renumbered: with oldCellNo "7" and m_strCellNo "12", the row of 7 becomes 12. The values follow
// the order of the placeholders, so the last two belong to the where clause.
int CEmployeesSet::Update(const QString& oldCellNo) {
    // A Grouping left NULL by an older writer counts as "", as it reads back.
    return Run(
        QStringLiteral("update Employees set CellNo = ?, EmpName = ?, EmpSex = ?, Nationality = ?, "
                       "Unit = ?, Title = ?, Office_phone = ?, delegacy = ?, presidium = ?, SeatNo = ? "
                       "where CellNo = ? and ifnull(Grouping, '') = ?"),
        {Value(m_strCellNo), Value(m_strEmpName), Value(m_strEmpSex), Value(m_strNationality),
         Value(m_strUnit), Value(m_strTitle), Value(m_strOffice_phone), Value(m_strdelegacy),
         Value(m_strpresidium), Value(m_strSeatNo), Value(oldCellNo), Value(m_strGrouping)});
}

int CEmployeesSet::Delete(const QString& cellNo) {
    return Run(QStringLiteral("delete from Employees where CellNo = ?"), {Value(cellNo)});
}

int CEmployeesSet::DeleteAll() {
    return Run(QStringLiteral("delete from Employees"), {});
}

int CEmployeesSet::UpdateSigns(const QStringList& signs) {
    CDbConnection conn;
    conn.Open(m_strDbPath);
    CDbTransaction trans(conn);
    if (!trans.IsActive())
        return 0;
    QMap<int, QString> byUnit;
    for (int n = 1; n <= signs.size(); ++n)
        byUnit.insert(n, signs[n - 1]);
    if (!delegates::WriteUnitSigns(conn, byUnit))
        return 0;
    return trans.Commit();
}
