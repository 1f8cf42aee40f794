#pragma once
// The live seat map of the discussion page: one picture button per seat of the seat
// file System/seat.ini (core/SeatTable.h), each with a small label under it. 100 ms
// after creation it loads the seats into the seat table and creates their windows;
// from then on, every 100 ms, seat n shows the state of unit n in theApp.m_units:
// offline, forbidden, microphone closed or microphone open (offline and forbidden
// seats cannot be clicked). A click on a seat sends WM_DISCUSS_NOTIFY (0, unit) to the
// parent page, the unit being the number the seat's caption holds.
//
// The seats lie on a content widget inside the map, scrolled by the two bars (range
// 0 .. 100, one unit 10 pixels); seat positions are content coordinates. The page may
// put a background picture under the seats (stretched over the map, white without)
// and write unit numbers or names into the labels (SetSeatText, controls/SeatWindows.h).
#include <QImage>
#include <QPointer>
#include <QScrollBar>
#include <QString>
#include <array>

#include "controls/SeatWindows.h"
#include "controls/SkinnedDialog.h"
#include "core/SeatTable.h"
#include "platform/ui/WindowTimers.h"

class CSeatButton;

class CSeatMapDlg : public CSkinnedDialog {
    Q_OBJECT
public:
    enum { IDD = 154 };
    enum { TIMER_LOAD_SEATS = 1, TIMER_SEAT_STATES = 2 };
    static constexpr int kLoadMs = 100, kStatesMs = 100;
    // The scroll bars: positions 0 .. 100, a line 1 unit, a page 5 units, a unit 10 pixels.
    static constexpr int kScrollMax = kSeatScrollMax, kScrollPage = kSeatScrollPage,
                         kScrollUnit = kSeatScrollUnit;

    explicit CSeatMapDlg(QWidget* parent = nullptr);
    ~CSeatMapDlg() override;

    // Makes the map a child of the page at (0, 0), 810 x 550, shown, and arms the
    // loading of the seats.
    void Create(QWidget* page);

    // The background picture (null: white); the page sets it and repaints the map.
    QImage m_hBackground;

    // The widget that holds the seat windows (the parent for controls/SeatWindows.h).
    QWidget* Seats() { return &m_content; }
    // Seat n's button, or nullptr.
    CSeatButton* Button(int n) const;

    // Timer 1: the seat file into the seat table, the seats' windows created.
    void LoadSeats(const QString& path);
    // Timer 2: every seat with a unit shows its state.
    void UpdateSeatStates();
    // A seat button was clicked (id 0x9000 + n).
    void OnSeatClicked(int id);
    void OnTimer(int id);

    QScrollBar m_hScroll, m_vScroll;
    ui::WindowTimers m_timers;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    void PlaceContent();
    SeatScrollArea ScrollArea();
    // The texts that tell assistive technology a seat's state.
    QString m_strClosed, m_strOpen, m_strOffline, m_strForbidden;
    QImage m_scaled;
    qint64 m_scaledKey = 0;
    QWidget m_viewport;
    QWidget m_content;
    std::array<QPointer<CSeatButton>, MAX_SEATS> m_buttons{};
};
