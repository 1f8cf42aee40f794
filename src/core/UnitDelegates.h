#pragma once
// The delegates of the units. A delegate row's CellNo names its unit by value, read as
// _wtoi reads it: "07", " 7" and "7" are all unit 7. Where two rows carry one unit, the
// first row in id order is the unit's delegate; every page that shows a unit's name
// (the sign-in page's list, the audience name lists, the key monitor, the seat labels)
// goes by this one rule. The sign state of a unit goes to every row of the unit.
#include <QMap>
#include <QString>
#include <QStringList>
#include <array>

#include "core/AppState.h"

class CDbConnection;

namespace delegates {

using UnitNames = std::array<QString, MAX_UNITS>;

// The unit a CellNo names: 1 .. 250, or 0 for any other number or text.
int UnitOfCellNo(const QString& cellNo);

// The names of units 1 .. 250 from the CellNo and EmpName columns of the rows in id
// order (parallel lists); units without a row get an empty name.
UnitNames PickUnitNames(const QStringList& cellNos, const QStringList& names);

// The same read through an open connection to a meeting database. False when the
// query failed (the connection has shown why): *names is then left as it was.
bool ReadUnitNames(CDbConnection& conn, UnitNames* names);

// Sets the sign column of every Employees row of each unit of signs (unit -> text).
// Runs inside the caller's transaction; false when a statement failed.
bool WriteUnitSigns(CDbConnection& conn, const QMap<int, QString>& signs);

} // namespace delegates
