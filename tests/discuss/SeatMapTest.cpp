// The live seat map: the seats of the seat file, each showing its unit's state every
// 100 ms, clicks reported to the page by the seat's caption, and scrolling.
#include <QFile>
#include <QScrollBar>
#include <QTest>
#include <gtest/gtest.h>

#include "controls/LabelStatic.h"
#include "core/PageMessage.h"
#include "core/UiText.h"
#include "discuss/DiscussFixture.h"
#include "platform/profile/Profile.h"

using namespace discusstest;
using testsupport::ProgramDir;
using testsupport::WaitUntil;

namespace {

// Stands in for the discussion page: records what the map tells it.
class NotifyRecorder : public QWidget {
public:
    QList<std::pair<intptr_t, intptr_t>> received;

protected:
    bool event(QEvent* e) override {
        if (const CPageMessage* m = CPageMessage::From(e); m && m->message == WM_DISCUSS_NOTIFY) {
            received.push_back({m->wParam, m->lParam});
            return true;
        }
        return QWidget::event(e);
    }
};

class SeatMap : public ::testing::Test {
protected:
    void SetUp() override {
        InitSeatTable();
        theApp.SetUnitCounts(6, 1);
    }
    void TearDown() override {
        map.reset();
        InitSeatTable();
    }
    void Open(const QByteArray& seatFile, int seats) {
        testsupport::WriteFile(pd.File("/System/seat.ini"), seatFile);
        map = std::make_unique<CSeatMapDlg>();
        map->Create(&page);
        page.resize(810, 672);
        page.show();
        ASSERT_TRUE(WaitUntil(
            [&] {
                return seats == 0 ? map->m_timers.IsActive(CSeatMapDlg::TIMER_SEAT_STATES)
                                  : map->Button(seats) != nullptr;
            },
            3000));
    }
    int PictureOf(int n) const { return map->Button(n) ? map->Button(n)->Picture() : -1; }
    // Waits until the next refresh has shown the table.
    bool Shows(int n, int picture, bool enabled) const {
        return WaitUntil([&] { return PictureOf(n) == picture && map->Button(n)->isEnabled() == enabled; },
                         2000);
    }
    static UnitState& Unit(int u) { return theApp.m_units[size_t(u - 1)]; }

    ProgramDir pd;
    NotifyRecorder page;
    std::unique_ptr<CSeatMapDlg> map;
};

TEST_F(SeatMap, LoadsTheSeatFileOnceAndThenRefreshesEvery100ms) {
    testsupport::WriteFile(pd.File("/System/seat.ini"), SeatRow(4));
    map = std::make_unique<CSeatMapDlg>();
    map->Create(&page);
    EXPECT_EQ(map->geometry(), QRect(0, 0, 810, 550));
    EXPECT_EQ(map->parentWidget(), &page);
    EXPECT_EQ(map->m_timers.Interval(CSeatMapDlg::TIMER_LOAD_SEATS), 100);
    EXPECT_EQ(g_seatCount, 0);
    ASSERT_TRUE(WaitUntil([&] { return map->m_timers.IsActive(CSeatMapDlg::TIMER_SEAT_STATES); }));
    EXPECT_FALSE(map->m_timers.IsActive(CSeatMapDlg::TIMER_LOAD_SEATS));
    EXPECT_EQ(map->m_timers.Interval(CSeatMapDlg::TIMER_SEAT_STATES), 100);
    EXPECT_EQ(g_seatCount, 4);
    EXPECT_EQ(g_seatIniPath, pd.File("/System/seat.ini"));
    EXPECT_EQ(map->Button(4)->geometry(), QRect(156, 10, 42, 42));
    EXPECT_EQ(SeatLabel(map->Seats(), 4)->text(), "4");
    EXPECT_EQ(map->Button(5), nullptr);
}

TEST_F(SeatMap, EachSeatShowsItsUnitsState) {
    Open(SeatRow(8), 8); // more seats than the six units
    // Offline: the seats cannot be clicked.
    for (int n = 1; n <= 6; ++n)
        EXPECT_TRUE(Shows(n, SEAT_PIC_OFFLINE, false)) << n;
    // Seats without a unit keep the picture of a new seat.
    EXPECT_EQ(PictureOf(7), SEAT_PIC_MIC_CLOSED);
    EXPECT_TRUE(map->Button(7)->isEnabled());

    const struct {
        int online, forbidden, micOpen;
        int picture;
        bool enabled;
        const char* state;
    } cases[] = {
        {1, 0, 0, SEAT_PIC_MIC_CLOSED, true, "IDC_STATIC_MIKETYPE1"},
        {1, 0, 1, SEAT_PIC_MIC_OPEN, true, "IDC_STATIC_MIKETYPE2"},
        {1, 1, 1, SEAT_PIC_FORBIDDEN, false, "IDC_STATIC_MIKETYPE5"},
        {0, 1, 1, SEAT_PIC_OFFLINE, false, "IDC_STATIC_MIKETYPE3"},
        {1, 1, 0, SEAT_PIC_FORBIDDEN, false, "IDC_STATIC_MIKETYPE5"},
        {1, 0, 0, SEAT_PIC_MIC_CLOSED, true, "IDC_STATIC_MIKETYPE1"}, // allowed again
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.state);
        Unit(3) = UnitState{};
        Unit(3).online = c.online;
        Unit(3).forbidden = c.forbidden;
        Unit(3).micOpen = c.micOpen;
        EXPECT_TRUE(Shows(3, c.picture, c.enabled));
        EXPECT_EQ(map->Button(3)->accessibleDescription(), ReadUiText("FrmMootset", c.state));
    }
    // A unit that comes online again is clickable again.
    Unit(5).online = 1;
    EXPECT_TRUE(Shows(5, SEAT_PIC_MIC_CLOSED, true));
    // More units than seats: the units without a seat are skipped.
    theApp.SetUnitCounts(10, 1);
    Unit(9).online = 1;
    testsupport::Spin(250);
    EXPECT_EQ(map->Button(9), nullptr);
}

