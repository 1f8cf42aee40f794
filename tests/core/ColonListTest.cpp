// The colon lists shared by results, candidates, key scores and the chart.
#include <gtest/gtest.h>

#include "core/ColonList.h"
#include "support/TestSupport.h"

// A colon ends an item instead of separating two, so "a:b:tail" yields two items and "abc" none.
// The full-width colon is ordinary text and stays inside its item.
TEST(ColonList, SplitTakesOnlyItemsWhoseColonFollows) {
    struct Case {
        const char16_t* list;
        QStringList items;
    } cases[] = {
        {u"", {}},
        {u"abc", {}},
        {u"a:b:c:", {"a", "b", "c"}},
        {u"a:b:tail", {"a", "b"}},
        {u"::", {"", ""}},
        {u"机:会：议:", {QString::fromUtf16(u"机"), QString::fromUtf16(u"会：议")}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(colonlist::Split(QString::fromUtf16(c.list)), c.items)
            << QString::fromUtf16(c.list).toStdString();
}

// The return value counts the slots filled: "1:" writes one cell and leaves the other two alone,
// while five items stop at the third cell.
TEST(ColonList, SplitIntoKeepsUnreachedSlotsAndDropsExtraItems) {
    QString cells[3] = {"x", "y", "z"};
    EXPECT_EQ(colonlist::SplitInto("1:", cells, 3), 1);
    EXPECT_EQ(cells[0], "1");
    EXPECT_EQ(cells[1], "y");
    EXPECT_EQ(colonlist::SplitInto("a:b:c:d:e:", cells, 3), 3);
    EXPECT_EQ(cells[2], "c");
}

// The closing colon keeps empty items distinct: "a::张三:" splits back into three items with the
// middle one empty.
TEST(ColonList, JoinEndsEveryItemWithAColonAndRoundTrips) {
    const QStringList items = {"a", "", QString::fromUtf16(u"张三")};
    EXPECT_EQ(colonlist::Join(items), QString::fromUtf16(u"a::张三:"));
    EXPECT_EQ(colonlist::Split(colonlist::Join(items)), items);
    EXPECT_TRUE(colonlist::HasSeparator("a:b"));
    EXPECT_FALSE(colonlist::HasSeparator(QString::fromUtf16(u"a：b")));
}
