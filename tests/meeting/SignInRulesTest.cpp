// The sign-in's rules on their own: counts, quorum, countdown, status-list places,
// name lists and their paging, the screen table's lists.
#include <gtest/gtest.h>

#include "meeting/SignInRules.h"
#include "support/QtPrinters.h"

using namespace signin;

namespace {

// Unit n sits in element n-1, so the numbers passed must run from 1 to the size of the table. The
// empty braces zero the flags first: a unit in neither list is absent and allowed, and one named
// in both lists gets both flags.
UnitTable Units(std::initializer_list<int> signedIn, std::initializer_list<int> forbidden = {}) {
    UnitTable t{};
    for (int n : signedIn)
        t[size_t(n - 1)].signedIn = 1;
    for (int n : forbidden)
        t[size_t(n - 1)].forbidden = 1;
    return t;
}

} // namespace

TEST(SignInRules, CountsAndTheAbsentNeverBelowZero) {
    const UnitTable t = Units({1, 2, 3, 5, 8, 13, 21, 250});
    // 1, 2, 3, 5, 8 and 13 are within the first 20 units; 21 and 250 come in with the limit of
    // 250, which makes 8.
    EXPECT_EQ(CountSignedIn(t, 20), 6);
    EXPECT_EQ(CountSignedIn(t, 250), 8);
    EXPECT_EQ(CountSignedIn(t, 999), 8); // held to the table
    EXPECT_EQ(CountSignedIn(t, 0), 0);
    EXPECT_EQ(CountSignedIn(t, -3), 0);

    struct Case {
        const char* due;
        int signedIn;
        int absent;
    };
    // The number due is taken from its leading digits, so "20abc" is 20 and 20 - 5 leaves 15. An
    // empty text counts as 0, and 0 - 4 is held at 0 like 10 - 12.
    for (const Case& c : {Case{"15", 12, 3}, Case{"10", 12, 0}, Case{"12", 12, 0}, Case{"", 4, 0},
                          Case{"20abc", 5, 15}, Case{" 7", 0, 7}})
        EXPECT_EQ(AbsentCount(QString::fromLatin1(c.due), c.signedIn), c.absent) << c.due;
}

TEST(SignInRules, QuorumText) {
    const QString yes = QStringLiteral("reached"), no = QStringLiteral("not reached"),
                  before = QStringLiteral("before");
    struct Case {
        const char* setLimit;
        const char* limit;
        const char* due;
        int signedIn;
        QString expected;
    };
    // With setLimit "1" the share signed in is compared with the limit: 9 of 20 is 45 % and fails
    // 50, while 10 of 20 is exactly 50 % and passes. An empty limit counts as 0. A due count that
    // is not above zero gives no text, since no share can be worked out from it; "2" gives none
    // either, and the other settings give the "before" text.
    const Case cases[] = {
        {"1", "50", "20", 9, no},         {"1", "50", "20", 10, yes},       {"1", "50", "20", 20, yes},
        {"1", "0", "20", 0, yes},         {"1", "100", "3", 2, no},         {"1", "67", "3", 2, no}, // 66 %
        {"1", "66", "3", 2, yes},         {"1", "", "20", 0, yes},          {"1", "50", "0", 5, QString()},
        {"1", "50", "", 5, QString()},    {"1", "50", "abc", 5, QString()}, {"1", "50", "-4", 5, QString()},
        {"2", "50", "20", 10, QString()}, {"", "50", "20", 10, before},     {"3", "50", "20", 10, before},
    };
    for (const Case& c : cases)
        EXPECT_EQ(QuorumText(QString::fromLatin1(c.setLimit), QString::fromLatin1(c.limit),
                             QString::fromLatin1(c.due), c.signedIn, yes, no, before),
                  c.expected)
            << c.setLimit << " " << c.limit << " " << c.due << " " << c.signedIn;
}

TEST(SignInRules, CountdownText) {
    // The minutes are a "0" followed by the number, not padded to two places: 75 s is "01:15", but
    // 600 s becomes "010:00" and 999 s, 16 * 60 + 39, becomes "016:39".
    const std::pair<int, const char*> cases[] = {{4, "00:04"},  {0, "00:00"},    {9, "00:09"},
                                                 {10, "00:10"}, {59, "00:59"},   {60, "01:00"},
                                                 {75, "01:15"}, {600, "010:00"}, {999, "016:39"}};
    for (const auto& [seconds, text] : cases)
        EXPECT_EQ(CountdownText(seconds), QString::fromLatin1(text)) << seconds;
}

TEST(SignInRules, DigitsOnly) {
    EXPECT_EQ(DigitsOnly(QStringLiteral("1a2")), QStringLiteral("12"));
    // QChar::isDigit would accept the full-width four, so the filter has to compare with '0' to
    // '9'.
    EXPECT_EQ(DigitsOnly(QStringLiteral("-3 ４5")), QStringLiteral("35")); // a full-width digit is no digit
    EXPECT_EQ(DigitsOnly(QString()), QString());
}

