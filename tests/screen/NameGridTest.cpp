#include <gtest/gtest.h>

#include <QTest>
#include <vector>

#include "support/QtPrinters.h"
#include "support/TestSupport.h"

#include "screen/ChartPixels.h"
#include "screen/NameGridStatic.h"

using chartpixels::At;
using chartpixels::Count;

namespace {

const QSize k1024(1024, 768);

std::vector<QString> Names(int n, const QString& prefix = QStringLiteral("代表")) {
    std::vector<QString> names;
    for (int i = 0; i < n; ++i)
        names.push_back(prefix + QString::number(i + 1));
    return names;
}

TEST(NameGridModel, Defaults) {
    NameGridModel m;
    EXPECT_EQ(m.Rows(), 9);
    EXPECT_EQ(m.Cols(), 3);
    EXPECT_EQ(m.CellCount(), 0);
    EXPECT_EQ(m.BackColour(), 0xFF0000u);
    EXPECT_EQ(m.TextColour(), 0xFFFFFFu);
    EXPECT_EQ(m.FontSize(), 0);
}

TEST(NameGridModel, DefaultGridTakes24CellsInRows1To8) {
    NameGridModel m;
    // Grid rectangle (51, 38, 1024, 768): columns 973 / 3, rows 730 / 9 wide.
    EXPECT_EQ(NameGridModel::GridRect(k1024), (ChartRect{51, 38, 1024, 768}));
    const double cw = 973.0 / 3;
    const double rh = 730.0 / 9;
    // Cells fill row by row below the title row. Cell 4 has column 1 and row 2, so it stands at
    // int(324.33 + 51) = 375 and int(162.22 + 38) = 200.
    for (int i = 0; i < 24; ++i) {
        const QPoint p = m.CellPos(i, k1024);
        EXPECT_EQ(p, QPoint(int((i % 3) * cw + 51), int((i / 3 + 1) * rh + 38))) << i;
        EXPECT_GE(p.y(), 38 + int(rh)) << i; // never in the title row
        EXPECT_LT(p.y() + int(rh), 768 + 1) << i;
    }
    // The 25th cell would stand at the bottom edge, outside the visible area.
    EXPECT_GE(m.CellPos(24, k1024).y(), 767);
}

TEST(NameGridModel, TitleCentring) {
    NameGridModel m;
    m.SetTitle(QStringLiteral("签到人员名单"));
    // Before a font is set the size counts as 0: the left edge at the grid's centre.
    EXPECT_EQ(m.TitlePos(k1024), QPoint((51 + 1024) / 2, 10));
    m.SetFontSize(450);
    // Six characters, so half is 3: 3 * 450 / 7 is 192 in whole numbers, and the title starts at
    // 537 - 192 = 345.
    EXPECT_EQ(m.TitlePos(k1024), QPoint((51 + 1024) / 2 - (3 * 450) / 7, 10));
}

TEST(NameGridModel, TextCountIsClamped) {
    const std::vector<QString> names = Names(300);
    // A count is held between 0 and 250, and a null pointer counts as no texts whatever n says.
    const struct {
        const QString* texts;
        int n;
        int count;
    } cases[] = {{names.data(), 24, 24},   {names.data(), 0, 0},  {names.data(), 250, 250},
                 {names.data(), 300, 250}, {names.data(), -5, 0}, {nullptr, 10, 0}};
    for (const auto& c : cases) {
        NameGridModel m;
        m.SetTexts(c.texts, c.n);
        EXPECT_EQ(m.CellCount(), c.count) << c.n;
    }
    NameGridModel m;
    m.SetTexts(names.data(), 300);
    EXPECT_EQ(m.Cell(249), QStringLiteral("代表250"));
}

TEST(NameGridModel, ShorterPageKeepsOldTextsUndrawn) {
    NameGridModel m;
    const std::vector<QString> first = Names(24, "a");
    const std::vector<QString> second = Names(10, "b");
    m.SetTexts(first.data(), 24);
    m.SetTexts(second.data(), 10);
    EXPECT_EQ(m.CellCount(), 10);
    EXPECT_EQ(m.Cell(9), "b10");
    // Texts beyond the new count stay in the store, so code that reads cells has to stop at
    // CellCount.
    EXPECT_EQ(m.Cell(10), "a11");
}

TEST(NameGridModel, GridOfZeroOrLessIsIgnored) {
    NameGridModel m;
    // Rows and columns are judged one by one: here 0 rows leave 9, while 4 columns are taken.
    m.SetGrid(0, 4);
    EXPECT_EQ(m.Rows(), 9);
    EXPECT_EQ(m.Cols(), 4);
    m.SetGrid(5, -1);
    EXPECT_EQ(m.Rows(), 5);
    EXPECT_EQ(m.Cols(), 4);
    m.SetGrid(-3, 0);
    EXPECT_EQ(m.Rows(), 5);
    EXPECT_EQ(m.Cols(), 4);
    // With 4 columns, cell 4 opens the second name row: 2 * 146 + 38 = 330.
    EXPECT_EQ(m.CellPos(4, k1024).y(), int(2 * (730.0 / 5) + 38));
}

TEST(NameGridModel, ColorsAreStored) {
    NameGridModel m;
    m.SetColors(0x112233, 0x445566);
    EXPECT_EQ(m.BackColour(), 0x112233u);
    EXPECT_EQ(m.TextColour(), 0x445566u);
}

class NameGridPaint : public ::testing::Test {
protected:
    void SetUp() override {
        grid.resize(k1024);
        grid.SetColors(kBack, kText);
        grid.SetFont(450, QStringLiteral("粗体"));
        grid.SetGrid(9, 3);
    }
    // Text pixels in the cell of index i.
    int CellInk(const QImage& img, int i) const {
        // The box of 300 by 70 is smaller than a cell of about 324 by 81, so it ends before the
        // next cell begins.
        const QPoint p = grid.Model().CellPos(i, k1024);
        return Count(img, QRect(p, QSize(300, 70)), kText);
    }
    // Both colours differ from the model's defaults, so colours that were never applied would
    // show.
    static constexpr ui::COLORREF kBack = 0x503000;
    static constexpr ui::COLORREF kText = 0x00FFFF;
    CNameGridStatic grid;
};

TEST_F(NameGridPaint, DrawsTitleAndCells) {
    grid.SetTitle(QStringLiteral("签到人员名单"));
    const std::vector<QString> names = Names(24);
    grid.SetTexts(names.data(), 24);
    const QImage img = grid.RenderImage();
    EXPECT_EQ(At(img, 0, 0), kBack);
    EXPECT_EQ(At(img, 1023, 767), kBack);
    const QPoint title = grid.Model().TitlePos(k1024);
    // 450 is 45 pt, or 60 pixels at 96 dpi, which gives six characters a width of 360.
    EXPECT_GT(Count(img, QRect(title, QSize(6 * 60, 70)), kText), 200);
    EXPECT_EQ(Count(img, QRect(0, 0, title.x(), 100), kText), 0);
    for (int i = 0; i < 24; ++i)
        EXPECT_GT(CellInk(img, i), 50) << i;
    // Nothing left of the 5 % margin.
    EXPECT_EQ(Count(img, QRect(0, 100, 51, 668), kText), 0);
}

TEST_F(NameGridPaint, EmptyPageLeavesOnlyTheTitle) {
    grid.SetTitle(QStringLiteral("未到人员名单"));
    const std::vector<QString> names = Names(24);
    grid.SetTexts(names.data(), 24);
    grid.SetTexts(names.data(), 0);
    const QImage img = grid.RenderImage();
    // 119 is where the first name row begins: 38 + 81.11, cut to a whole pixel.
    EXPECT_EQ(Count(img, QRect(0, 119, 1024, 768 - 119), kText), 0);
    EXPECT_GT(Count(img, QRect(0, 0, 1024, 100), kText), 200);
}

TEST_F(NameGridPaint, ShorterPageDrawsExactlyItsCells) {
    const std::vector<QString> first = Names(24, "a");
    const std::vector<QString> second = Names(10, "b");
    grid.SetTexts(first.data(), 24);
    grid.SetTexts(second.data(), 10);
    const QImage img = grid.RenderImage();
    for (int i = 0; i < 24; ++i)
        EXPECT_EQ(CellInk(img, i) > 0, i < 10) << i;
}

TEST_F(NameGridPaint, SecondFontReplacesTheFirst) {
    grid.SetFont(320, QStringLiteral("粗体"));
    EXPECT_TRUE(grid.HasGridFont());
    EXPECT_EQ(grid.Model().FontSize(), 320);
    EXPECT_EQ(grid.font().pixelSize(), 43); // 32 pt at 96 dpi
    grid.SetTitle("ABCD");
    // Four characters, so half is 2: 640 / 7 is 91, and the title starts at 537 - 91 = 446.
    EXPECT_EQ(grid.Model().TitlePos(k1024).x(), (51 + 1024) / 2 - (2 * 320) / 7);
}

TEST_F(NameGridPaint, WithoutAFontTheDefaultFontIsUsed) {
    CNameGridStatic plain;
    plain.resize(k1024);
    plain.SetTitle("Title");
    EXPECT_FALSE(plain.HasGridFont());
    const QImage img = plain.RenderImage();
    // The title centred on the grid (51 to 1024) by its measured width; white on blue.
    EXPECT_GT(Count(img, QRect(0, 0, 1024, 100), 0xFFFFFF), 0);
    int left = 1024, right = 0;
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 1024; ++x)
            if (At(img, x, y) == 0xFFFFFFu) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
    EXPECT_NEAR((left + right) / 2, (51 + 1024) / 2, 4);
    EXPECT_EQ(At(img, 5, 5), 0xFF0000u);
}

