#include <gtest/gtest.h>

#include <QTest>
#include <cmath>

#include "support/QtPrinters.h"
#include "support/TestSupport.h"

#include "screen/ChartPixels.h"
#include "screen/ResultChart.h"

using chartpixels::At;
using chartpixels::Count;

namespace {

// The four colours differ, so a pixel count can be put down to one part of the picture. The low
// byte is red, which makes 0x800000 a blue and 0x00FFFF red plus green.
constexpr ui::COLORREF kBack = 0x800000;  // navy
constexpr ui::COLORREF kPlot = 0x303030;  // dark grey
constexpr ui::COLORREF kTitle = 0xFFFFFF; // white
constexpr ui::COLORREF kItem = 0x00FFFF;  // yellow
const QString kYesNo = QStringLiteral("2:50:48:30:10:5:3:60.00%:20.00%:10.00%:通过:");
const QString kYesNoLabels = QStringLiteral("应到:实到:赞成:反对:弃权:未按:");

// A chart of 1024 x 768 set up in the callers' order.
class ChartPaint : public ::testing::Test {
protected:
    void SetUp() override {
        chart.resize(1024, 768);
        chart.SetBackColors(kBack, kPlot);
        // The empty title leaves no ink, but its colour is the one that the bar and pie texts are
        // drawn in.
        chart.SetTitle("", kTitle);
    }
    QImage Draw(int mode, int kind, const QString& data, const QString& labels) {
        chart.SetDrawMode(mode, kind);
        chart.SetVoteData(data, labels, kItem);
        // Rendering does not need the widget to be shown.
        return chart.RenderImage();
    }
    CResultChart chart;
};

TEST_F(ChartPaint, BackgroundAndPlotRectangle) {
    const QImage img = chart.RenderImage();
    ASSERT_EQ(img.size(), QSize(1024, 768));
    EXPECT_EQ(At(img, 10, 10), kBack);
    EXPECT_EQ(At(img, 50, 400), kBack);
    // The left and top edges belong to the plot, the right edge does not: columns 51 to 971 are
    // plot, 50 and 972 are background.
    EXPECT_EQ(At(img, 51, 400), kPlot);
    EXPECT_EQ(At(img, 500, 101), kBack);
    EXPECT_EQ(At(img, 500, 102), kPlot);
    EXPECT_EQ(At(img, 971, 767), kPlot);
    EXPECT_EQ(At(img, 972, 767), kBack);
    // CHART_NONE draws nothing on the plot.
    EXPECT_EQ(Count(img, QRect(51, 102, 921, 666), kPlot), 921 * 666);
}

TEST_F(ChartPaint, BarsFacesSidesAndBase) {
    const QImage img = Draw(CHART_BAR, 1, kYesNo, kYesNoLabels);
    const ChartBarLayout layout = chart.Model().BarLayout(chart.size());
    const int d = layout.depth;
    ASSERT_EQ(layout.bars.size(), 6);
    for (int i = 0; i < layout.bars.size(); ++i) {
        const ChartBar& b = layout.bars[i];
        SCOPED_TRACE(i);
        // Face: the bar moved left and down by the depth, in the bright colour.
        EXPECT_EQ(At(img, b.x - d + b.width / 2, b.y + d + b.height / 2), ResultChartModel::BrightColour(i));
        EXPECT_EQ(At(img, b.x - d, b.y + d), ResultChartModel::BrightColour(i));
        // Side: the top and the right edge show the dark colour.
        EXPECT_EQ(At(img, b.x + b.width / 2, b.y), ResultChartModel::DarkColour(i));
        // The last bar is 9 pixels high, less than the depth of 11, and has to show both its face
        // and its side all the same.
        EXPECT_EQ(At(img, b.x + b.width - 1, b.y + b.height / 2), ResultChartModel::DarkColour(i));
        // Nothing above the side.
        EXPECT_EQ(At(img, b.x + b.width / 2, b.y - 1), kPlot);
        // The value text above the bar, in the title colour.
        EXPECT_GT(Count(img, QRect(b.value.pos, QSize(b.width, 50)), kTitle), 20);
    }
    // The black base strip between the first two bars, and nothing below it.
    const int between = layout.bars[0].x + layout.bars[0].width + layout.bars[0].width / 2;
    // The sample lies in the middle of the gap, which is one slot wide, clear of the next bar's
    // face, which reaches to the left by the depth.
    EXPECT_EQ(At(img, between, layout.base.top), 0x000000u);
    // The bottom of the base is exclusive, so this is its last black row.
    EXPECT_EQ(At(img, between, layout.base.bottom - 1), 0x000000u);
    EXPECT_EQ(At(img, between, layout.base.top - 1), kPlot);
    EXPECT_EQ(At(img, layout.base.left - 1, layout.base.top), kPlot);
    // Labels under the base.
    EXPECT_GT(Count(img, QRect(layout.bars[2].label.pos, QSize(76, 50)), kTitle), 20);
}

TEST_F(ChartPaint, BarsOfZeroHeightShowOnlyTheirTexts) {
    const QImage img = Draw(CHART_BAR, 2, QStringLiteral("0:0:0:"), QStringLiteral("a:b:c:"));
    for (int i = 0; i < 3; ++i) {
        // Counting over the whole plot also catches a stray outline one pixel wide.
        EXPECT_EQ(Count(img, QRect(51, 102, 921, 666), ResultChartModel::BrightColour(i)), 0);
        EXPECT_EQ(Count(img, QRect(51, 102, 921, 666), ResultChartModel::DarkColour(i)), 0);
    }
    const ChartBar b = chart.Model().BarLayout(chart.size()).bars[1];
    EXPECT_GT(Count(img, QRect(b.value.pos, QSize(b.width, 50)), kTitle), 20);
}

// Where a pie label's first or last characters stand: beside its outer point, on the side
// away from the pie, level with it.
QRect BesideOuterPoint(const ChartPieSlice& s) {
    const QPoint at = s.labelOuter;
    return QRect(s.labelLeft ? at.x() - 60 : at.x() + 1, at.y() - 25, 60, 50);
}

// Gives the pixel at an angle counted counter-clockwise from the right, as in the layout. A
// fraction of 0 is the centre of the upper ellipse and 1 its rim.
QPoint OnEllipse(const ChartPieLayout& p, double degrees, double fraction) {
    const double a = degrees * M_PI / 180;
    return QPoint(int(p.centre.x() + fraction * (p.box.Width() / 2) * std::cos(a)),
                  int(p.centre.y() - fraction * (p.box.Height() / 2) * std::sin(a)));
}

TEST_F(ChartPaint, PieUpperAndLowerLayer) {
    const QImage img = Draw(CHART_PIE, 4, QStringLiteral("3:0:1:0:2:"), QStringLiteral("A:B:C:D:E:"));
    const ChartPieLayout p = chart.Model().PieLayout(chart.size());
    ASSERT_EQ(p.slices.size(), 3); // 180, 60 and 120 degrees
    for (int i = 0; i < 3; ++i) {
        const ChartPieSlice& s = p.slices[i];
        SCOPED_TRACE(i);
        const double inside = s.startAngle + (s.endAngle - s.startAngle) / 3.0;
        // Each slice in the colour of its item (A, C and E: 0, 2 and 4), as its bar.
        EXPECT_EQ(s.colour, 2 * i);
        EXPECT_EQ(At(img, OnEllipse(p, inside, 0.7).x(), OnEllipse(p, inside, 0.7).y()),
                  ResultChartModel::BrightColour(s.colour));
        EXPECT_GT(Count(img, BesideOuterPoint(s), kTitle), 20);
    }
    // Below the front of the pie (270 degrees, in the third slice) the lower layer shows.
    const QPoint front(p.centre.x(), p.box.bottom + p.depth / 2);
    EXPECT_EQ(At(img, front.x(), front.y()), ResultChartModel::DarkColour(p.slices[2].colour));
    EXPECT_EQ(At(img, front.x(), p.box.bottom + p.depth + 3), kPlot);
    // The grey left edge of the cylinder.
    EXPECT_EQ(At(img, p.edgeTop.x(), p.edgeTop.y() + p.depth / 2), 0x808080u);
    // The label line of the first slice, inside the slice.
    const ChartPieSlice& s = p.slices[0];
    const QPoint on = s.labelInner + (s.labelOuter - s.labelInner) / 4;
    EXPECT_GT(Count(img, QRect(on - QPoint(1, 1), QSize(3, 3)), 0x000000), 0);
    // Outside the pie and its labels the plot is untouched.
    EXPECT_EQ(At(img, p.box.left - 5, p.centre.y()), kPlot);
}

TEST_F(ChartPaint, PieCoversWhatTruncationLeaves) {
    // 225 + 75 + 37 + 22 = 359: the first slice's colour (for: 2) fills 359 to 360 degrees.
    const QImage img = Draw(CHART_PIE, 1, kYesNo, kYesNoLabels);
    const ChartPieLayout p = chart.Model().PieLayout(chart.size());
    const QPoint gap = OnEllipse(p, 359.5, 0.8);
    EXPECT_EQ(At(img, gap.x(), gap.y()), ResultChartModel::BrightColour(2));
    const QPoint last = OnEllipse(p, 341, 0.8);
    EXPECT_EQ(At(img, last.x(), last.y()), ResultChartModel::BrightColour(5));
    // The head counts are no slices.
    EXPECT_EQ(Count(img, img.rect(), ResultChartModel::BrightColour(0)), 0);
    EXPECT_EQ(Count(img, img.rect(), ResultChartModel::BrightColour(1)), 0);
}

TEST_F(ChartPaint, PieSliceOfZeroDegreesPaintsNothing) {
    // The middle slice is "00": 0 degrees. It must not paint a whole ellipse over the others.
    const QImage img = Draw(CHART_PIE, 2, QStringLiteral("1:00:1:"), QStringLiteral("a:b:c:"));
    const ChartPieLayout p = chart.Model().PieLayout(chart.size());
    const QPoint q1 = OnEllipse(p, 60, 0.7);
    const QPoint q3 = OnEllipse(p, 300, 0.7);
    EXPECT_EQ(At(img, q1.x(), q1.y()), ResultChartModel::BrightColour(0));
    EXPECT_EQ(At(img, q3.x(), q3.y()), ResultChartModel::BrightColour(2));
    EXPECT_EQ(Count(img, img.rect(), ResultChartModel::BrightColour(1)), 0);
    // Its label stays.
    EXPECT_GT(Count(img, BesideOuterPoint(p.slices[1]), kTitle), 20);
}

TEST_F(ChartPaint, PieOfAnAllZeroYesNoResultIsEmpty) {
    const QImage img = Draw(CHART_PIE, 1, QStringLiteral("2:0:0:0:0:0:0:"), kYesNoLabels);
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(Count(img, img.rect(), ResultChartModel::BrightColour(i)), 0) << i;
    // A grey pie with the four labels and their zeros.
    const ChartPieLayout p = chart.Model().PieLayout(chart.size());
    EXPECT_TRUE(p.empty);
    EXPECT_EQ(At(img, p.centre.x(), p.centre.y()), 0xC0C0C0u);
    ASSERT_EQ(p.slices.size(), 4);
    EXPECT_EQ(p.slices[0].label.text, QStringLiteral("赞成:0"));
    EXPECT_GT(Count(img, img.rect(), kTitle), 100);
}

// Text pixels of the item colour in the cell of a table text.
int CellInk(const QImage& img, QPoint pos) {
    // The box is narrower than the column step of 153 and lower than the smallest row height of
    // 111, so it ends before the next cell begins.
    return Count(img, QRect(pos, QSize(120, 68)), kItem);
}

TEST_F(ChartPaint, TableColumnsOfKind1) {
    // The layout has to be set before Draw renders; with its initial value 0 a kind 1 table stays
    // empty.
    chart.m_nPercentLayout = 1;
    const QImage img = Draw(CHART_TABLE, 1, kYesNo, kYesNoLabels);
    // Columns at 1024 x 768: D 89, E 357, F 510, G 663; rows 111 high from 102.
    for (int k = 0; k < 6; ++k) {
        SCOPED_TRACE(k);
        const int y = 102 + k * 111;
        EXPECT_GT(CellInk(img, QPoint(89, y)), 50);
        EXPECT_GT(CellInk(img, QPoint(357, y)), 30);
        EXPECT_GT(CellInk(img, QPoint(510, y)), 30);
        // Checks both ways: rows 2 to 4 must show a percentage and the other rows must not.
        EXPECT_EQ(CellInk(img, QPoint(663, y)) > 0, k >= 2 && k <= 4);
    }
    chart.m_nPercentLayout = 2;
    const QImage plain = Draw(CHART_TABLE, 1, kYesNo, kYesNoLabels);
    EXPECT_GT(CellInk(plain, QPoint(165, 102)), 50); // A
    EXPECT_GT(CellInk(plain, QPoint(471, 102)), 30); // B
    EXPECT_GT(CellInk(plain, QPoint(624, 102)), 30); // C
    // The strip starts at 783, beyond the box of the unit column (624 to 744), and runs to the
    // right edge of the plot at 972.
    EXPECT_EQ(Count(plain, QRect(663 + 120, 102, 972 - 783, 666), kItem), 0);
}

TEST_F(ChartPaint, TableOfKind1WithUnknownLayoutIsEmpty) {
    chart.m_nPercentLayout = 2;
    // The layout is valid here; it is the "5" in data slot 0 that empties the table.
    const QImage img = Draw(CHART_TABLE, 1, QStringLiteral("5:1:1:1:1:1:1:"), kYesNoLabels);
    EXPECT_EQ(Count(img, img.rect(), kItem), 0);
}

TEST_F(ChartPaint, TableOfAnElectionLeavesRowZeroEmpty) {
    const QImage img = Draw(CHART_TABLE, 2, QStringLiteral("4:5:6:"), QStringLiteral("甲:乙:丙:弃权:"));
    // The whole width of the row is checked, so text in a wrong column is found as well.
    EXPECT_EQ(Count(img, QRect(51, 102, 921, 133), kItem), 0);
    for (int k = 1; k <= 3; ++k) {
        EXPECT_GT(CellInk(img, QPoint(165, 102 + k * 133)), 50) << k;
        EXPECT_GT(CellInk(img, QPoint(624, 102 + k * 133)), 30) << k;
    }
    // The fourth label is given, but it must not produce a fourth row.
    EXPECT_EQ(Count(img, QRect(51, 102 + 4 * 133, 921, 133), kItem), 0);
}

// The smallest rectangle holding every pixel of the colour inside r.
QRect InkBounds(const QImage& img, const QRect& r, ui::COLORREF colour) {
    QRect ink;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            if (At(img, x, y) == colour)
                ink |= QRect(x, y, 1, 1);
    return ink;
}

TEST_F(ChartPaint, LinesRows) {
    chart.SetDrawMode(CHART_LINES, 0);
    chart.SetTextLines(QStringLiteral("请按键投票"), "", QStringLiteral("开始"), kItem);
    QImage img = chart.RenderImage();
    // step = 128: the first line on the second row, the third on the fourth.
    EXPECT_EQ(Count(img, QRect(0, 0, 1024, 256), kItem), 0);
    EXPECT_GT(Count(img, QRect(0, 256, 1024, 128), kItem), 100);
    EXPECT_GT(Count(img, QRect(0, 384, 1024, 128), kItem), 100);
    EXPECT_EQ(Count(img, QRect(0, 512, 1024, 256), kItem), 0);
    // Centred by its measured width: as much free on the left as on the right.
    const QRect ink = InkBounds(img, QRect(0, 256, 1024, 128), kItem);
    EXPECT_NEAR(ink.left(), 1023 - ink.right(), 6);

    chart.SetTextLines(QStringLiteral("一"), QStringLiteral("二"), "", kItem);
    img = chart.RenderImage();
    EXPECT_GT(Count(img, QRect(0, 128, 1024, 128), kItem), 100);
    EXPECT_GT(Count(img, QRect(0, 256, 1024, 128), kItem), 100);
    EXPECT_EQ(Count(img, QRect(0, 384, 1024, 384), kItem), 0);
}

TEST_F(ChartPaint, ListColumns) {
    chart.SetDrawMode(CHART_LIST, 0);
    // The first colon closes item 0 and the next four close the empty items 1 to 4, so the last
    // text is item 5, at the top of the right column.
    chart.SetTextList(QStringLiteral("按键一:::::甲:"), "", kItem);
    const QImage img = chart.RenderImage();
    const int y = 102 + 55;
    EXPECT_GT(CellInk(img, QPoint(51 + 153, y)), 50);
    EXPECT_GT(CellInk(img, QPoint(51 + 460, y)), 50);
    // The second row would start 111 pixels lower, so nothing may be drawn from there on.
    EXPECT_EQ(Count(img, QRect(0, y + 111, 1024, 768 - y - 111), kItem), 0);
}

TEST_F(ChartPaint, CaptionIsDrawnLastOverTheDrawing) {
    chart.SetCaption(QStringLiteral("投票结果"), kTitle);
    chart.SetDrawMode(CHART_LINES, 0);
    // Three empty lines and the empty title leave the caption as the only text, so all the ink
    // counted below is its own.
    chart.SetTextLines("", "", "", kItem);
    const QImage img = chart.RenderImage();
    // x = 512 - (2 * 512) / 7 = 366, y = 15.
    EXPECT_GT(Count(img, QRect(366, 15, 300, 70), kTitle), 100);
    // Stopping at 360 leaves six pixels of margin before the caption's start at 366.
    EXPECT_EQ(Count(img, QRect(0, 0, 360, 768), kTitle), 0);
}

TEST_F(ChartPaint, WidgetPaintShowsTheSamePicture) {
    chart.SetDrawMode(CHART_BAR, 1);
    chart.SetVoteData(kYesNo, kYesNoLabels, kItem);
    chart.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&chart));
    // Comparing two QImages also compares their formats, so the grabbed picture is converted
    // first.
    const QImage shown = chart.grab().toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(shown, chart.RenderImage());
}

