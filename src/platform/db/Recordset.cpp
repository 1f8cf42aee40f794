/*
 * Reads the current row of a finished query result by column name, with Text and Blob built on
 * Field, so an unknown column or a position past the last row reaches them as a null value instead
 * of failing.
 */
#include "platform/db/Recordset.h"

#include <cmath>

namespace db {

Recordset::Recordset(QStringList columns, QList<QList<QVariant>> rows)
    : m_columns(std::move(columns)), m_rows(std::move(rows)), m_open(true) {}

// With duplicate names, as a join can give, the first column wins.
int Recordset::ColumnIndex(const QString& name) const {
    for (int i = 0; i < m_columns.size(); ++i)
        if (m_columns[i].compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

QVariant Recordset::Field(const QString& name) const {
    const int c = ColumnIndex(name);
    if (c < 0 || IsEOF())
        return {};
    return m_rows[m_row][c];
}

QString ValueText(const QVariant& v) {
    if (v.isNull())
        return {};
    switch (v.typeId()) {
    case QMetaType::LongLong:
        return QString::number(v.toLongLong());
    case QMetaType::Double: {
        // A whole number is written in plain decimal digits however large it is (an
        // integer column keeps a number beyond 64 bits as a real: never "1e+20").
        const double d = v.toDouble();
        // Also catches -0.0, which would otherwise be written with its sign.
        if (d == 0)
            return QStringLiteral("0");
        if (std::isfinite(d) && d == std::trunc(d))
            return QString::number(d, 'f', 0);
        // Fifteen digits hide binary rounding: 0.1 + 0.2 gives "0.3", not 0.30000000000000004.
        return QString::number(d, 'g', 15);
    }
    case QMetaType::QByteArray:
        return QString::fromUtf8(v.toByteArray());
    default:
        return v.toString();
    }
}

QString Recordset::Text(const QString& name) const {
    return ValueText(Field(name));
}

QByteArray Recordset::Blob(const QString& name) const {
    const QVariant v = Field(name);
    if (v.typeId() == QMetaType::QByteArray)
        return v.toByteArray();
    return v.toString().toUtf8();
}

} // namespace db
