#include <gtest/gtest.h>

#include <QMap>
#include <QSet>

#include <algorithm>
#include <cmath>

#include "support/QtPrinters.h"

#include "screen/ResultChartModel.h"

namespace {

// At this size the plot is 921 wide and 666 high. Slot widths, bar heights and row heights below
// are fractions of these two numbers, cut down.
const QSize k1024(1024, 768);
// The result of a yes/no vote with not-voted counted apart: expected 50, present 48,
// 30 for, 10 against, 5 abstain, 3 not voted, three percentages and the verdict.
const QString kYesNo = QStringLiteral("2:50:48:30:10:5:3:60.00%:20.00%:10.00%:通过:");
// Slot 0 of a kind 1 result selects the form and has no label, so label 0 belongs to data slot 1,
// label 1 to slot 2 and so on.
const QString kYesNoLabels = QStringLiteral("应到:实到:赞成:反对:弃权:未按:");

// Runs SplitList over strings preset to "#", so that a slot never written can be told from one
// that received an empty item.
QStringList Slots(const QString& list, int count) {
    QStringList out;
    for (int i = 0; i < count; ++i)
        out.append(QStringLiteral("#"));
    // SplitList writes straight into the list's own strings, so count must not exceed the number
    // appended above.
    ResultChartModel::SplitList(list, out.data(), count);
    return out;
}

// An item counts only once a colon closes it: "a:b:c" gives "a" and "b", and the unclosed "c" is
// dropped. Two colons in a row close an empty item, so "a::b:" gives three.
TEST(ResultChartModel, SplitsAtColonsOnly) {
    const struct {
        const char* list;
        int count;
        QStringList expected; // "#" is an untouched slot
        int items;
    } cases[] = {
        {"a:b:c", 4, {"a", "b", "#", "#"}, 2},
        {"a::b:", 4, {"a", "", "b", "#"}, 3},
        {"", 2, {"#", "#"}, 0},
        {":", 2, {"", "#"}, 1},
        {"1:2:3:4:5:6:7:8:9:10:11:12:", 10, {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10"}, 10},
        {"a:b:c:d:e:f:g:h:i:", 7, {"a", "b", "c", "d", "e", "f", "g"}, 7},
    };
    for (const auto& c : cases) {
        QStringList out;
        for (int i = 0; i < c.count; ++i)
            out.append(QStringLiteral("#"));
        // The return value is the number of slots written, not of items found: twelve items
        // offered to ten slots give 10.
        EXPECT_EQ(ResultChartModel::SplitList(QString::fromUtf8(c.list), out.data(), c.count), c.items)
            << c.list;
        EXPECT_EQ(out, c.expected) << c.list;
    }
}

// The separator has to be compared as a whole UTF-16 unit. U+4E3A has the low byte 3A, so a search
// byte by byte would cut the text inside that character.
TEST(ResultChartModel, CharacterEndingInByte3AIsText) {
    // U+4E3A ("为") and U+FF1A (full-width colon) do not end an item; U+003A does.
    const QString list = QStringLiteral("为人民服务:为：x:");
    EXPECT_EQ(Slots(list, 3), (QStringList{QStringLiteral("为人民服务"), QStringLiteral("为：x"), "#"}));
    // A character outside the basic plane (a surrogate pair) stays whole.
    const QString wide = QString::fromUcs4(U"\U00020B9F:") + "b:";
    // This character takes two QChars, and both must land in the same slot.
    EXPECT_EQ(Slots(wide, 2), (QStringList{QString::fromUcs4(U"\U00020B9F"), "b"}));
}

// The slots do not start blank. The "1" in slot 0 selects the five-item form of kind 1, so a fresh
// model has something to draw as soon as a mode is set.
TEST(ResultChartModel, InitialState) {
    ResultChartModel m;
    EXPECT_EQ(m.Value(0), "1");
    for (int i = 1; i < 10; ++i)
        EXPECT_EQ(m.Value(i), "50");
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(m.Label(i), "");
    EXPECT_EQ(m.DrawMode(), CHART_NONE);
    EXPECT_EQ(m.Kind(), 1);
    EXPECT_EQ(m.m_nPercentLayout, 0);
    EXPECT_EQ(m.BackColour(), 0u);
}

TEST(ResultChartModel, EmptyResultDrawsTheInitialSlots) {
    // A motion never voted has an empty result: the initial "1" and "50"s stay.
    ResultChartModel m;
    m.SetDrawMode(CHART_BAR, 1);
    m.SetVoteData("", "", 0, k1024);
    EXPECT_EQ(m.BarValues(), QList<int>(5, 93)); // 7 * 50 / 2500 * 666 = 93.2
    // The pie has the three votes only, not the two head counts.
    EXPECT_EQ(m.PieValues(), QList<int>(3, 120));
    EXPECT_EQ(m.SlotWidth(), 92);
}

// SetVoteData overwrites only the slots its lists reach, so a short result mixes with the one
// before it. Here "7:" replaces slot 0, and slots 1 to 9 keep "2" to "10".
TEST(ResultChartModel, DataListsKeepSlotsTheyDoNotReach) {
    ResultChartModel m;
    m.SetDrawMode(CHART_BAR, 4);
    m.SetVoteData(QStringLiteral("1:2:3:4:5:6:7:8:9:10:"), QStringLiteral("a:b:c:d:e:f:g:"), 0, k1024);
    m.SetVoteData(QStringLiteral("7:"), QStringLiteral("z:"), 0xFFFFFF, k1024);
    EXPECT_EQ(m.Value(0), "7");
    for (int i = 1; i < 10; ++i)
        EXPECT_EQ(m.Value(i), QString::number(i + 1));
    EXPECT_EQ(m.Label(0), "z");
    EXPECT_EQ(m.Label(6), "g");
    // The two raw strings are simply the last ones passed in, so after a short list they no longer
    // describe all the slots.
    EXPECT_EQ(m.Data1(), "7:");
    EXPECT_EQ(m.Data2(), "z:");
    EXPECT_EQ(m.ItemColour(), 0xFFFFFFu);
    EXPECT_EQ(m.BarLabels(), (QStringList{"z", "b", "c", "d", "e"}));
}

// Unlike SetVoteData, SetTextList blanks its ten items before it splits, so nothing of the longer
// list stays behind "a".
TEST(ResultChartModel, TextListIsClearedFirst) {
    ResultChartModel m;
    m.SetTextLines("x", "y", "z", 1);
    m.SetTextList(QStringLiteral("0:1:2:3:4:5:6:7:8:9:"), "foot", 2);
    m.SetTextList(QStringLiteral("a:"), "", 3);
    EXPECT_EQ(m.ListItem(0), "a");
    for (int i = 1; i < 10; ++i)
        EXPECT_EQ(m.ListItem(i), "");
    EXPECT_EQ(m.Line(0), "x");
    EXPECT_EQ(m.Line(1), "y");
    // The third text line and the foot of the list share one place: "z" gives way to "foot", and
    // then to the empty text.
    EXPECT_EQ(m.Line(2), "");
    EXPECT_EQ(m.ItemColour(), 3u);
}

// Since SetBackColors drops the mode to CHART_NONE, SetDrawMode has to come after it, or the plot
// stays without a drawing. The kind survives the call.
TEST(ResultChartModel, BackColorsResetTheDrawMode) {
    ResultChartModel m;
    m.SetDrawMode(CHART_PIE, 2);
    m.SetBackColors(0xFF0000, 0x00FF00);
    EXPECT_EQ(m.DrawMode(), CHART_NONE);
    EXPECT_EQ(m.Kind(), 2);
    EXPECT_EQ(m.BackColour(), 0xFF0000u);
    EXPECT_EQ(m.PlotColour(), 0x00FF00u);
}

// One stored colour serves both texts, so whichever setter runs last decides the colour of the
// title and of the caption.
TEST(ResultChartModel, TitleAndCaptionShareOneColour) {
    ResultChartModel m;
    m.SetTitle("t", 0x0000FF);
    m.SetCaption("c", 0x00FF00);
    EXPECT_EQ(m.TitleColour(), 0x00FF00u);
    EXPECT_EQ(m.TitleText(k1024).colour, 0x00FF00u);
    m.SetTitle("t", 0x123456);
    EXPECT_EQ(m.CaptionText(k1024).colour, 0x123456u);
}

// Left and right lie at 1/20 and 19/20 of the width, the top at 2/15 of the height and the bottom
// at the full height. For 1024 x 768 that is 51.2, 972.8 and 102.4, each cut down.
TEST(ResultChartModel, PlotRectangle) {
    EXPECT_EQ(ResultChartModel::PlotRect(k1024), (ChartRect{51, 102, 972, 768}));
    EXPECT_EQ(ResultChartModel::PlotRect(QSize(1920, 1080)), (ChartRect{96, 144, 1824, 1080}));
    EXPECT_EQ(ResultChartModel::PlotRect(QSize(800, 600)), (ChartRect{40, 80, 760, 600}));
}

// The figure for the example result at 1024 x 768: plot 921 x 666, six items of kind 1.
TEST(ResultChartModel, GeometryOfTheExampleResult) {
    ResultChartModel m;
    m.SetDrawMode(CHART_BAR, 1);
    m.SetVoteData(kYesNo, kYesNoLabels, 0xFFFFFF, k1024);
    EXPECT_EQ(m.SlotWidth(), 76);
    EXPECT_EQ(m.BarValues(), (QList<int>{159, 153, 95, 31, 15, 9}));
    // Expected and present delegates are bars, not slices: the pie divides the 48 votes.
    EXPECT_EQ(m.PieValues(), (QList<int>{225, 75, 37, 22}));
    EXPECT_EQ(m.BarLabels(), kYesNoLabels.split(':', Qt::SkipEmptyParts));
    EXPECT_EQ(m.PieCounts(), (QStringList{"30", "10", "5", "3"}));
    EXPECT_EQ(m.PieColours(), (QList<int>{2, 3, 4, 5}));
    // The verdict, an eleventh item, is not kept.
    EXPECT_EQ(m.Value(9), "10.00%");
}

// The kind fixes the number of items, except for kind 1, where slot 0 decides: "1" means five, "2"
// means six and anything else none. The slot is compared as text, so "01" selects nothing.
TEST(ResultChartModel, ItemsOfEachKind) {
    const struct {
        int kind;
        const char* data;
        int items;
        // Kind 1 divides the width by 10 or 12, three items divide it by 7 and the other five-item
        // kinds by 11: 921 / 7 = 131 and 921 / 11 = 83. Without items the slot width is 0.
        int slot; // at 1024 x 768, plot width 921
    } cases[] = {
        {1, "1:50:48:30:10:8:0:62.50%:20.83%:16.67%:x:", 5, 92},
        {1, "2:50:48:30:10:5:3:60.00%:20.00%:10.00%:x:", 6, 76},
        {1, "3:50:48:30:10:5:3:", 0, 0},
        {1, "01:50:48:30:10:5:3:", 0, 0},
        {2, "4:5:6:", 3, 131},
        {3, "4:5:6:", 3, 131},
        {4, "1:2:3:4:5:", 5, 83},
        {5, "1:2:3:4:5:", 5, 83},
        {6, "7.50:", 0, 0},
        {7, "15:12:3:::", 5, 83},
        {8, "1:2:3:", 0, 0},
    };
    for (const auto& c : cases) {
        ResultChartModel m;
        m.SetDrawMode(CHART_BAR, c.kind);
        // Seven labels are more than any case uses, so the number of bar labels is not limited by
        // this list.
        m.SetVoteData(QString::fromUtf8(c.data), QStringLiteral("a:b:c:d:e:f:g:"), 0, k1024);
        EXPECT_EQ(m.BarValues().size(), c.items) << c.kind << " " << c.data;
        EXPECT_EQ(m.BarLabels().size(), c.items) << c.kind << " " << c.data;
        EXPECT_EQ(m.SlotWidth(), c.slot) << c.kind << " " << c.data;
        EXPECT_EQ(m.BarLayout(k1024).bars.size(), c.items) << c.kind;
    }
}

// A count with the text "0" gets no slice, and its label is dropped with it, so labels, counts and
// angles stay matched by index. Out of a total of 6, the count 3 gives 180 degrees, 1 gives 60 and
// 2 gives 120.
TEST(ResultChartModel, PieLeavesOutZeroCounts) {
    ResultChartModel m;
    m.SetDrawMode(CHART_PIE, 4);
    m.SetVoteData(QStringLiteral("3:0:1:0:2:"), QStringLiteral("A:B:C:D:E:"), 0, k1024);
    EXPECT_EQ(m.PieLabels(), (QStringList{"A", "C", "E"}));
    EXPECT_EQ(m.PieCounts(), (QStringList{"3", "1", "2"}));
    EXPECT_EQ(m.PieValues(), (QList<int>{180, 60, 120}));
    // Bars keep the zero counts, so bar indexes and slice indexes can differ for the same data.
    EXPECT_EQ(m.BarValues().size(), 5);
}

TEST(ResultChartModel, NothingCountedIsAnEmptyPieNamingEveryChoice) {
    const struct {
        int kind;
        const char* data;
        QStringList labels; // the slices' labels: votes only, no head counts
    } cases[] = {
        {2, "0:0:0:", {"a", "b", "c"}},
        {3, "0:0:0:", {"a", "b", "c"}},
        {4, "0:0:0:0:0:", {"a", "b", "c", "d", "e"}},
        {5, "0:0:0:0:0:", {"a", "b", "c", "d", "e"}},
        {7, "0:0:0:0:0:", {"a", "b", "c", "d", "e"}},
        {1, "2:0:0:0:0:0:0:", {"c", "d", "e", "f"}},
        {1, "1:0:0:0:0:0:", {"c", "d", "e"}},
        {1, "2:250:250:0:0:0:0:", {"c", "d", "e", "f"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.data);
        ResultChartModel m;
        m.SetDrawMode(CHART_PIE, c.kind);
        m.SetVoteData(QString::fromUtf8(c.data), QStringLiteral("a:b:c:d:e:f:"), 0, k1024);
        const int n = int(c.labels.size());
        EXPECT_EQ(m.PieValues(), QList<int>(n, 0)) << c.kind;
        EXPECT_EQ(m.PieLabels(), c.labels) << c.kind;
        EXPECT_EQ(m.PieCounts(), QStringList(n, QStringLiteral("0"))) << c.kind;
        const ChartPieLayout pie = m.PieLayout(k1024);
        EXPECT_TRUE(pie.empty);
        ASSERT_EQ(pie.slices.size(), n);
        QList<QPoint> places;
        for (int i = 0; i < n; ++i) {
            EXPECT_FALSE(pie.slices[i].drawn);
            EXPECT_EQ(pie.slices[i].upperSpan, 0);
            EXPECT_EQ(pie.slices[i].label.text, c.labels[i] + ":0");
            EXPECT_FALSE(places.contains(pie.slices[i].labelOuter)) << "labels spread over the circle";
            places.append(pie.slices[i].labelOuter);
        }
    }
}

// A bar without height has its top where the bars stand, at 102 + 532 = 634. Its value text still
// keeps the usual distance of a tenth of the plot height, 66 pixels, above that.
TEST(ResultChartModel, ZeroBarsStandTheirTextsAboveTheBase) {
    ResultChartModel m;
    m.SetDrawMode(CHART_BAR, 2);
    m.SetVoteData(QStringLiteral("0:0:0:"), QStringLiteral("a:b:c:"), 0, k1024);
    const ChartBarLayout bars = m.BarLayout(k1024);
    ASSERT_EQ(bars.bars.size(), 3);
    for (const ChartBar& bar : bars.bars) {
        EXPECT_EQ(bar.height, 0);
        EXPECT_EQ(bar.y, 102 + (4 * 666) / 5);
        EXPECT_EQ(bar.value.pos.y(), bar.y - 666 / 10);
        EXPECT_EQ(bar.value.text, "0");
    }
}

TEST(ResultChartModel, BarLayout) {
    ResultChartModel m;
    // The title is empty; the call matters for its colour, which the bar labels take instead of
    // the item colour passed to SetVoteData.
    m.SetTitle("", 0x00FFFF);
    m.SetDrawMode(CHART_BAR, 1);
    m.SetVoteData(kYesNo, kYesNoLabels, 0xFFFFFF, k1024);
    const ChartBarLayout b = m.BarLayout(k1024);
    EXPECT_EQ(b.depth, 11);
    // The base begins and ends half a slot (76 / 2 = 38) inside the plot, lies a fifth of the plot
    // height (133) above its lower edge and is as thick as the depth.
    EXPECT_EQ(b.base, (ChartRect{51 + 38, 768 - 133, 972 - 38, 768 - 133 + 11}));
    ASSERT_EQ(b.bars.size(), 6);
    EXPECT_EQ(b.bars[0].x, 51 + 76);
    // Bars and gaps alternate, one slot each, so bar i starts at 51 + 76 * (1 + 2 * i).
    EXPECT_EQ(b.bars[2].x, 51 + 76 + 4 * 76);
    // 4 * 666 / 5 is cut to 532, so the bars are measured from y = 634, one pixel above the top of
    // the base at 635.
    EXPECT_EQ(b.bars[0].y, 102 + 532 - 159);
    EXPECT_EQ(b.bars[0].width, 76);
    // Kind 1 shows the texts of data slots 1-6 above the bars.
    EXPECT_EQ(b.bars[0].value.text, "50");
    EXPECT_EQ(b.bars[5].value.text, "3");
    // The value text starts a quarter of a slot (19) to the right of the bar's left edge.
    EXPECT_EQ(b.bars[0].value.pos, QPoint(51 + 76 + 19, 102 + 532 - 159 - 66));
    EXPECT_EQ(b.bars[1].label.text, QStringLiteral("实到"));
    EXPECT_EQ(b.bars[1].label.pos, QPoint(51 + 3 * 76, 768 - 133 + 11));
    EXPECT_EQ(b.bars[1].label.colour, 0x00FFFFu);
    EXPECT_EQ(b.bars[1].label.fontSize, 1024 / 3);
}

// Kind 1 has exactly two slots per bar, so its last bar reaches the right edge of the plot. The
// other kinds have one slot more, 11 for five bars and 7 for three, which stays free at the right.
TEST(ResultChartModel, BarsEndWhereTheirSlotWidthSays) {
    const ChartRect plot = ResultChartModel::PlotRect(k1024);
    const int W = plot.Width();
    const struct {
        int kind;
        const char* data;
        double fraction; // of the plot width where the last bar ends
    } cases[] = {
        {1, "1:5:4:3:2:1:", 1.0},     {1, "2:6:5:4:3:2:1:", 1.0},   {4, "1:2:3:4:5:", 10.0 / 11},
        {5, "1:2:3:4:5:", 10.0 / 11}, {7, "1:2:3:4:5:", 10.0 / 11}, {2, "1:2:3:", 6.0 / 7},
        {3, "1:2:3:", 6.0 / 7},
    };
    for (const auto& c : cases) {
        ResultChartModel m;
        m.SetDrawMode(CHART_BAR, c.kind);
        m.SetVoteData(QString::fromUtf8(c.data), "", 0, k1024);
        const ChartBar last = m.BarLayout(k1024).bars.last();
        const int end = last.x + last.width;
        const int expected = plot.left + int(c.fraction * W);
        EXPECT_LE(end, expected) << c.kind << " " << c.data;
        // Truncation loses less than one pixel per slot, and there are at most twelve slots. Six
        // bars end at 12 * 76 = 912, 9 pixels short of 921.
        EXPECT_GE(end, expected - 12) << c.kind << " " << c.data; // the truncated slot width
    }
}

// BarValues and SlotWidth take no size, so they hold for the size given to the last SetVoteData
// call, here a plot of 1728 x 936.
TEST(ResultChartModel, BarHeightsUseTheSizeAtSetVoteData) {
    ResultChartModel m;
    m.SetDrawMode(CHART_BAR, 4);
    m.SetVoteData(QStringLiteral("1:0:0:0:0:"), "", 0, QSize(1920, 1080));
    // 100 % is 70 % of the plot height (936).
    EXPECT_EQ(m.BarValues()[0], 655);
    EXPECT_EQ(m.SlotWidth(), 1728 / 11);
}

// Both odd counts add nothing to the total, so the remaining 5 is the whole: 70 % of 666 is 466,
// and its slice is the full circle.
TEST(ResultChartModel, NegativeAndNonNumericCountsCountAsZero) {
    ResultChartModel m;
    m.SetDrawMode(CHART_PIE, 2);
    m.SetVoteData(QStringLiteral("-5:abc:5:"), QStringLiteral("a:b:c:"), 0, k1024);
    EXPECT_EQ(m.BarValues(), (QList<int>{0, 0, 466}));
    EXPECT_EQ(m.PieValues(), (QList<int>{0, 0, 360}));
    // The texts are kept as given. Neither "-5" nor "abc" is the text "0", so both stay in the pie
    // lists with an angle of 0.
    EXPECT_EQ(m.PieCounts(), (QStringList{"-5", "abc", "5"}));
}

TEST(ResultChartModel, PieLayout) {
    ResultChartModel m;
    m.SetTitle("", 0xFFFFFF);
    m.SetDrawMode(CHART_PIE, 1);
    m.SetVoteData(kYesNo, kYesNoLabels, 0xFFFFFF, k1024);
    const ChartPieLayout p = m.PieLayout(k1024);
    EXPECT_EQ(p.box, (ChartRect{281, 268, 741, 601}));
    EXPECT_EQ(p.centre, QPoint(511, 434));
    EXPECT_EQ(p.depth, 33);
    EXPECT_EQ(p.edgeTop, QPoint(281, 434));
    EXPECT_FALSE(p.empty);
    // For, against, abstain and not voted, each in the colour of its bar.
    ASSERT_EQ(p.slices.size(), 4);
    EXPECT_EQ(p.slices[0].colour, 2);
    EXPECT_EQ(p.slices[3].colour, 5);
    EXPECT_EQ(p.slices[0].startPoint, QPoint(741, 434));
    EXPECT_EQ(p.slices[0].startAngle, 0);
    EXPECT_EQ(p.slices[0].endAngle, 225);
    EXPECT_EQ(p.slices[3].startAngle, 337);
    EXPECT_EQ(p.slices[3].endAngle, 359);
    // Later slices start at the point of their start angle on the upper ellipse.
    EXPECT_EQ(p.slices[1].startPoint, QPoint(511 + int(std::cos(225 * 3.141592 / 180) * 230),
                                             434 - int(std::sin(225 * 3.141592 / 180) * 166)));
    // The first sector of the upper layer covers the degree truncation left.
    EXPECT_EQ(p.slices[0].upperStart, 359);
    EXPECT_EQ(p.slices[0].upperSpan, 226);
    EXPECT_EQ(p.slices[1].upperStart, 225);
    EXPECT_EQ(p.slices[1].upperSpan, 75);
    // Label of the first slice at its middle angle 113 (225 - 225 / 2).
    const double mid = 113 * 3.141592 / 180;
    EXPECT_EQ(p.slices[0].labelOuter,
              QPoint(int(511 + 460 * std::cos(mid) / 1.3), int(434 - 333 * std::sin(mid) / 1.3)));
    EXPECT_EQ(p.slices[0].labelInner, QPoint(int(511 + 115 * std::cos(mid)), int(434 - 83 * std::sin(mid))));
    EXPECT_EQ(p.slices[0].label.text, QStringLiteral("赞成:30"));
    EXPECT_EQ(p.slices[0].label.pos, p.slices[0].labelOuter);
    for (const ChartPieSlice& s : p.slices)
        EXPECT_TRUE(s.drawn);
}

// Labels read away from the pie: on the left half a label ends at its outer point, on the
// right half it starts there; the line ends at the text's edge towards the pie; a label
// of the layout's height standing at its point clears the pie at every angle.
TEST(ResultChartModel, PieLabelsStandBesideThePieOnTheirSide) {
    for (const QSize size : {QSize(1920, 1080), k1024, QSize(800, 600), QSize(315, 300)}) {
        SCOPED_TRACE(size.width());
        ResultChartModel m;
        m.SetDrawMode(CHART_PIE, 2);
        m.SetVoteData(QStringLiteral("1:1:1:"), QStringLiteral("a:b:c:"), 0xFFFFFF, size);
        ChartPieLayout p = m.PieLayout(size);
        ASSERT_GT(p.labelHeight, 0);
        const QRect control(QPoint(0, 0), size);
        for (int degrees = 0; degrees < 360; degrees += 5) {
            SCOPED_TRACE(degrees);
            ChartPieSlice s = p.slices[0];
            const double a = degrees * 3.141592 / 180;
            s.labelOuter = QPoint(int(p.centre.x() + p.box.Width() * std::cos(a) / 1.3),
                                  int(p.centre.y() - p.box.Height() * std::sin(a) / 1.3));
            s.labelLeft = s.labelOuter.x() < p.centre.x();
            const QRect box = ChartPieLayout::LabelBox(s, QSize(size.width() / 6, p.labelHeight));
            EXPECT_FALSE(p.Covers(box)) << "a label at its point covers the pie";
            EXPECT_TRUE(control.contains(s.labelOuter));
            if (s.labelLeft)
                EXPECT_EQ(box.right() + 1, s.labelOuter.x());
            else
                EXPECT_EQ(box.left() - 1, s.labelOuter.x());
            EXPECT_NEAR(box.center().y(), s.labelOuter.y(), 1);
            // The line ends just outside the text, on its side towards the pie.
            const QPoint end = ChartPieLayout::LineEnd(s, box);
            EXPECT_FALSE(box.contains(end));
            EXPECT_TRUE(box.adjusted(-1, 0, 1, 0).contains(end));
            EXPECT_LT(std::abs(end.x() - p.centre.x()), std::abs(box.center().x() - p.centre.x()));
        }
        // The pie itself: both ellipses and the side between them, nothing around it.
        const QRect upper = ui::ToQRect(p.box);
        EXPECT_TRUE(p.Covers(QRect(p.centre, QSize(1, 1))));
        EXPECT_TRUE(p.Covers(QRect(p.centre.x(), upper.bottom() + p.depth - 1, 1, 1)));
        EXPECT_TRUE(p.Covers(QRect(upper.left(), p.centre.y() + p.depth / 2, 1, 1)));
        EXPECT_FALSE(p.Covers(QRect(p.centre.x(), upper.bottom() + p.depth + 2, 1, 1)));
        EXPECT_FALSE(p.Covers(QRect(upper.left() - 2, p.centre.y(), 1, 1)));
        EXPECT_FALSE(p.Covers(QRect(upper.left() + 2, upper.top() + 2, 3, 3))) << "the corner of the box";
    }
}

TEST(ResultChartModel, PieLabelRoomsRunFromTheirPointToTheirSide) {
    ResultChartModel m;
    m.SetDrawMode(CHART_PIE, 1);
    m.SetVoteData(kYesNo, kYesNoLabels, 0xFFFFFF, k1024);
    const ChartPieLayout p = m.PieLayout(k1024);
    for (const ChartPieSlice& s : p.slices) {
        SCOPED_TRACE(s.label.text.toStdString());
        EXPECT_EQ(s.label.group, kGroupPieLabels);
        EXPECT_EQ(s.labelLeft, s.labelOuter.x() < p.centre.x());
        EXPECT_EQ(s.label.cell.top(), 102);
        EXPECT_EQ(s.label.cell.bottom(), 767);
        if (s.labelLeft) {
            EXPECT_EQ(s.label.cell.left(), 25);
            EXPECT_EQ(s.label.cell.right(), s.labelOuter.x() - 1);
        } else {
            EXPECT_EQ(s.label.cell.left(), s.labelOuter.x() + 1);
            EXPECT_EQ(s.label.cell.right(), 1023 - 26);
        }
    }
    // For at 113 degrees reads to the left; not voted at 348 to the right.
    EXPECT_TRUE(p.slices[0].labelLeft);
    EXPECT_FALSE(p.slices[3].labelLeft);
}

// Each set of texts that belong together is one group: the bar values, the bar labels,
// each column of a table (a text across its row alone), each column of the list.
TEST(ResultChartModel, TextsThatBelongTogetherAreGrouped) {
    ResultChartModel m;
    m.SetDrawMode(CHART_BAR, 1);
    m.SetVoteData(kYesNo, kYesNoLabels, 0xFFFFFF, k1024);
    for (const ChartBar& b : m.BarLayout(k1024).bars) {
        EXPECT_EQ(b.value.group, kGroupBarValues);
        EXPECT_EQ(b.label.group, kGroupBarLabels);
    }
    EXPECT_EQ(m.TitleText(k1024).group, kGroupAlone);
    EXPECT_EQ(m.CaptionText(k1024).group, kGroupAlone);

    m.m_nPercentLayout = 1;
    m.SetDrawMode(CHART_TABLE, 1);
    QMap<int, QSet<int>> columnsOfGroup;
    for (const ChartText& t : m.TableTexts(k1024)) {
        EXPECT_NE(t.group, kGroupAlone) << t.text.toStdString();
        columnsOfGroup[t.group].insert(t.pos.x());
    }
    EXPECT_EQ(columnsOfGroup.size(), 4); // label, count, unit, percentage
    for (const QSet<int>& xs : columnsOfGroup)
        EXPECT_EQ(xs.size(), 1);

    ResultChartModel counts;
    counts.SetDrawMode(CHART_TABLE, 7);
    counts.SetVoteData(QStringLiteral("15:12:3:::"), QStringLiteral("应到:已到:未到:已过半数::"), 0xFFFFFF,
                       k1024);
    const QList<ChartText> signIn = counts.TableTexts(k1024);
    const auto quorum = std::find_if(signIn.cbegin(), signIn.cend(),
                                     [](const ChartText& t) { return t.text == QStringLiteral("已过半数"); });
    ASSERT_NE(quorum, signIn.cend());
    EXPECT_EQ(quorum->group, kGroupAlone);            // across its row
    EXPECT_EQ(signIn.first().group, signIn[3].group); // 应到 and 已到 in one column

    m.SetDrawMode(CHART_LIST, 1);
    m.SetTextList(QStringLiteral("a:b:c:::d:e:f:"), QString(), 0xFFFFFF);
    const QList<ChartText> list = m.ListTexts(k1024);
    EXPECT_EQ(list[0].group, list[2].group);
    EXPECT_EQ(list[1].group, list[3].group);
    EXPECT_NE(list[0].group, list[1].group);
    EXPECT_EQ(list.last().group, kGroupAlone); // the footer
}

TEST(ResultChartModel, ZeroDegreeSliceKeepsItsLabelOnly) {
    ResultChartModel m;
    m.SetDrawMode(CHART_PIE, 2);
    // "00" is not the text "0", so it is a slice; its count is 0, its angle 0.
    m.SetVoteData(QStringLiteral("1:00:1:"), QStringLiteral("a:b:c:"), 0, k1024);
    const ChartPieLayout p = m.PieLayout(k1024);
    ASSERT_EQ(p.slices.size(), 3);
    EXPECT_TRUE(p.slices[0].drawn);
    // The flag separates the sector from its label: a slice that is not drawn still has its place
    // and text in the layout.
    EXPECT_FALSE(p.slices[1].drawn);
    EXPECT_EQ(p.slices[1].upperSpan, 0);
    EXPECT_EQ(p.slices[1].label.text, "b:00");
    EXPECT_TRUE(p.slices[2].drawn);
    // Two halves of 180 degrees leave no remainder, so nothing is added to the first slice.
    EXPECT_EQ(p.slices[0].upperSpan + p.slices[2].upperSpan, 360);
}

TEST(ResultChartModel, Kind6BuildsNothing) {
    ResultChartModel m;
    m.SetDrawMode(CHART_TABLE, 6);
    m.SetVoteData(QStringLiteral("7.50:"), QStringLiteral("平均分:"), 0xFFFFFF, k1024);
    EXPECT_TRUE(m.BarValues().isEmpty());
    EXPECT_TRUE(m.PieValues().isEmpty());
    const QList<ChartText> t = m.TableTexts(k1024);
    // Kind 6 has a single label and value and no unit text. They stand in the second of five rows,
    // at 102 + 666 / 5.
    ASSERT_EQ(t.size(), 2);
    EXPECT_EQ(t[0].text, QStringLiteral("平均分"));
    EXPECT_EQ(t[0].pos, QPoint(165, 102 + 133));
    EXPECT_EQ(t[1].text, "7.50");
    EXPECT_EQ(t[1].pos, QPoint(471, 102 + 133));
}

// Columns at 1024 x 768: c = 153, A 165, B 471, C 624, D 89, E 357, F 510, G 663.
struct Cell {
    QString text;
    // The step c is 921 / 6 = 153. B lies two steps right of A and C one more; E, F and G lie one
    // step apart.
    int x;
    // Counted from 0 at the top of the plot, y = 102.
    int row;
};

// Compares the order of the texts as well as their places, so cells must be listed as TableTexts
// returns them: label, value and unit, row by row. The caller has to pass 0x00FFFF as the item
// colour.
void ExpectTable(const ResultChartModel& m, int rowHeight, const QList<Cell>& cells) {
    const QList<ChartText> t = m.TableTexts(k1024);
    // Keeps the loop from running past the shorter list. A failure here leaves only this helper,
    // not the calling test.
    ASSERT_EQ(t.size(), cells.size());
    for (int i = 0; i < cells.size(); ++i) {
        EXPECT_EQ(t[i].text, cells[i].text) << i;
        EXPECT_EQ(t[i].pos, QPoint(cells[i].x, 102 + cells[i].row * rowHeight)) << i;
        EXPECT_EQ(t[i].fontSize, 512);
        EXPECT_EQ(t[i].colour, 0x00FFFFu);
    }
}

TEST(ResultChartModel, TableOfKind1WithoutPercentages) {
    ResultChartModel m;
    // Layout 2 is the one without the percentage column; it uses the columns A, B and C.
    m.m_nPercentLayout = 2;
    m.SetDrawMode(CHART_TABLE, 1);
    m.SetVoteData(kYesNo, kYesNoLabels, 0x00FFFF, k1024);
    const QStringList labels = kYesNoLabels.split(':', Qt::SkipEmptyParts);
    const QStringList values{"50", "48", "30", "10", "5", "3"};
    QList<Cell> cells;
    // The first two rows count people and the others votes, hence the two different units.
    for (int k = 0; k < 6; ++k)
        cells << Cell{labels[k], 165, k} << Cell{values[k], 471, k}
              << Cell{k < 2 ? QStringLiteral("人") : QStringLiteral("票"), 624, k};
    ExpectTable(m, 111, cells);
}

TEST(ResultChartModel, TableOfKind1WithPercentages) {
    ResultChartModel m;
    m.m_nPercentLayout = 1;
    m.SetDrawMode(CHART_TABLE, 1);
    m.SetVoteData(QStringLiteral("1:50:48:30:10:8:0:62.50%:20.83%:16.67%:通过:"), kYesNoLabels, 0x00FFFF,
                  k1024);
    const QStringList labels = kYesNoLabels.split(':', Qt::SkipEmptyParts);
    const QStringList values{"50", "48", "30", "10", "8"};
    QList<Cell> cells;
    for (int k = 0; k < 5; ++k)
        cells << Cell{labels[k], 89, k} << Cell{values[k], 357, k}
              << Cell{k < 2 ? QStringLiteral("人") : QStringLiteral("票"), 510, k};
    // Slot 6 (not voted, counted as abstain) is no item; the column shows slots 7-9.
    cells << Cell{"62.50%", 663, 2} << Cell{"20.83%", 663, 3} << Cell{"16.67%", 663, 4};
    // The percentages follow after the cells of all five rows, not within them. The rows stay 666
    // / 6 = 111 high even though only five are used.
    ExpectTable(m, 111, cells);
}

// Two conditions must hold together: a layout of 1 or 2, and "1" or "2" in data slot 0. The first
// two cases break the first condition, the others the second, and the table is then empty rather
// than partly filled.
TEST(ResultChartModel, TableOfKind1NeedsAKnownLayout) {
    for (const auto& [layout, data] :
         {std::pair{0, kYesNo}, std::pair{3, kYesNo}, std::pair{1, QStringLiteral("3:1:1:1:1:1:1:")},
          std::pair{2, QStringLiteral("x:1:1:1:1:1:1:")}}) {
        ResultChartModel m;
        m.m_nPercentLayout = layout;
        m.SetDrawMode(CHART_TABLE, 1);
        m.SetVoteData(data, kYesNoLabels, 0, k1024);
        EXPECT_TRUE(m.TableTexts(k1024).isEmpty()) << layout << " " << data.toStdString();
    }
}

TEST(ResultChartModel, TablesOfElectionsAndSignIn) {
    {
        ResultChartModel m;
        m.SetDrawMode(CHART_TABLE, 2);
        m.SetVoteData(QStringLiteral("4:5:6:"), QStringLiteral("甲:乙:丙:弃权:"), 0x00FFFF, k1024);
        // Row 0 stays empty.
        ExpectTable(m, 133,
                    {{"甲", 165, 1},
                     {"4", 471, 1},
                     {"票", 624, 1},
                     {"乙", 165, 2},
                     {"5", 471, 2},
                     {"票", 624, 2},
                     {"丙", 165, 3},
                     {"6", 471, 3},
                     {"票", 624, 3}});
    }
    {
        ResultChartModel m;
        m.SetDrawMode(CHART_TABLE, 5);
        m.SetVoteData(QStringLiteral("1:2:3:4:5:"), QStringLiteral("a:b:c:d:e:"), 0x00FFFF, k1024);
        QList<Cell> cells;
        for (int k = 0; k < 5; ++k)
            cells << Cell{QString(QChar('a' + k)), 165, k} << Cell{QString::number(k + 1), 471, k}
                  << Cell{QStringLiteral("票"), 624, k};
        ExpectTable(m, 133, cells);
    }
    {
        ResultChartModel m;
        m.SetDrawMode(CHART_TABLE, 7);
        m.SetVoteData(QStringLiteral("15:12:3:::"), QStringLiteral("应到:已到:未到:已过半数:"), 0x00FFFF,
                      k1024);
        ExpectTable(m, 133,
                    {{"应到", 165, 0},
                     {"15", 471, 0},
                     {"人", 624, 0},
                     {"已到", 165, 1},
                     {"12", 471, 1},
                     {"人", 624, 1},
                     {"未到", 165, 2},
                     {"3", 471, 2},
                     {"人", 624, 2},
                     {"已过半数", 165, 3},
                     {"", 165, 4}});
        // The quorum text has no count beside it: its cell spans the row to the plot's edge.
        const QList<ChartText> t = m.TableTexts(k1024);
        EXPECT_EQ(t[9].cell, QRect(165, 102 + 3 * 133, 972 - 165, 133));
        // The others end a gap of c / 8 before the next column.
        EXPECT_EQ(t[0].cell, QRect(165, 102, 471 - 153 / 8 - 165, 133));
    }
}

// Rows are 768 / 6 = 128 apart. With an empty second line the first takes over its row at 256, the
// third stays at 384, and only two texts are returned.
TEST(ResultChartModel, LinesMoveUpWhenTheSecondIsEmpty) {
    ResultChartModel m;
    m.SetTextLines(QStringLiteral("请按键"), "", QStringLiteral("开始"), 0x00FFFF);
    QList<ChartText> t = m.LineTexts(k1024);
    ASSERT_EQ(t.size(), 2);
    // Centring goes by the number of characters, not by measured width: half the count, cut down,
    // times 512 / 7. Three characters count as 1, which moves the start left by 73.
    EXPECT_EQ(t[0].pos, QPoint(512 - (1 * 512) / 7, 256));
    EXPECT_EQ(t[1].pos, QPoint(512 - (1 * 512) / 7, 384));
    EXPECT_EQ(t[0].fontSize, 512);
    m.SetTextLines("a", QStringLiteral("第二行文字"), "", 0x00FFFF);
    t = m.LineTexts(k1024);
    // An empty third line still yields a text, unlike an empty second one.
    ASSERT_EQ(t.size(), 3);
    EXPECT_EQ(t[0].pos, QPoint(512, 128));
    EXPECT_EQ(t[1].pos, QPoint(512 - (2 * 512) / 7, 256));
    EXPECT_EQ(t[2].pos.y(), 384);
}

TEST(ResultChartModel, ListPositions) {
    ResultChartModel m;
    // Items 0 to 4 form the left column and 5 to 9 the right one. The texts alternate between the
    // columns row by row, so t[1] is item 5 and t[4] is item 2.
    m.SetTextList(QStringLiteral("按键一:按键二:按键三:::甲:乙:丙:"), QStringLiteral("页脚"), 0x00FFFF);
    const QList<ChartText> t = m.ListTexts(k1024);
    // Ten items, the empty ones included, and the foot.
    ASSERT_EQ(t.size(), 11);
    // rh = 111; left column at 51 + 460 / 3, right column at 51 + 460.
    EXPECT_EQ(t[0].text, QStringLiteral("按键一"));
    EXPECT_EQ(t[0].pos, QPoint(51 + 153, 102 + 55));
    EXPECT_EQ(t[1].text, QStringLiteral("甲"));
    EXPECT_EQ(t[1].pos, QPoint(51 + 460, 102 + 55));
    EXPECT_EQ(t[4].pos, QPoint(51 + 153, 102 + 55 + 111 * 2));
    EXPECT_EQ(t[10].text, QStringLiteral("页脚"));
    // The foot stands at the sixth row without the half-row offset of 55 that the items have.
    EXPECT_EQ(t[10].pos, QPoint((51 + 972) / 2 - 512 / 15, 102 + 5 * 111));
}

TEST(ResultChartModel, TitleAndCaptionPlaces) {
    ResultChartModel m;
    m.SetTitle(QStringLiteral("倒计时:01:30"), 1);
    m.SetCaption(QStringLiteral("投票结果"), 2);
    // Colons are plain characters in a title: all nine count, and 9 / 2 = 4 puts the start at 512
    // - 292 = 220.
    EXPECT_EQ(m.TitleText(k1024).pos, QPoint(512 - (4 * 512) / 7, 0));
    EXPECT_EQ(m.CaptionText(k1024).pos, QPoint(512 - (2 * 512) / 7, 15));
    EXPECT_EQ(m.CaptionText(k1024).fontSize, 512);
}

} // namespace
