#pragma once
// The canvas half of the seat layout editor: the seats of the seat table
// (core/SeatTable.h) over an optional background picture. The seats lie on a content
// widget scrolled by the two bars (positions 0 .. 100, one unit 10 pixels), so seat
// positions are content coordinates whatever the bars show. The toolbar below it
// (SeatToolDlg.h) drives it with WM_SEAT_LAYOUT_CMD (core/PageMessage.h), wParam one
// of the SEATCMD_ commands, lParam 0; other values do nothing:
//
//     SendPageMessage(frame->m_hSeatCanvas, WM_SEAT_LAYOUT_CMD, CSeatCanvasDlg::SEATCMD_BUILD, 0);
//
// The seat file is System/seat.ini of the program directory. A grid takes the toolbar's
// columns and gaps (found through the settings dialog, the canvas's parent) and
// m_nSeatTarget seats; without a toolbar it keeps the canvas's own m_str members.
//
// Picking and moving: a click on a seat picks it (also outside move mode); while move
// mode is on the picked seat follows the mouse, its top-left corner at the pointer,
// until the next click on a seat drops it; a right click drops it anywhere. Positions
// reach the file only through SEATCMD_SAVE, which reads each button's place back; a
// failed save is reported and keeps the old file. Load, build, clear and reset destroy
// the seat windows and so drop a carried seat.
#include <QImage>
#include <QScrollBar>
#include <QString>
#include <QWidget>
#include <cstdint>

#include "controls/SeatWindows.h"
#include "controls/SkinnedDialog.h"

class CSeatToolDlg;

class CSeatCanvasDlg : public CSkinnedDialog {
    Q_OBJECT
public:
    enum : int { IDD = 150 };
    // The commands of WM_SEAT_LAYOUT_CMD.
    enum : int {
        SEATCMD_LOAD = 0,             // the seat file into the table, the seats' windows here
        SEATCMD_BUILD = 1,            // BuildGrid
        SEATCMD_CLEAR = 2,            // all 255 items emptied, windows destroyed; the count stays
        SEATCMD_RESET = 3,            // clear, build, save
        SEATCMD_SAVE = 4,             // positions read back, the seat file written
        SEATCMD_SET_BACKGROUND = 5,   // the toolbar's picture; repaint
        SEATCMD_CLEAR_BACKGROUND = 6, // no picture (white); repaint
        SEATCMD_MOVE_ON = 7,
        SEATCMD_MOVE_OFF = 8,
    };
    // The scroll bars: positions 0 .. 100, a line 1 unit, a page 5 units, a unit 10 pixels.
    static constexpr int kScrollMax = kSeatScrollMax, kScrollPage = kSeatScrollPage,
                         kScrollUnit = kSeatScrollUnit;

    explicit CSeatCanvasDlg(QWidget* parent = nullptr);
    ~CSeatCanvasDlg() override;

    // Makes the canvas a child window of the settings dialog and initialises it.
    void Create(QWidget* frame);

    // WM_SEAT_LAYOUT_CMD.
    void OnSeatCommand(intptr_t command);
    // Seats 1 .. m_nSeatTarget in rows of m_strColumns, seat n at column (n - 1) mod C,
    // row (n - 1) div C, button (c * (GX + 42), r * (GY + 42)), 42 x 42, its label 42 x 15
    // below it, caption n. C, GX and GY are held to the ranges of the toolbar's fields
    // (SEAT_GRID_* of core/SeatTable.h), so the grid lies inside the seat area.
    void BuildGrid();
    // A seat button was clicked (id 0x9000 + n).
    void OnSeatClicked(int id);
    // The mouse at a point of the canvas's client area; true when it moved the carried
    // seat there.
    bool OnMouseMove(const QPoint& client);
    void OnRButtonDown();

    // The widget that holds the seat windows (the parent for controls/SeatWindows.h).
    QWidget* Seats() { return &m_content; }
    // The seat file's full path.
    static QString SeatFile();

    int m_bCarrying = 0;
    int m_bMoveMode = 0;
    int m_nCarriedId = 0;
    int m_nSeatTarget = 0;
    QString m_strColumns = QStringLiteral("12"), m_strGapX = QStringLiteral("10"),
            m_strGapY = QStringLiteral("30");
    QImage m_hBackground;

    QScrollBar m_hScroll, m_vScroll;

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    // The toolbar beside the canvas in the settings dialog, or nullptr.
    CSeatToolDlg* Tool() const;
    // Clicks and mouse moves of the seats' windows reach the canvas.
    void HookSeats();
    void ClearAll();
    void Save();
    void PlaceContent();
    SeatScrollArea ScrollArea();

    QString m_strMsgSaveErr, m_strMsgCaption;
    QImage m_scaled;
    qint64 m_scaledKey = 0;
    QWidget m_viewport;
    QWidget m_content;
};
