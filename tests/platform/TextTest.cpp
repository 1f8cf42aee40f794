/*
 * Checks the number helpers and the test for plain file names with tables of inputs and expected
 * results, each call standing alone.
 */
#include <gtest/gtest.h>

#include "support/QtPrinters.h"

#include "platform/text/SafeName.h"
#include "platform/text/TextNum.h"

namespace {

TEST(TextNum, ReadsLikeWToI) {
    // Leading blanks and one sign are accepted, then digits up to the first other character. "- 1"
    // gives 0 because a blank follows the sign. Values outside int stop at its limits; the lowest
    // is written as a subtraction because 2147483648 does not fit an int.
    const struct {
        const char* in;
        int out;
    } cases[] = {{"12abc", 12},
                 {"", 0},
                 {"abc", 0},
                 {"  42", 42},
                 {"-7", -7},
                 {"+8x", 8},
                 {"3.9", 3},
                 {"- 1", 0},
                 {"0050", 50},
                 {"99999999999", 2147483647},
                 {"-99999999999", -2147483647 - 1}};
    for (const auto& c : cases)
        EXPECT_EQ(text::WToI(QString::fromLatin1(c.in)), c.out) << c.in;
}

TEST(TextNum, FixedIsLocaleFree) {
    EXPECT_EQ(text::FormatFixed(62.5, 2), "62.50");
    EXPECT_EQ(text::FormatFixed(100.0 / 3.0, 2), "33.33");
}

TEST(SafeName, RefusesAnythingButAPlainName) {
    for (const QString& bad : {QString(), QStringLiteral("."), QStringLiteral(".."), QStringLiteral("a/b"),
                               QStringLiteral("..\\System"), QStringLiteral("../System/SystemData"),
                               QStringLiteral("x\ny"), QString(QChar(0)) + "a", QString(256, u'a'),
                               QString(86, QChar(0x4F1A))}) // 86 CJK characters are 258 bytes
        EXPECT_FALSE(text::IsPlainName(bad)) << bad.toStdString();
    // The length limit counts UTF-8 bytes: 85 CJK characters of 3 bytes make exactly 255 and pass.
    for (const QString& good : {QStringLiteral("2026年年会"), QStringLiteral("O'Brien \"x\""),
                                QStringLiteral("a..b"), QString(255, u'a'), QString(85, QChar(0x4F1A))})
        EXPECT_TRUE(text::IsPlainName(good)) << good.toStdString();
    EXPECT_EQ(text::PathInFolder("/p/Data", "m.mdb"), "/p/Data/m.mdb");
    // A refused name gives an empty path instead of one that leaves the folder.
    EXPECT_EQ(text::PathInFolder("/p/Data", "../x"), "");
}

} // namespace