TEST_F(SeatMap, AClickReportsTheCaptionsUnit) {
    // Seat 1 carries the caption 7: it shows unit 1, a click names unit 7.
    QByteArray file = SeatRow(3);
    file.replace("caption=1\r\n", "caption=7\r\n");
    file.replace("caption=3\r\n", "caption=chair\r\n");
    Open(file, 3);
    for (int u = 1; u <= 3; ++u)
        Unit(u).online = 1;
    Unit(7).micOpen = 1;
    Unit(7).online = 1;
    ASSERT_TRUE(Shows(1, SEAT_PIC_MIC_CLOSED, true));
    QTest::mouseClick(map->Button(1), Qt::LeftButton);
    QTest::mouseClick(map->Button(3), Qt::LeftButton); // not a number: unit 0
    using Notice = std::pair<intptr_t, intptr_t>;
    EXPECT_EQ(page.received, (QList<Notice>{{0, 7}, {0, 0}}));
    // Offline seats take no click.
    Unit(2).online = 0;
    ASSERT_TRUE(Shows(2, SEAT_PIC_OFFLINE, false));
    QTest::mouseClick(map->Button(2), Qt::LeftButton);
    EXPECT_EQ(page.received.size(), 2);
    // Every seat is found by its text.
    EXPECT_EQ(AccessibleName(map->Button(1)), "7");
    EXPECT_EQ(AccessibleName(map->Button(3)), "chair");
}

