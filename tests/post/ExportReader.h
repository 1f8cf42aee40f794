#pragma once
// Exported workbooks read back by openpyxl (Debian's own Python): the rows of Sheet1 as
// texts, and whether every written cell is a text cell aligned left.
#include <QJsonArray>
#include <QJsonDocument>
#include <QList>
#include <QStringList>

#include "workbook/WorkbookTestUtil.h"

namespace posttest {

struct ReadBack {
    QList<QStringList> rows; // empty cells as ""
    bool allTextLeft = false;
};

inline ReadBack ReadExport(const QString& path) {
    const QString script = QStringLiteral(R"(
import json, sys, openpyxl
ws = openpyxl.load_workbook(sys.argv[1])["Sheet1"]
rows = [["" if v is None else str(v) for v in r] for r in ws.iter_rows(values_only=True)]
ok = all(c.data_type == "s" and c.alignment.horizontal == "left"
         for r in ws.iter_rows() for c in r if c.value is not None)
print(json.dumps({"rows": rows, "ok": ok}))
)");
    const QJsonObject o = QJsonDocument::fromJson(wbtest::RunPython(script, {path})).object();
    ReadBack back;
    for (const QJsonValue& r : o.value(QStringLiteral("rows")).toArray()) {
        QStringList cells;
        for (const QJsonValue& c : r.toArray())
            cells << c.toString();
        // openpyxl pads short rows to the sheet's width; trailing empties carry nothing.
        while (!cells.isEmpty() && cells.last().isEmpty())
            cells.removeLast();
        back.rows << cells;
    }
    back.allTextLeft = o.value(QStringLiteral("ok")).toBool();
    return back;
}

// The rows with trailing empty cells removed (as ReadExport gives them).
inline QList<QStringList> Trimmed(QList<QStringList> rows) {
    for (QStringList& cells : rows)
        while (!cells.isEmpty() && cells.last().isEmpty())
            cells.removeLast();
    return rows;
}

} // namespace posttest
