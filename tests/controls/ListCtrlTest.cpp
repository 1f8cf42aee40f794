// The report list and its header: gradient rows, alignment, selection colours,
// fixed row height, header scale and width-0 columns.
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include "Pixels.h"
#include "controls/ListCtrlCl.h"
#include "support/TestSupport.h"

using controlstest::Grab;
using controlstest::Rgb;

namespace {

// In the 0xRRGGBB order that Rgb returns, not in COLORREF order.
constexpr unsigned kHighlight = 0x0A246A;

// SetUp makes no columns. Each test inserts its own, and does so before AddRows, which fills as
// many cells as there are columns at that time. The list takes the left 400 pixels of the window
// and leaves the rest free for another widget. With the header colours set here, gradient row y
// has the grey value 219 - 2y.
struct ListFixture : ::testing::Test {
    QWidget window;
    CListCtrlCl* list = nullptr;
    void SetUp() override {
        window.resize(500, 300);
        list = new CListCtrlCl(&window);
        list->setGeometry(0, 0, 400, 250);
        list->SetExtendedStyle(LVS_EX_GRIDLINES | LVS_EX_FULLROWSELECT);
        list->SetRowHeight(25);
        list->SetHeaderFontHW(16, 0);
        list->SetHeaderBKColor(219, 219, 219, 2);
        list->SetFontHW(16, 0);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    }
    // Appends at the end and fills the row whose index InsertItem returns. Column 0 gets a number
    // that starts at 1 again on each call, the others "cell 1", "cell 2" and so on.
    void AddRows(int n) {
        for (int i = 0; i < n; ++i) {
            const int row = list->InsertItem(list->GetItemCount(), QString::number(i + 1));
            for (int c = 1; c < list->GetColumnCount(); ++c)
                list->SetItemText(row, c, QStringLiteral("cell %1").arg(c));
        }
    }
    QImage Header() { return Grab(list->GetHeaderCtrl()); }
};

// Leftmost and rightmost dark pixel columns of an area.
std::pair<int, int> InkSpan(const QImage& img, QRect area) {
    // Goes column by column and leaves a column at its first dark pixel, so lo keeps the first
    // such column and hi the last. Both stay -1 when there is no ink. The limit of 110 keeps the
    // header gradient from counting as ink: 219 - 2y falls below it only from row 55 on.
    int lo = -1, hi = -1;
    for (int x = area.left(); x <= area.right(); ++x)
        for (int y = area.top(); y <= area.bottom(); ++y)
            if (qGray(img.pixel(x, y)) < 110) {
                if (lo < 0)
                    lo = x;
                hi = x;
                break;
            }
    return {lo, hi};
}

} // namespace

TEST(HeaderCtrlCl, DefaultsAsConstructed) {
    CHeaderCtrlCl h;
    EXPECT_EQ(h.m_nRed, 171);
    EXPECT_EQ(h.m_nGreen, 199);
    EXPECT_EQ(h.m_nBlue, 235);
    EXPECT_EQ(h.m_nStep, 8);
    EXPECT_FLOAT_EQ(h.m_fHeightScale, 1.0f);
    EXPECT_EQ(h.m_nFontHeight, 15);
    EXPECT_EQ(h.m_crText, 0u);
    // Components never go below 0.
    EXPECT_EQ(h.GradientColor(40), QColor(0, 0, 0));
}

TEST_F(ListFixture, GradientRowsAndTheAreaPastTheLastColumn) {
    list->InsertColumn(0, QStringLiteral("ID"), LVCFMT_LEFT, 60);
    list->SetHeaderHeight(1.5f);
    testsupport::Spin(20);
    // Row 20 is read below. On a lower header that pixel would lie outside the image, so the test
    // stops here.
    ASSERT_GT(list->GetHeaderCtrl()->height(), 21);
    const QImage h = Header();
    // Start 219, step 2: row 20 below the top is 179.
    EXPECT_EQ(Rgb(h, 50, 0), 0xDBDBDBu);
    // 219 - 20 * 2 = 179, which is 0xB3.
    EXPECT_EQ(Rgb(h, 50, 20), 0xB3B3B3u);
    // No rows at all: the gradient still runs on to the right of the last column.
    EXPECT_EQ(list->GetItemCount(), 0);
    // The only column ends at x 60, while the header is as wide as the list, so x 300 lies well
    // past it.
    EXPECT_EQ(Rgb(h, 300, 0), 0xDBDBDBu);
    EXPECT_EQ(Rgb(h, 300, 20), 0xB3B3B3u);
    // The first pixel column of each heading and right after the last is left unpainted.
    EXPECT_NE(Rgb(h, 0, 5), Rgb(h, 1, 5));
    EXPECT_NE(Rgb(h, 60, 5), Rgb(h, 61, 5));
}

