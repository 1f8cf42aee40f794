#pragma once
// The materialised result of one query: column names and rows of values, walked with
// an end-of-file test, field reads by column name (ignoring letter case) and move-next.
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace db {

class Recordset {
public:
    Recordset() = default;
    Recordset(QStringList columns, QList<QList<QVariant>> rows);

    bool IsOpen() const { return m_open; }
    bool IsEOF() const { return m_row >= m_rows.size(); }
    void MoveNext() {
        if (!IsEOF())
            ++m_row;
    }
    void MoveFirst() { m_row = 0; }
    int RowCount() const { return int(m_rows.size()); }
    const QStringList& Columns() const { return m_columns; }

    bool HasField(const QString& name) const { return ColumnIndex(name) >= 0; }
    // The value of the current row: a null QVariant for SQL NULL or an unknown column;
    // integers as qlonglong, reals as double, text as QString, blobs as QByteArray.
    QVariant Field(const QString& name) const;
    bool IsNull(const QString& name) const { return Field(name).isNull(); }
    // The value as text: integers as their decimal number, NULL as "".
    QString Text(const QString& name) const;
    QByteArray Blob(const QString& name) const;

private:
    int ColumnIndex(const QString& name) const;

    QStringList m_columns;
    QList<QList<QVariant>> m_rows;
    int m_row = 0;
    bool m_open = false;
};

// Decimal text of a value as the record classes store it: numbers in decimal, NULL "".
QString ValueText(const QVariant& v);

} // namespace db