TEST_F(SeatMap, ADamagedSeatFileGivesClickableSeatsAndOneMessage) {
    testsupport::MessageBoxRecorder boxes;
    QByteArray file = SeatRow(3);
    file.replace("right=42\r\n", "right=99999999999\r\n");
    file.replace("[Control2]\r\ncaption=2\r\nleft=52\r\ntop=10\r\n",
                 "[Control2]\r\ncaption=2\r\nleft=52\r\ntop=2147483647\r\n");
    Open(file, 3);
    // One message, naming the file and each damaged value once.
    ASSERT_EQ(boxes.Count(), 1);
    const QString text = boxes.Texts()[0];
    EXPECT_TRUE(text.startsWith(ReadUiText("SeatFile", "MsgDamaged"))) << text.toStdString();
    EXPECT_TRUE(text.contains(pd.File("/System/seat.ini")));
    EXPECT_EQ(text.count(QStringLiteral("[Control1] right=99999999999")), 1);
    EXPECT_EQ(text.count(QStringLiteral("[Control2] top=2147483647")), 1);
    EXPECT_EQ(text.count(QStringLiteral("\n[")), 2);
    EXPECT_EQ(boxes.Boxes()[0].caption, ReadUiText("FrmMootset", "MsgClew"));

    // Seat 1 has its usual size: no button spreads over the map.
    EXPECT_EQ(map->Button(1)->geometry(), QRect(0, 10, 42, 42));
    EXPECT_EQ(map->Seats()->childAt(QPoint(400, 30)), nullptr);
    EXPECT_EQ(map->Seats()->childAt(QPoint(1000, 800)), nullptr);
    // Seat 2 lies at the bottom of the seat area, its label inside the content.
    const QRect second = map->Button(2)->geometry();
    EXPECT_EQ(second, QRect(52, SEAT_AREA_HEIGHT - SEAT_LABEL_HEIGHT - 42, 42, 42));
    for (int n = 1; n <= 3; ++n)
        EXPECT_TRUE(map->Seats()->rect().contains(SeatLabel(map->Seats(), n)->geometry())) << n;

    // Every seat can be clicked, seat 2 once the map is scrolled down to it.
    for (int u = 1; u <= 3; ++u)
        Unit(u).online = 1;
    ASSERT_TRUE(Shows(2, SEAT_PIC_MIC_CLOSED, true));
    QTest::mouseClick(map->Button(1), Qt::LeftButton);
    QTest::mouseClick(map->Button(3), Qt::LeftButton);
    map->m_vScroll.triggerAction(QAbstractSlider::SliderToMaximum);
    const QRect shown = QRect(map->Button(2)->mapTo(map.get(), QPoint(0, 0)), second.size());
    EXPECT_TRUE(map->Seats()->parentWidget()->geometry().contains(shown)) << "seat 2 within the view";
    QTest::mouseClick(map->Button(2), Qt::LeftButton);
    using Notice = std::pair<intptr_t, intptr_t>;
    EXPECT_EQ(page.received, (QList<Notice>{{0, 1}, {0, 3}, {0, 2}}));
    EXPECT_EQ(boxes.Count(), 1);
}

TEST_F(SeatMap, ScrollingMovesTheSeatsAndStopsAtTheEnds) {
    Open(SeatRow(2), 2);
    QScrollBar& v = map->m_vScroll;
    QScrollBar& h = map->m_hScroll;
    EXPECT_EQ(v.minimum(), 0);
    EXPECT_EQ(v.maximum(), 100);
    EXPECT_EQ(v.pageStep(), 5);
    const QPoint start = map->Button(2)->mapTo(map.get(), QPoint(0, 0));
    EXPECT_EQ(start, QPoint(52, 10));

    v.triggerAction(QAbstractSlider::SliderSingleStepAdd);
    v.triggerAction(QAbstractSlider::SliderPageStepAdd);
    h.triggerAction(QAbstractSlider::SliderPageStepAdd);
    EXPECT_EQ(map->Button(2)->mapTo(map.get(), QPoint(0, 0)), start - QPoint(50, 60));
    // Up past the top: the map stops at the top, and stays there.
    v.triggerAction(QAbstractSlider::SliderPageStepSub);
    v.triggerAction(QAbstractSlider::SliderPageStepSub);
    EXPECT_EQ(v.value(), 0);
    v.triggerAction(QAbstractSlider::SliderSingleStepSub);
    EXPECT_EQ(map->Button(2)->mapTo(map.get(), QPoint(0, 0)), start - QPoint(50, 0));
    // Down past the bottom.
    v.triggerAction(QAbstractSlider::SliderToMaximum);
    v.triggerAction(QAbstractSlider::SliderPageStepAdd);
    EXPECT_EQ(v.value(), 100);
    EXPECT_EQ(map->Button(2)->mapTo(map.get(), QPoint(0, 0)), start - QPoint(50, 1000));

    // Saved while scrolled: the positions of the file, not of the screen.
    const QString path = pd.File("/System/saved.ini");
    ASSERT_TRUE(SaveSeatIni(map->Seats(), path));
    EXPECT_EQ(profile::GetString(path, "Control2", "left"), "52");
    EXPECT_EQ(profile::GetString(path, "Control2", "top"), "10");
}

TEST_F(SeatMap, NoFileNoSeats) {
    ASSERT_TRUE(QFile::remove(pd.File("/System/seat.ini")));
    map = std::make_unique<CSeatMapDlg>();
    map->Create(&page);
    ASSERT_TRUE(WaitUntil([&] { return map->m_timers.IsActive(CSeatMapDlg::TIMER_SEAT_STATES); }));
    EXPECT_EQ(g_seatCount, 0);
    EXPECT_TRUE(map->Seats()->findChildren<CSeatButton*>().isEmpty());
    testsupport::Spin(150); // the refresh has nothing to show
}

} // namespace