TEST_F(ChartPaint, SettersRepaint) {
    chart.show();
    // A hidden widget gets no paint events, so the window has to be exposed before they can be
    // counted.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&chart));
    struct Counter : QObject {
        int paints = 0;
        bool eventFilter(QObject*, QEvent* e) override {
            if (e->type() == QEvent::Paint)
                ++paints;
            // Returning false passes the event on, so the chart still paints itself.
            return false;
        }
    } counter;
    chart.installEventFilter(&counter);
    const std::function<void()> setters[] = {
        [&] { chart.SetTitle("t", kTitle); },
        [&] { chart.SetCaption("c", kTitle); },
        [&] { chart.SetBackColors(kBack, kPlot); },
        [&] { chart.SetDrawMode(CHART_TABLE, 2); },
        [&] { chart.SetVoteData("1:2:3:", "a:b:c:", kItem); },
        [&] { chart.SetTextLines("a", "b", "c", kItem); },
        [&] { chart.SetTextList("a:", "f", kItem); },
    };
    for (const auto& set : setters) {
        // Read anew for each setter, so that each one has to bring about a further paint.
        const int before = counter.paints;
        set();
        // A paint can arrive through the event loop after the setter has returned, hence the wait
        // of up to 2000 ms. More than one paint is accepted.
        EXPECT_TRUE(testsupport::WaitUntil([&] { return counter.paints > before; }, 2000));
    }
}

} // namespace
