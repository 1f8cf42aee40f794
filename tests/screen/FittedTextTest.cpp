// Fitting one text into a room, measured with the font it is drawn in.
#include <QFontMetrics>
#include <gtest/gtest.h>

#include "platform/ui/Font.h"
#include "screen/FittedText.h"

namespace {

const QFont kFont = ui::MakePixelFont(QStringLiteral("黑体"), 60);

TEST(FittedText, ATextThatFitsStaysAsItIs) {
    const TextFit fit = fittedtext::Fit(kFont, QStringLiteral("赞成"), QSize(1000, 200));
    EXPECT_EQ(fit.shown, QStringLiteral("赞成"));
    EXPECT_EQ(fit.font.pixelSize(), 60);
    EXPECT_EQ(fit.size, QSize(QFontMetrics(kFont).horizontalAdvance(QStringLiteral("赞成")),
                              QFontMetrics(kFont).height()));
    EXPECT_EQ(fit.top, 0);
}

TEST(FittedText, TooWideShrinksToTheFloorThenElides) {
    const QString text = QStringLiteral("Delegates, please press the sign-in key");
    const TextFit smaller = fittedtext::Fit(kFont, text, QSize(800, 200));
    EXPECT_EQ(smaller.shown, text);
    EXPECT_LT(smaller.font.pixelSize(), 60);
    EXPECT_GE(smaller.font.pixelSize(), fittedtext::FloorPixels(60));
    EXPECT_LE(smaller.size.width(), 800);
    // It keeps the baseline of the full size: lower in the room by the smaller ascent.
    EXPECT_EQ(smaller.top, QFontMetrics(kFont).ascent() - QFontMetrics(smaller.font).ascent());

    const TextFit elided = fittedtext::Fit(kFont, text, QSize(150, 200));
    EXPECT_EQ(elided.font.pixelSize(), fittedtext::FloorPixels(60));
    EXPECT_TRUE(elided.shown.endsWith(QChar(0x2026))) << elided.shown.toStdString();
    EXPECT_LE(elided.size.width(), 150);
}

TEST(FittedText, TooTallShrinksBelowTheFloor) {
    const TextFit fit = fittedtext::Fit(kFont, QStringLiteral("票"), QSize(500, 12));
    ASSERT_FALSE(fit.shown.isEmpty());
    EXPECT_LE(fit.size.height(), 12);
    EXPECT_LT(fit.font.pixelSize(), fittedtext::FloorPixels(60));
}

TEST(FittedText, ARoomNarrowerThanTheEllipsisDrawsNothing) {
    for (const int width : {0, 1, 3}) {
        const TextFit fit =
            fittedtext::Fit(kFont, QStringLiteral("欧阳慕容司马诸葛东方长孙宇"), QSize(width, 200));
        EXPECT_TRUE(fit.shown.isEmpty()) << width;
    }
    EXPECT_TRUE(fittedtext::Fit(kFont, QString(), QSize(500, 200)).shown.isEmpty());
}

TEST(FittedText, ATextTooWideTakesTheLargestSizeAtWhichItFits) {
    const QString text = QStringLiteral("Fairly satisfied");
    for (const int width : {250, 301, 333, 371}) {
        const TextFit fit = fittedtext::Fit(kFont, text, QSize(width, 200));
        ASSERT_EQ(fit.shown, text) << width;
        ASSERT_LT(fit.font.pixelSize(), 60) << width;
        QFont larger = fit.font;
        larger.setPixelSize(fit.font.pixelSize() + 1);
        EXPECT_GT(QFontMetrics(larger).horizontalAdvance(text), width) << width;
    }
}

// A group's one size is the smallest of the sizes its texts take alone; drawn with it as
// the cap, each text keeps the floor and the baseline of the size it was given.
TEST(FittedText, AGroupTakesTheSizeAtWhichEveryTextFits) {
    const QList<fittedtext::RoomedText> group = {{QStringLiteral("Satisfied"), QSize(400, 200)},
                                                 {QStringLiteral("Fairly satisfied"), QSize(400, 200)},
                                                 {QStringLiteral("Due"), QSize(400, 200)}};
    const int px = fittedtext::GroupPixels(kFont, group);
    EXPECT_EQ(px, fittedtext::Fit(kFont, group[1].text, group[1].room).font.pixelSize());
    EXPECT_LT(px, 60);
    for (const auto& t : group) {
        const TextFit fit = fittedtext::Fit(kFont, t.text, t.room, nullptr, px);
        EXPECT_EQ(fit.font.pixelSize(), px) << t.text.toStdString();
        EXPECT_EQ(fit.shown, t.text);
        EXPECT_EQ(fit.top, QFontMetrics(kFont).ascent() - QFontMetrics(fit.font).ascent());
    }
    // One text that fits at no size above the floor: the group is drawn at the floor, and
    // that text elided there.
    const QList<fittedtext::RoomedText> hopeless = {
        {QStringLiteral("Due"), QSize(400, 200)},
        {QStringLiteral("Delegates, please press the sign-in key"), QSize(150, 200)}};
    EXPECT_EQ(fittedtext::GroupPixels(kFont, hopeless), fittedtext::FloorPixels(60));
    const TextFit elided =
        fittedtext::Fit(kFont, hopeless[1].text, hopeless[1].room, nullptr, fittedtext::FloorPixels(60));
    EXPECT_EQ(elided.font.pixelSize(), fittedtext::FloorPixels(60));
    EXPECT_TRUE(elided.shown.endsWith(QChar(0x2026)));
    EXPECT_EQ(fittedtext::GroupPixels(kFont, {}), 0);
}

} // namespace
