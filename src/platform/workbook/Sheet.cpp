/*
 * Stores a worksheet sparsely, as a map of rows that each hold a vector of cells sorted by column,
 * and converts cell names and numbers to and from text. Lookups search a row by bisection. SetCell
 * keeps the order, the cell count and the rule that no stored row is empty, on which the last-row
 * and last-column queries rely.
 */
#include "platform/workbook/Sheet.h"

#include <algorithm>
#include <cmath>

namespace workbook {

namespace {

bool InBounds(int row, int col) {
    return row >= 1 && row <= kMaxRows && col >= 1 && col <= kMaxColumns;
}

// Gives the first cell at or after col, so callers must still compare the column. In a row with
// columns 2 and 5, asking for 3 gives 5.
Sheet::Row::const_iterator FindColumn(const Sheet::Row& r, int col) {
    return std::lower_bound(r.begin(), r.end(), col,
                            [](const std::pair<int, QString>& c, int v) { return c.first < v; });
}

} // namespace

QString Sheet::Cell(int row, int col) const {
    const auto r = m_rows.find(row);
    if (r == m_rows.end())
        return QString();
    const auto c = FindColumn(r->second, col);
    return c != r->second.end() && c->first == col ? c->second : QString();
}

bool Sheet::SetCell(int row, int col, const QString& text) {
    if (!InBounds(row, col))
        return false;
    if (text.isEmpty()) {
        const auto r = m_rows.find(row);
        if (r == m_rows.end())
            return true;
        Row& cells = r->second;
        const auto c = FindColumn(cells, col);
        if (c != cells.end() && c->first == col) {
            cells.erase(c);
            --m_cells;
            // An emptied row must go: LastRow would still count it and LastColumn calls back() on
            // each row.
            if (cells.empty())
                m_rows.erase(r);
        }
        return true;
    }
    // May create the row; each path below then leaves at least one cell in it.
    Row& cells = m_rows[row];
    if (cells.empty() || cells.back().first < col) { // the usual case: cells in order
        cells.emplace_back(col, text);
        ++m_cells;
        return true;
    }
    const auto c = FindColumn(cells, col);
    if (c != cells.end() && c->first == col) {
        cells[c - cells.begin()].second = text;
        return true;
    }
    cells.insert(cells.begin() + (c - cells.begin()), std::make_pair(col, text));
    ++m_cells;
    return true;
}

void Sheet::Clear() {
    m_rows.clear();
    m_cells = 0;
}

int Sheet::LastColumn() const {
    int last = 0;
    for (const auto& [row, cells] : m_rows)
        last = std::max(last, cells.back().first);
    return last;
}

QString ColumnName(int col) {
    if (col < 1 || col > kMaxColumns)
        return QString();
    QString name;
    while (col > 0) {
        // There is no zero digit, hence the minus one: 28 gives B (27 % 26 = 1), then 27 / 26 = 1
        // gives A, so "AB".
        const int d = (col - 1) % 26;
        name.prepend(QChar(u'A' + d));
        col = (col - 1) / 26;
    }
    return name;
}

QString CellName(int row, int col) {
    return ColumnName(col) + QString::number(row);
}

bool ParseCellName(const QString& name, int* row, int* col) {
    int i = 0;
    const int n = name.size();
    if (i < n && name[i] == u'$')
        ++i;
    long long c = 0;
    int letters = 0;
    while (i < n) {
        const char16_t ch = name[i].unicode();
        int v;
        if (ch >= u'A' && ch <= u'Z')
            v = ch - u'A' + 1;
        else if (ch >= u'a' && ch <= u'z')
            v = ch - u'a' + 1;
        else
            break;
        // Three letters reach past the last column, XFD, and the cap keeps c small; InBounds
        // rejects the rest, such as XFE.
        if (++letters > 3)
            return false;
        c = c * 26 + v;
        ++i;
    }
    if (letters == 0)
        return false;
    if (i < n && name[i] == u'$')
        ++i;
    long long r = 0;
    int digits = 0;
    while (i < n && name[i] >= u'0' && name[i] <= u'9') {
        // Leading zeros count too, so "A00000001" is refused.
        if (++digits > 7)
            return false;
        r = r * 10 + (name[i].unicode() - u'0');
        ++i;
    }
    // Refuses trailing characters and row 0 as well; row and col are written only on success.
    if (digits == 0 || i != n || !InBounds(int(r), int(c)))
        return false;
    *row = int(r);
    *col = int(c);
    return true;
}

QString GeneralNumberText(double value) {
    if (std::isnan(value) || std::isinf(value))
        return QStringLiteral("#NUM!");
    if (value == 0)
        return QStringLiteral("0");              // also -0
    // Fifteen digits hide binary rounding: 0.1 + 0.2 becomes "0.3".
    QString s = QString::number(value, 'g', 15); // C locale, shortest form of 15 digits
    const int e = s.indexOf(u'e');
    if (e >= 0)
        s[e] = u'E';
    return s;
}

} // namespace workbook
