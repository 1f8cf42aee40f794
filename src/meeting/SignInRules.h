#pragma once
// The sign-in's rules without any widget: the counts and the quorum, the countdown
// text, the places of the units in the status list, the lists of present and absent
// names and their paging, and the lists the secondary screen's table is fed with.
// The sign-in page (CSignInDlg) calls these; nothing here keeps state.
#include <QString>
#include <QStringList>
#include <array>
#include <optional>

#include "core/ConfApp.h"

namespace signin {

using UnitTable = std::array<UnitState, MAX_UNITS>;
using NameTable = std::array<QString, MAX_UNITS>;

// ---- counts -------------------------------------------------------------------------

// Units 1..units with signedIn set (units held to 0..250).
int CountSignedIn(const UnitTable& table, int units);
// The expected count (DueNum, read as _wtoi reads) minus the signed-in count; 0 when
// fewer are expected than signed in.
int AbsentCount(const QString& dueNum, int signedCount);
// The quorum text after a count. setLimit "1" (quorum on): notReached when
// signedCount × 100 / expected (integer division) is below limit, else reached; an
// expected count of 0 or less (or not a number) gives the empty text, never a division
// by zero. setLimit "2": empty. Any other value: previous stays.
QString QuorumText(const QString& setLimit, const QString& limit, const QString& dueNum, int signedCount,
                   const QString& reached, const QString& notReached, const QString& previous);

// ---- countdown ----------------------------------------------------------------------

// "mm:ss" as the page shows the seconds left: the minutes always "0%d" (ten minutes
// give "010"), the seconds "0%d" below 10, "%d" otherwise.
QString CountdownText(int seconds);

// ---- typed numbers ------------------------------------------------------------------

// The text with every character outside "0" to "9" removed ("1a2" gives "12").
QString DigitsOnly(const QString& text);

// ---- status list --------------------------------------------------------------------

constexpr int kStatusRows = 19;
constexpr int kMinStatusGroups = 8;
// Unit n: row (n - 1) mod 19, group (n - 1) div 19; group g takes the columns 3g + 1
// (number), 3g + 2 (name), 3g + 3 (state).
inline int StatusRow(int unit) {
    return (unit - 1) % kStatusRows;
}
inline int StatusGroup(int unit) {
    return (unit - 1) / kStatusRows;
}
// Column groups for that many units: at least eight, and enough for every unit.
int StatusGroups(int units);

// ---- name lists ---------------------------------------------------------------------

constexpr int kNamesPerPage = 24;

struct NameLists {
    QStringList present; // signed in and not forbidden, in unit order
    QStringList absent;  // neither signed in nor forbidden, in unit order
};
// Units 1..units; a unit without a delegate keeps its place with an empty name.
NameLists BuildNameLists(const UnitTable& table, const NameTable& names, int units);
// Pages of a list of that many names: rounded up, 0 for none.
int PageCount(int names);

// A page of a list to show: the page number kept, the first name and how many names.
struct NamePage {
    int page = 0;
    int first = 0;
    int count = 0;
};
// The first page after a list button: page 0, up to 24 names from the start.
NamePage FirstPage(int names);
// "上": the page before; none on the first page (nothing is shown then).
std::optional<NamePage> PreviousPage(int page, int names);
// "下": the next page; on the last page the page number stays and the names from the
// start of the list are shown again.
NamePage NextPage(int page, int names);
// The 24 texts of the grid: count names from first, then empty texts.
QStringList PageTexts(const QStringList& names, int first, int count);

// ---- secondary screen ---------------------------------------------------------------

// The table's values, "expected:signed:absent:::" ("15:12:3:::").
QString CountValues(const QString& expected, const QString& signedIn, const QString& absent);
// Its labels: expected, present and absent labels, the quorum text and an empty item.
QString CountLabels(const QString& expectedLabel, const QString& presentLabel, const QString& absentLabel,
                    const QString& quorumText);

} // namespace signin