TEST(SignInRules, StatusListPlaces) {
    // 30 units: 19 rows; units 20-30 in the second group, rows 0 to 10.
    EXPECT_EQ(StatusRow(1), 0);
    EXPECT_EQ(StatusGroup(1), 0);
    EXPECT_EQ(StatusRow(19), 18);
    // Row and group are remainder and quotient of (n - 1) / 19: unit 20 gives 19 / 19 = 1,
    // remainder 0.
    EXPECT_EQ(StatusRow(20), 0);
    EXPECT_EQ(StatusGroup(20), 1);
    EXPECT_EQ(StatusRow(30), 10);
    EXPECT_EQ(StatusGroup(30), 1);
    EXPECT_EQ(StatusGroup(152), 7);
    EXPECT_EQ(StatusGroup(153), 8);
    // 249 = 13 * 19 + 2, hence row 2 of group 13.
    EXPECT_EQ(StatusRow(250), 2);
    EXPECT_EQ(StatusGroup(250), 13);
    // Every unit has a group of columns: at least eight groups.
    EXPECT_EQ(StatusGroups(0), 8);
    EXPECT_EQ(StatusGroups(20), 8);
    EXPECT_EQ(StatusGroups(152), 8);
    EXPECT_EQ(StatusGroups(153), 9);
    // 200 / 19 is a little over 10, rounded up to 11.
    EXPECT_EQ(StatusGroups(200), 11);
    EXPECT_EQ(StatusGroups(250), 14);
    // 400 units would need 22 groups; the count is held to 250 units first, which need 14.
    EXPECT_EQ(StatusGroups(400), 14);
}

TEST(SignInRules, NameListsLeaveOutForbiddenUnitsAndKeepEmptyNames) {
    NameTable names{};
    for (int n = 1; n <= 6; ++n)
        names[size_t(n - 1)] = QStringLiteral("D%1").arg(n);
    names[3].clear(); // unit 4 has no delegate
    // 1, 4 signed in; 2 forbidden and signed in; 5 forbidden; 3, 6 absent.
    const UnitTable t = Units({1, 2, 4}, {2, 5});
    const NameLists lists = BuildNameLists(t, names, 6);
    // Being forbidden outweighs being signed in, so D2 is in neither list. Unit 4 keeps its place
    // as an empty entry.
    EXPECT_EQ(lists.present, (QStringList{QStringLiteral("D1"), QString()}));
    EXPECT_EQ(lists.absent, (QStringList{QStringLiteral("D3"), QStringLiteral("D6")}));
    // The forbidden unit is still counted when signed in.
    EXPECT_EQ(CountSignedIn(t, 6), 3);
}

TEST(SignInRules, PagingThroughFiftyNames) {
    QStringList names;
    for (int i = 1; i <= 50; ++i)
        names << QStringLiteral("N%1").arg(i);
    EXPECT_EQ(PageCount(0), 0);
    EXPECT_EQ(PageCount(24), 1);
    // A page holds 24 names and a started page counts: 25 names need 2 pages, 50 need 24 + 24 + 2.
    EXPECT_EQ(PageCount(25), 2);
    EXPECT_EQ(PageCount(50), 3);

    auto expectPage = [&](const NamePage& p, int page, int first, int count) {
        EXPECT_EQ(p.page, page);
        EXPECT_EQ(p.first, first);
        EXPECT_EQ(p.count, count);
    };
    NamePage p = FirstPage(50);
    expectPage(p, 0, 0, 24);
    p = NextPage(p.page, 50);
    expectPage(p, 1, 24, 24);
    p = NextPage(p.page, 50);
    expectPage(p, 2, 48, 2);
    QStringList texts = PageTexts(names, p.first, p.count);
    // Stops the test here if the list is short, because the lines below index into it.
    ASSERT_EQ(texts.size(), 24);
    EXPECT_EQ(texts[0], QStringLiteral("N49"));
    EXPECT_EQ(texts[1], QStringLiteral("N50"));
    // The two names left over are filled up with 22 empty texts, so old names in the remaining
    // cells get overwritten.
    EXPECT_EQ(texts.mid(2), QStringList(22, QString()));
    // On the last page "下" shows the start again, the page number staying.
    p = NextPage(p.page, 50);
    // The page number has to stay 2 although the names start at 0 again: PreviousPage works from
    // that number, and a 0 would leave it no page to go back to.
    expectPage(p, 2, 0, 24);
    // "上" then shows the page before the last.
    const auto up = PreviousPage(p.page, 50);
    ASSERT_TRUE(up.has_value());
    expectPage(*up, 1, 24, 24);
    EXPECT_EQ(PageTexts(names, up->first, up->count)[0], QStringLiteral("N25"));
    EXPECT_FALSE(PreviousPage(0, 50).has_value());

    // An empty list: 24 empty cells, paging stays on page 0.
    EXPECT_EQ(PageTexts({}, 0, FirstPage(0).count), QStringList(24, QString()));
    expectPage(NextPage(0, 0), 0, 0, 0);
    // A short list.
    expectPage(FirstPage(5), 0, 0, 5);
    expectPage(NextPage(0, 5), 0, 0, 5);
}

TEST(SignInRules, ScreenTableLists) {
    // Five fields, each closed by an ASCII colon. The fourth is empty here and carries the quorum
    // text in the labels; the full-width colon inside a label does not separate fields.
    EXPECT_EQ(CountValues(QStringLiteral("15"), QStringLiteral("12"), QStringLiteral("3")),
              QStringLiteral("15:12:3:::"));
    EXPECT_EQ(CountLabels(QStringLiteral("应到："), QStringLiteral("已 到："), QStringLiteral("未 到："),
                          QStringLiteral("已达到法定人数")),
              QStringLiteral("应到：:已 到：:未 到：:已达到法定人数::"));
}