TEST_F(ListFixture, HeaderHeightScaleTruncates) {
    // Read before scaling, as the unscaled height that the factor is applied to.
    const int base = list->GetHeaderCtrl()->BaseHeight();
    list->SetHeaderHeight(1.5f);
    // The product is cut, not rounded: a base of 21 would give 31 from 31.5.
    EXPECT_EQ(list->GetHeaderCtrl()->height(), int(base * 1.5f));
    list->InsertColumn(0, QStringLiteral("A"), LVCFMT_LEFT, 60);
    AddRows(1);
    testsupport::Spin(20);
    // The rows begin under the taller header.
    EXPECT_EQ(list->viewport()->y(), list->GetHeaderCtrl()->y() + list->GetHeaderCtrl()->height());
}

TEST_F(ListFixture, RightAlignedColumnHeadingAndCells) {
    list->InsertColumn(0, QStringLiteral("No"), LVCFMT_CENTER, 80);
    list->InsertColumn(1, QStringLiteral("Total"), LVCFMT_RIGHT, 120);
    list->InsertColumn(2, QStringLiteral("Name"), LVCFMT_LEFT, 120);
    // One digit for each column in order: 1 for centred, 2 for right, 0 for left.
    EXPECT_EQ(list->GetHeaderCtrl()->m_strAlign, QStringLiteral("120"));
    EXPECT_EQ(list->GetHeaderCtrl()->m_headings, (QStringList{"No", "Total", "Name"}));
    AddRows(2);
    list->SetItemText(0, 1, QStringLiteral("12345"));
    list->SetItemText(0, 2, QStringLiteral("Zhang"));
    testsupport::Spin(20);
    const QImage h = Header();
    // Column 1 covers x 80 to 199. The area starts at 81 because the first pixel column of a
    // heading is left unpainted and could pass for ink.
    const auto total = InkSpan(h, QRect(81, 0, 119, h.height()));
    // A right-aligned heading ends 3 pixels before the column's edge at 200. The glyph's own side
    // bearing may take up to 2 more, so 195 to 197 is accepted.
    EXPECT_GE(total.second, 80 + 120 - 3 - 2);
    EXPECT_LE(total.second, 80 + 120 - 3);
    const auto name = InkSpan(h, QRect(201, 0, 119, h.height()));
    EXPECT_GE(name.first, 200 + 3);
    EXPECT_LE(name.first, 200 + 5);

    const QImage rows = Grab(list->viewport());
    // Stops one pixel short of the column's right edge and of the row's bottom, so the border
    // pixels of the cell are not searched.
    const auto cell = InkSpan(rows, QRect(80, 0, 119, 24));
    EXPECT_GE(cell.second, 80 + 120 - 4);
    EXPECT_LE(cell.second, 80 + 120 - 1);
    const auto left = InkSpan(rows, QRect(200, 0, 119, 24));
    EXPECT_LE(left.first, 200 + 2);
    const auto centre = InkSpan(rows, QRect(0, 0, 79, 24));
    // The middle of the ink against the middle of the 80-pixel column, with 3 pixels of leeway for
    // uneven glyphs.
    EXPECT_NEAR((centre.first + centre.second) / 2.0, 40, 3);
}