struct PaintCounter : QObject {
    int paints = 0;
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Paint)
            ++paints;
        // False passes the event on, so the widget still paints itself.
        return false;
    }
};

TEST_F(NameGridPaint, RefreshShowsANewTitleWithoutAnyOtherCall) {
    grid.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
    grid.StartRefresh();
    grid.StartRefresh(); // a second start restarts the same timer
    EXPECT_TRUE(grid.IsRefreshing());
    PaintCounter counter;
    grid.installEventFilter(&counter);
    // The test changes nothing during this wait, so repeated paints point to the timer.
    ASSERT_TRUE(testsupport::WaitUntil([&] { return counter.paints >= 3; }, 2000));
    const int before = counter.paints;
    grid.SetTitle(QStringLiteral("签到人员名单"));
    EXPECT_TRUE(testsupport::WaitUntil([&] { return counter.paints > before; }, 500));
    // grab renders the widget anew, so it would show the title even without a timer; the paint
    // count above is what proves the repaint.
    const QImage shown = grid.grab().toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_GT(Count(shown, QRect(0, 0, 1024, 100), kText), 200);
}

TEST_F(NameGridPaint, NoRepaintWhileHidden) {
    PaintCounter counter;
    grid.installEventFilter(&counter);
    grid.StartRefresh();
    testsupport::Spin(100);
    EXPECT_EQ(counter.paints, 0);
    grid.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
    EXPECT_TRUE(testsupport::WaitUntil([&] { return counter.paints > 2; }, 2000));
    grid.hide();
    // Paints already under way when the widget is hidden may still arrive, so the count is taken
    // after a short wait.
    testsupport::Spin(20);
    const int hidden = counter.paints;
    testsupport::Spin(100);
    EXPECT_EQ(counter.paints, hidden);
}

} // namespace
