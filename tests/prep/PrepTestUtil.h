#pragma once
// Helpers of the preparation tests: clicks on list rows, rows read back from the
// databases, and a fixed clock.
#include <QAbstractButton>
#include <QApplication>
#include <QDateTime>
#include <QFileInfo>
#include <QMap>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

#include "controls/ListCtrlCl.h"
#include "core/ConfApp.h"
#include "core/DbConnection.h"
#include "prep/InsertDate.h"

namespace preptest {

using Row = QMap<QString, QString>;

// Every row of the table, each column as text.
inline QList<Row> Rows(const QString& dbRel, const QString& table, const QStringList& columns) {
    QList<Row> rows;
    CDbConnection conn;
    conn.Open(dbRel);
    db::Recordset& rs = conn.Query(QStringLiteral("select * from ") + table + QStringLiteral(" order by ID"));
    for (; !rs.IsEOF(); rs.MoveNext()) {
        Row r;
        for (const QString& c : columns)
            r[c] = rs.Text(c);
        rows << r;
    }
    conn.Close();
    return rows;
}

inline QList<Row> Meetings() {
    return Rows(QStringLiteral("/System/SystemData.mdb"), QStringLiteral("Mottag"),
                {"MeeName", "MeeAddr", "DateStart", "DateEnd", "DueNum", "bSetLimit", "limit", "insertdate",
                 "bannerPath"});
}

inline int Exec(const QString& dbRel, const QString& sql, const QVariantList& params = {}) {
    CDbConnection conn;
    conn.Open(dbRel);
    const int ok = conn.Execute(sql, params);
    conn.Close();
    return ok;
}

// Whether a file or folder of the program directory exists.
inline bool Exists(const QString& rel) {
    return QFileInfo::exists(theApp.AppPath(rel));
}

// A left click on the row, as the operator clicks it (-1: below the last row).
inline void ClickRow(CListCtrlCl& list, int row) {
    QPoint at;
    if (row >= 0)
        at = list.visualRect(list.model()->index(row, 1)).center();
    else
        at = QPoint(10, list.viewport()->height() - 3);
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, at);
}

inline void Click(QAbstractButton& b) {
    ASSERT_TRUE(b.isEnabled()) << b.accessibleName().toStdString();
    b.click();
}

// A fixed clock for insertdate keys, restored when it goes.
class FixedClock {
public:
    explicit FixedClock(const QDateTime& t) : m_time(t) {
        m_old = SetPrepClock([this] { return m_time; });
    }
    ~FixedClock() { SetPrepClock(std::move(m_old)); }
    void Set(const QDateTime& t) { m_time = t; }

private:
    QDateTime m_time;
    PrepClock m_old;
};

} // namespace preptest
