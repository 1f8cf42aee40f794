/*
 * Pure functions that turn the unit table and stored or typed texts into counts, wordings, name
 * pages and the colon-separated lists of the secondary screen. They keep no state, but one result
 * is made to feed the next: the number from CountSignedIn is the signedCount of AbsentCount and
 * QuorumText, and the first and count of a NamePage are the arguments of PageTexts. Where a unit
 * count bounds a walk through the tables it is clamped to MAX_UNITS first, so a wrong count cannot
 * index past their end.
 */
#include "meeting/SignInRules.h"

#include <algorithm>

#include "platform/text/TextNum.h"

namespace signin {

int CountSignedIn(const UnitTable& table, int units) {
    const int n = std::clamp(units, 0, MAX_UNITS);
    int count = 0;
    for (int i = 0; i < n; ++i)
        if (table[size_t(i)].signedIn)
            ++count;
    return count;
}

int AbsentCount(const QString& dueNum, int signedCount) {
    const int due = text::WToI(dueNum);
    return due < signedCount ? 0 : due - signedCount;
}

QString QuorumText(const QString& setLimit, const QString& limit, const QString& dueNum, int signedCount,
                   const QString& reached, const QString& notReached, const QString& previous) {
    if (setLimit == QLatin1String("1")) {
        const int due = text::WToI(dueNum);
        if (due <= 0)
            return QString();
        // Widened before multiplying so that the product cannot overflow an int. The division
        // drops the fraction: 2 of 3 gives 66, which misses a limit of 67.
        const long long percent = static_cast<long long>(signedCount) * 100 / due;
        return percent < text::WToI(limit) ? notReached : reached;
    }
    if (setLimit == QLatin1String("2"))
        return QString();
    return previous;
}

QString CountdownText(int seconds) {
    const int s = seconds % 60;
    const int m = seconds / 60;
    const QString secs = s < 10 ? QStringLiteral("0") + QString::number(s) : QString::number(s);
    return QStringLiteral("0") + QString::number(m) + QStringLiteral(":") + secs;
}

QString DigitsOnly(const QString& text) {
    QString out;
    out.reserve(text.size());
    for (QChar c : text)
        if (c >= u'0' && c <= u'9')
            out += c;
    return out;
}

int StatusGroups(int units) {
    const int n = std::clamp(units, 0, MAX_UNITS);
    // Adding 18 before dividing rounds up: 152 units still fit the minimum of 8 groups, 153 give
    // 171 / 19 = 9.
    return std::max(kMinStatusGroups, (n + kStatusRows - 1) / kStatusRows);
}

NameLists BuildNameLists(const UnitTable& table, const NameTable& names, int units) {
    NameLists lists;
    const int n = std::clamp(units, 0, MAX_UNITS);
    for (int i = 0; i < n; ++i) {
        const UnitState& u = table[size_t(i)];
        // A forbidden unit enters neither list, so the two lengths may add up to less than n.
        if (u.forbidden)
            continue;
        (u.signedIn ? lists.present : lists.absent) << names[size_t(i)];
    }
    return lists;
}

int PageCount(int names) {
    return names <= 0 ? 0 : (names + kNamesPerPage - 1) / kNamesPerPage;
}

NamePage FirstPage(int names) {
    return {0, 0, std::clamp(names, 0, kNamesPerPage)};
}

std::optional<NamePage> PreviousPage(int page, int names) {
    if (page <= 0)
        return std::nullopt;
    const int p = page - 1;
    const int first = kNamesPerPage * p;
    return NamePage{p, first, std::clamp(names - first, 0, kNamesPerPage)};
}

NamePage NextPage(int page, int names) {
    int p = page;
    int first = 0;
    // With 50 names there are 3 pages: page 1 moves on to page 2 (first 48, count 2); on page 2
    // the test fails, so p stays 2 and first stays 0.
    if (page < PageCount(names) - 1) {
        p = page + 1;
        first = kNamesPerPage * p;
    }
    return {p, first, std::clamp(names - first, 0, kNamesPerPage)};
}

QStringList PageTexts(const QStringList& names, int first, int count) {
    QStringList texts;
    for (int i = 0; i < kNamesPerPage; ++i) {
        const int at = first + i;
        // i < count ends a short page; the check of at against the list keeps a first or count
        // that no longer fits it from indexing outside.
        texts << ((i < count && at >= 0 && at < names.size()) ? names[at] : QString());
    }
    return texts;
}

QString CountValues(const QString& expected, const QString& signedIn, const QString& absent) {
    const QString colon = QStringLiteral(":");
    // Each of the five items ends with a colon. The fourth and fifth are empty here but must stay,
    // because CountLabels has the quorum text in fourth place.
    return expected + colon + signedIn + colon + absent + colon + colon + colon;
}

QString CountLabels(const QString& expectedLabel, const QString& presentLabel, const QString& absentLabel,
                    const QString& quorumText) {
    const QString colon = QStringLiteral(":");
    return expectedLabel + colon + presentLabel + colon + absentLabel + colon + quorumText + colon + colon;
}

} // namespace signin
