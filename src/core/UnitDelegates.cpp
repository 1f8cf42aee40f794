#include "core/UnitDelegates.h"

#include <QList>
#include <utility>

#include "core/DbConnection.h"
#include "platform/text/TextNum.h"

namespace delegates {

int UnitOfCellNo(const QString& cellNo) {
    const int n = text::WToI(cellNo);
    return n >= 1 && n <= MAX_UNITS ? n : 0;
}

UnitNames PickUnitNames(const QStringList& cellNos, const QStringList& names) {
    UnitNames out;
    std::array<bool, MAX_UNITS> taken{};
    for (int i = 0; i < cellNos.size(); ++i) {
        const int n = UnitOfCellNo(cellNos[i]);
        if (n == 0 || taken[size_t(n - 1)])
            continue;
        taken[size_t(n - 1)] = true;
        out[size_t(n - 1)] = names.value(i);
    }
    return out;
}

bool ReadUnitNames(CDbConnection& conn, UnitNames* names) {
    db::Recordset& rs = conn.Query(QStringLiteral("select CellNo, EmpName from Employees order by ID"));
    if (!rs.IsOpen())
        return false;
    QStringList cellNos, empNames;
    for (; !rs.IsEOF(); rs.MoveNext()) {
        cellNos << rs.Text(QStringLiteral("CellNo"));
        empNames << rs.Text(QStringLiteral("EmpName"));
    }
    *names = PickUnitNames(cellNos, empNames);
    return true;
}

bool WriteUnitSigns(CDbConnection& conn, const QMap<int, QString>& signs) {
    db::Recordset& rs = conn.Query(QStringLiteral("select id, CellNo from Employees order by ID"));
    if (!rs.IsOpen())
        return false;
    QList<std::pair<qlonglong, QString>> rows;
    for (; !rs.IsEOF(); rs.MoveNext()) {
        const auto sign = signs.constFind(UnitOfCellNo(rs.Text(QStringLiteral("CellNo"))));
        if (sign != signs.constEnd())
            rows.push_back({rs.Field(QStringLiteral("id")).toLongLong(), *sign});
    }
    for (const auto& [id, sign] : rows)
        if (!conn.Execute(QStringLiteral("update Employees set sign = ? where id = ?"),
                          {QVariant(sign.isNull() ? QStringLiteral("") : sign), QVariant(id)}))
            return false;
    return true;
}

} // namespace delegates
