// What the editor builds reads back as built: grids of the largest unit count with the
// fields at their ends, saved, the settings dialog opened again, move mode left without
// a move, a seat moved to the far end of a tall grid; and both the editor's canvas and
// the discussion page's seat map scroll to every seat of such a layout.
#include <QFile>
#include <QScrollBar>
#include <QSet>
#include <gtest/gtest.h>

#include "seated/SeatEditorFixture.h"

using namespace seatedtest;

namespace {

constexpr int kUnits = 250;

QRect GridButton(int n, int columns, int gapX, int gapY) {
    const int left = ((n - 1) % columns) * (gapX + 42);
    const int top = ((n - 1) / columns) * (gapY + 42);
    return QRect(left, top, 42, 42);
}

QByteArray FileBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Sets the two bars of a seat view so that the window lies in its viewport, as far as
// the bars go; true when the window is then in view and is what a click there hits.
bool ScrollIntoView(QScrollBar& h, QScrollBar& v, QWidget* window) {
    QWidget* content = window->parentWidget();
    QWidget* viewport = content->parentWidget();
    const QRect at = window->geometry();
    // The first position at which the window's far edge is in view.
    auto first = [](int farEdge, int view) {
        return std::max(0, farEdge - view + kSeatScrollUnit - 1) / kSeatScrollUnit;
    };
    h.setValue(first(at.right() + 1, viewport->width()));
    v.setValue(first(at.bottom() + 1, viewport->height()));
    const QRect shown(window->mapTo(viewport, QPoint(0, 0)), window->size());
    return viewport->rect().contains(shown) && viewport->childAt(shown.center()) == window;
}

struct GridCase {
    int columns, gapX, gapY;
};

class SeatRoundTrip : public SeatEditor {
protected:
    // Builds the grid of kUnits seats that the fields give, answering Yes to the tool.
    void BuildGrid(const GridCase& g) {
        SetRow(kUnits, QStringLiteral("No"));
        Open();
        SetSpin(T::IDC_SPIN_LIST, g.columns);
        SetSpin(T::IDC_SPIN_ROWSPACE, g.gapX);
        SetSpin(T::IDC_SPIN_LSTSPACE, g.gapY);
        Press(tool().m_btnCustom, ui::IDYES);
    }
};
// The columns asked for, each with the largest gaps the fields take, and the usual gaps
// for a grid that runs far below the first screen.
constexpr GridCase kGrids[] = {
    {1, SEAT_GRID_MAX_GAP_X, SEAT_GRID_MAX_GAP_Y},
    {10, SEAT_GRID_MAX_GAP_X, SEAT_GRID_MAX_GAP_Y},
    {12, SEAT_GRID_MAX_GAP_X, SEAT_GRID_MAX_GAP_Y},
    {SEAT_GRID_MAX_COLUMNS, SEAT_GRID_MAX_GAP_X, SEAT_GRID_MAX_GAP_Y},
    {10, 10, 30},
    {1, 10, 30},
};

TEST_F(SeatRoundTrip, EveryGridTheFieldsGiveReadsBackAsBuilt) {
    theApp.SetUnitCounts(kUnits, 1);
    for (const GridCase& g : kGrids) {
        SCOPED_TRACE(testing::Message() << g.columns << " columns, gaps " << g.gapX << " and " << g.gapY);
        BuildGrid(g);
        ASSERT_EQ(SeatFile(SeatFilePath()).Count(), kUnits);
        dlg.reset();
        InitSeatTable();

        // Opened again: the file's seats, no message.
        boxes.Clear();
        Open();
        EXPECT_EQ(boxes.Texts(), QStringList());
        ASSERT_EQ(g_seatCount, kUnits);
        ASSERT_EQ(SeatsShown(), kUnits);
        QSet<QPoint> places;
        for (int n = 1; n <= kUnits; ++n) {
            const QRect built = GridButton(n, g.columns, g.gapX, g.gapY);
            ASSERT_EQ(SeatAt(n).ButtonRect(), built) << n;
            ASSERT_EQ(button(n)->geometry(), built) << n;
            ASSERT_EQ(label(n)->geometry(), QRect(built.left(), built.bottom() + 1, 42, 15)) << n;
            places.insert(built.topLeft());
        }
        EXPECT_EQ(places.size(), kUnits) << "no two seats at one place";
        // The canvas scrolls to every seat.
        for (int n = 1; n <= kUnits; ++n)
            ASSERT_TRUE(ScrollIntoView(canvas().m_hScroll, canvas().m_vScroll, button(n))) << n;

        // Move mode left without a move saves the layout as it was.
        const QByteArray saved = FileBytes(SeatFilePath());
        Press(tool().m_btnMove);
        Press(tool().m_btnMove);
        EXPECT_EQ(FileBytes(SeatFilePath()), saved);
        EXPECT_EQ(boxes.Texts(), QStringList());
        dlg.reset();
        InitSeatTable();
    }
}

// The tallest grid: the last seat, moved near the end of the content, is saved and read
// back where it was put, by the editor and by the seat map of a meeting.
TEST_F(SeatRoundTrip, ASeatMovedAtTheFarEndOfATallGridStaysWhereItWasPut) {
    theApp.SetUnitCounts(kUnits, 1);
    SetRow(kUnits, QStringLiteral("No"));
    Open();
    SetSpin(T::IDC_SPIN_LIST, 1);
    SetSpin(T::IDC_SPIN_LSTSPACE, SEAT_GRID_MAX_GAP_Y);
    Press(tool().m_btnCustom, ui::IDYES);
    QScrollBar& v = canvas().m_vScroll;
    v.triggerAction(QAbstractSlider::SliderToMaximum);
    ASSERT_GT(v.value(), 200000);
    const int scrolled = v.value() * kSeatScrollUnit;
    Press(tool().m_btnMove);
    QTest::mouseClick(button(kUnits), Qt::LeftButton, {}, QPoint(0, 0));
    QTest::mouseMove(&canvas(), QPoint(300, 400));
    QTest::mouseClick(button(kUnits), Qt::LeftButton, {}, QPoint(0, 0));
    const QRect put = button(kUnits)->geometry();
    EXPECT_EQ(put, QRect(300, scrolled + 400, 42, 42));
    // The seat is put down where the operator sees it; the view does not move.
    EXPECT_EQ(v.value() * kSeatScrollUnit, scrolled);
    EXPECT_EQ(button(kUnits)->mapTo(&canvas(), QPoint(0, 0)), QPoint(300, 400));
    Press(tool().m_btnMove);
    EXPECT_EQ(SeatFile(SeatFilePath()).Seat(kUnits).button, put);
    dlg.reset();
    InitSeatTable();

    boxes.Clear();
    Open();
    EXPECT_EQ(boxes.Texts(), QStringList());
    EXPECT_EQ(button(kUnits)->geometry(), put);
    EXPECT_EQ(button(kUnits - 1)->geometry(), GridButton(kUnits - 1, 1, 10, SEAT_GRID_MAX_GAP_Y));
    dlg.reset();

    QWidget frame;
    auto page = OpenDiscussion(frame, kUnits);
    EXPECT_EQ(boxes.Texts(), QStringList());
    EXPECT_EQ(page->m_seatMap.Button(kUnits)->geometry(), put);
}

// The seat map of a meeting: every seat of a far-reaching layout is in view once the
// bars are set for it, and a click on it names its unit.
TEST_F(SeatRoundTrip, TheSeatMapOfAMeetingReachesEverySeat) {
    theApp.SetUnitCounts(kUnits, 1);
    for (int u = 1; u <= kUnits; ++u)
        theApp.m_units[size_t(u - 1)].online = 1;
    for (const GridCase& g : {kGrids[0], kGrids[3], kGrids[4]}) {
        SCOPED_TRACE(testing::Message() << g.columns << " columns, gaps " << g.gapX << " and " << g.gapY);
        BuildGrid(g);
        dlg.reset();
        boxes.Clear();

        QWidget frame;
        auto page =
            OpenDiscussion(frame, kUnits, QStringLiteral("Council%1").arg(g.columns * 100000 + g.gapY));
        EXPECT_EQ(boxes.Texts(), QStringList());
        CSeatMapDlg& map = page->m_seatMap;
        ASSERT_TRUE(testsupport::WaitUntil([&] { return map.Button(kUnits)->isEnabled(); }));
        for (int n = 1; n <= kUnits; ++n) {
            CSeatButton* seat = map.Button(n);
            ASSERT_EQ(seat->geometry(), GridButton(n, g.columns, g.gapX, g.gapY)) << n;
            ASSERT_TRUE(ScrollIntoView(map.m_hScroll, map.m_vScroll, seat)) << n;
            QTest::mouseClick(seat, Qt::LeftButton);
            ASSERT_EQ(page->m_nUnitNumber, n);
        }
        page.reset();
        InitSeatTable();
    }
}

} // namespace
