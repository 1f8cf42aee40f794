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

} // namespace