TEST_F(ListFixture, SelectedRowHighlightedInEveryColumnWithoutFocus) {
    list->InsertColumn(0, QString(), LVCFMT_LEFT, 0); // a hidden first column
    list->InsertColumn(1, QStringLiteral("A"), LVCFMT_CENTER, 100);
    list->InsertColumn(2, QStringLiteral("B"), LVCFMT_LEFT, 100);
    AddRows(3);
    EXPECT_EQ(list->columnWidth(0), 0);
    list->SelectItem(1);
    auto* other = new QLineEdit(&window);
    // Placed to the right of the 400-pixel list, so it takes the focus without covering any cell.
    other->setGeometry(410, 10, 80, 20);
    other->show();
    other->setFocus();
    testsupport::Spin(20);
    // With the focus still in the list, the colours below would say nothing about an unfocused
    // selection.
    ASSERT_FALSE(list->hasFocus());
    EXPECT_EQ(list->GetFirstSelectedItem(), 1);
    const QImage rows = Grab(list->viewport());
    // Rows are 25 high, so y 28 is 3 pixels into row 1, above the text.
    EXPECT_EQ(Rgb(rows, 2, 25 + 3), kHighlight);   // column 1 starts at x 0
    EXPECT_EQ(Rgb(rows, 102, 25 + 3), kHighlight); // column 2
    EXPECT_EQ(Rgb(rows, 102, 3), 0xFFFFFFu);       // row 0 unselected
    bool whiteText = false;
    // Searches column 2 within row 1. The row's background is the highlight colour there, so a
    // pure white pixel can only come from the text.
    for (int x = 100; x < 200 && !whiteText; ++x)
        for (int y = 26; y < 49; ++y)
            if (Rgb(rows, x, y) == 0xFFFFFFu) {
                whiteText = true;
                break;
            }
    EXPECT_TRUE(whiteText) << "highlight text colour on the selected row";
}

TEST_F(ListFixture, FixedRowHeightAndRowOperations) {
    list->InsertColumn(0, QStringLiteral("ID"), LVCFMT_LEFT, 30);
    list->InsertColumn(1, QStringLiteral("Name"), LVCFMT_LEFT, 200);
    AddRows(3);
    EXPECT_EQ(list->rowHeight(0), 25);
    EXPECT_EQ(list->visualRect(list->model()->index(2, 0)).top(), 50);
    // An index past the end appends: 99 with three rows gives row 3.
    EXPECT_EQ(list->InsertItem(99, QStringLiteral("last")), 3);
    EXPECT_EQ(list->InsertItem(0, QStringLiteral("first")), 0);
    EXPECT_EQ(list->GetItemText(0, 0), QStringLiteral("first"));
    // The insertion at 0 moved this row from 3 to 4.
    EXPECT_EQ(list->GetItemText(4, 0), QStringLiteral("last"));
    EXPECT_TRUE(list->SetItemData(2, 77));
    EXPECT_EQ(list->GetItemData(2), 77u);
    // A row or column out of range is refused with false and adds nothing, and reading such a cell
    // gives an empty string.
    EXPECT_FALSE(list->SetItemText(9, 0, QStringLiteral("x")));
    EXPECT_FALSE(list->SetItemText(0, 5, QStringLiteral("x")));
    EXPECT_EQ(list->GetItemText(9, 9), QString());
    EXPECT_TRUE(list->DeleteItem(0));
    // Three rows and two insertions, less the one deleted.
    EXPECT_EQ(list->GetItemCount(), 4);
    EXPECT_EQ(list->GetFirstSelectedItem(), -1);
    list->SetRowHeight(20);
    // The new height also applies to the rows already there.
    EXPECT_EQ(list->rowHeight(1), 20);
    EXPECT_TRUE(list->DeleteAllItems());
    EXPECT_EQ(list->GetItemCount(), 0);
}

TEST_F(ListFixture, ClickSelectsAndReportsTheRow) {
    list->InsertColumn(0, QStringLiteral("ID"), LVCFMT_LEFT, 50);
    list->InsertColumn(1, QStringLiteral("Name"), LVCFMT_LEFT, 200);
    AddRows(3);
    QSignalSpy clicks(list, &CListCtrlCl::ListClick);
    // y 37 is the middle of row 1, and x 100 lies in the second column: a click on any cell
    // selects the row, not only one on the first column.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, QPoint(100, 25 + 12));
    ASSERT_EQ(clicks.count(), 1);
    EXPECT_EQ(clicks.at(0).at(0).toInt(), 1);
    EXPECT_EQ(list->GetFirstSelectedItem(), 1);
    // Below the last row: the selection is cleared and the click still reported.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, QPoint(100, 200));
    ASSERT_EQ(clicks.count(), 2);
    // The three rows end at y 75, so y 200 hits no row and -1 is reported.
    EXPECT_EQ(clicks.at(1).at(0).toInt(), -1);
    EXPECT_EQ(list->GetFirstSelectedItem(), -1);
}
