#pragma once
// Exported workbooks read back by openpyxl (Debian's own Python): the rows of Sheet1 as
// texts, and whether every written cell is aligned left and is a number cell exactly
// where its text is a plain number (counts are numbers, "62.50%" or "07" stay texts).
#include <QJsonArray>
#include <QJsonDocument>
#include <QList>
#include <QStringList>

#include "platform/workbook/NumberFormat.h"
#include "workbook/WorkbookTestUtil.h"

namespace posttest {

struct ReadBack {
    QList<QStringList> rows;     // empty cells as ""
    bool cellsAsWritten = false; // left-aligned; numbers exactly where the text is a plain number
    int numberCells = 0;
};

inline ReadBack ReadExport(const QString& path) {
    const QString script = QStringLiteral(R"(
import json, sys, openpyxl
ws = openpyxl.load_workbook(sys.argv[1])["Sheet1"]
rows = [["" if v is None else str(v) for v in r] for r in ws.iter_rows(values_only=True)]
types = [["" if c.value is None else c.data_type for c in r] for r in ws.iter_rows()]
left = all(c.alignment.horizontal == "left" for r in ws.iter_rows() for c in r if c.value is not None)
print(json.dumps({"rows": rows, "types": types, "left": left}))
)");
    const QJsonObject o = QJsonDocument::fromJson(wbtest::RunPython(script, {path})).object();
    ReadBack back;
    back.cellsAsWritten = o.value(QStringLiteral("left")).toBool();
    const QJsonArray rows = o.value(QStringLiteral("rows")).toArray();
    const QJsonArray types = o.value(QStringLiteral("types")).toArray();
    for (int r = 0; r < rows.size(); ++r)
        for (int c = 0; c < rows[r].toArray().size(); ++c) {
            const QString text = rows[r].toArray()[c].toString();
            const QString type = types[r].toArray()[c].toString();
            if (text.isEmpty())
                continue;
            const bool number = type == QStringLiteral("n");
            back.numberCells += number ? 1 : 0;
            if (number != workbook::IsPlainNumberText(text) || (!number && type != QStringLiteral("s")))
                back.cellsAsWritten = false;
        }
    for (const QJsonValue& r : rows) {
        QStringList cells;
        for (const QJsonValue& c : r.toArray())
            cells << c.toString();
        // openpyxl pads short rows to the sheet's width; trailing empties carry nothing.
        while (!cells.isEmpty() && cells.last().isEmpty())
            cells.removeLast();
        back.rows << cells;
    }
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
