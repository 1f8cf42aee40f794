// The one reading of the stored screen size "width*height".
#include <gtest/gtest.h>

#include "core/ScreenSize.h"

TEST(ScrSize, SplitsAtTheFirstStarAndFallsBackTo1024By768) {
    struct Case {
        const char* text;
        int width, height;
        bool valid;
    };
    // Leading digits of each half count, so 12abc gives 12. Further stars in the second half are
    // dropped, so 1366*7*68 gives a height of 768. One unusable half discards both: 1920* becomes
    // 1024 by 768 and not valid.
    const Case cases[] = {
        {"1024*768", 1024, 768, true},    {"1920*1080", 1920, 1080, true},  {"800*600", 800, 600, true},
        {"1280**720", 1280, 720, true},   {"1366*7*68", 1366, 768, true},   {" 1366*768 ", 1366, 768, true},
        {"12abc*768", 12, 768, true},     {"", 1024, 768, false},           {"1920", 1024, 768, false},
        {"*", 1024, 768, false},          {"0*0", 1024, 768, false},        {"abc*def", 1024, 768, false},
        {"1920*", 1024, 768, false},      {"*1080", 1024, 768, false},      {"-800*600", 1024, 768, false},
        {"99999*1080", 1024, 768, false}, {"1920*99999", 1024, 768, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const ScreenSize s = ParseScrSize(QString::fromUtf8(c.text));
        EXPECT_EQ(s.width, c.width);
        EXPECT_EQ(s.height, c.height);
        EXPECT_EQ(s.valid, c.valid);
        // The text fields follow the final numbers, not the input: 1366*7*68 yields the height
        // text 768, and a rejected size yields the fallback's texts.
        EXPECT_EQ(s.widthText, QString::number(c.width));
        EXPECT_EQ(s.heightText, QString::number(c.height));
    }
    EXPECT_EQ(ParseScrSize(QStringLiteral("1920*1080")).Text(), QStringLiteral("1920*1080"));
    EXPECT_EQ(ParseScrSize(QString()).Text(), QStringLiteral("1024*768"));
}
