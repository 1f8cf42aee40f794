#pragma once
// The seat table: the seats of the room layout, one per delegate unit, for the whole
// run of the program. The seat layout editor builds, loads and saves it; the live seat
// map of the discussion page loads the same file into it (the two are never open
// together). The table is plain data: the windows of a seat belong to the view that
// shows it (controls/SeatWindows.h creates them from the items and reads their
// positions back before a save).
//
// The seat file System/seat.ini, in the profile format (names matched ignoring case,
// CRLF or LF lines read; written with CRLF):
//
//     [appInfo]
//     count=N
//     [Control1]                       one section per seat, n = 1 .. N
//     caption=1                        the seat's text: the unit number of the seat map
//     left=0  top=0  right=42  bottom=42          the button rectangle
//     left1=0 top1=42 right1=42 bottom1=57        the label rectangle (written only:
//                                                  readers derive it from the button)
//
// Rectangles are (left, top, right, bottom) with right and bottom outside, in the
// content coordinates of the view (not moved by its scroll bars).
#include <QRect>
#include <QString>
#include <QStringList>
#include <array>

// 255 slots, seats 1 .. 255 in elements 0 .. 254.
constexpr int MAX_SEATS = 255;
// Control ids: seat button n = 0x9000 + n, its label 0x9100 + n. The click handlers
// take the buttons up to 0x90FA (seats up to 250, the largest unit count).
constexpr int SEAT_BUTTON_ID = 0x9000;
constexpr int SEAT_LABEL_ID = 0x9100;
constexpr int SEAT_LAST_CLICK_ID = 0x90FA;
// A seat button is 42 x 42 pixels, its label 42 x 15 directly below it.
constexpr int SEAT_BUTTON_SIZE = 42;
constexpr int SEAT_LABEL_HEIGHT = 15;
// The grid fields of the seat layout editor: columns 1 .. 100, the gap between the seats
// of a row 0 .. 100 pixels, the gap between rows 0 .. 10000 pixels.
constexpr int SEAT_GRID_MIN_COLUMNS = 1, SEAT_GRID_MAX_COLUMNS = 100;
constexpr int SEAT_GRID_MAX_GAP_X = 100, SEAT_GRID_MAX_GAP_Y = 10000;
// The seat area, in content coordinates from (0, 0): every grid those fields give for up
// to 255 seats lies inside it with its labels (the widest row is 100 seats 100 pixels
// apart, the tallest column 255 seats 10000 pixels apart), and the editor moves seats
// only inside it, so everything the editor writes reads back as it stands. The seat
// views grow their scrolled content over the seats they hold, however far that is. A
// seat read from the file lies inside the area with its label, and its button is at
// least SEAT_MIN_SIZE each way.
constexpr int SEAT_AREA_WIDTH =
    (SEAT_GRID_MAX_COLUMNS - 1) * (SEAT_GRID_MAX_GAP_X + SEAT_BUTTON_SIZE) + SEAT_BUTTON_SIZE;
constexpr int SEAT_AREA_HEIGHT =
    (MAX_SEATS - 1) * (SEAT_GRID_MAX_GAP_Y + SEAT_BUTTON_SIZE) + SEAT_BUTTON_SIZE + SEAT_LABEL_HEIGHT;
constexpr int SEAT_MIN_SIZE = 16;

struct SeatItem {
    QString caption;
    int left = 0, top = 0, right = 50, bottom = 50;     // the button
    int left1 = 0, top1 = 0, right1 = 50, bottom1 = 30; // the label

    QRect ButtonRect() const { return QRect(left, top, right - left, bottom - top); }
    QRect LabelRect() const { return QRect(left1, top1, right1 - left1, bottom1 - top1); }
    void SetButtonRect(const QRect& r) {
        left = r.x();
        top = r.y();
        right = r.x() + r.width();
        bottom = r.y() + r.height();
    }
    bool operator==(const SeatItem&) const = default;
};

// The seat table (seat n in g_seatItems[n - 1]; every slot always holds an item).
extern std::array<SeatItem, MAX_SEATS> g_seatItems;
// Seats in use: 1 .. g_seatCount. Items above it may be empty or stale.
extern int g_seatCount;
// The seat file last loaded or saved; empty at start.
extern QString g_seatIniPath;

// Back to the start: 255 empty items, no seats, no path.
void InitSeatTable();

// Seat n's item; n outside 1 .. 255 is a programming error (asserted), clamped.
SeatItem& SeatAt(int n);
// Items first .. last (clamped to 1 .. 255) become empty items; g_seatCount stays.
void EmptySeatItems(int first = 1, int last = MAX_SEATS);

// Reads the seat file into the table: g_seatIniPath := path; the items of the seats in
// use are emptied; g_seatCount := count of appInfo (held to 0 .. 255); seat n from
// section Control<n> (a missing caption is empty; at most 255 characters). Each button
// lies inside the seat area with room for its label below and is at least SEAT_MIN_SIZE
// each way: a side whose edges cannot be taken as they stand keeps the edge that can be
// read, is 42 pixels long and is moved inside the area. The label rectangle is derived
// from the button: (left, top + 42, right, bottom + 15), its top no lower than the
// button's bottom. A missing file gives no seats. Returns g_seatCount.
//
// A value that is missing, is no whole number (letters, a number past the integer
// range), lies outside the seat area or leaves its button too small or turned round is
// damaged: each is named once in *damaged ("[Control1] right=99999999999"), in the
// order of the file.
int LoadSeatIni(const QString& path, QStringList* damaged = nullptr);

// Writes the table to the seat file: g_seatIniPath := path; count and the sections of
// seats 1 .. g_seatCount with all nine keys. The file is written as a whole to a
// temporary file and renamed into place, so nothing of the old content survives and a
// failed write keeps the old file (false, with the reason in *error).
bool SaveSeatIni(const QString& path, QString* error = nullptr);

// Appends a seat (the editor's grid builder): n = g_seatCount + 1; the number n is
// appended to the item's caption (a cleared item's caption is empty, so it becomes
// "n"); button (left, top, right, bottom), label (left, bottom, right, bottom + 15).
// Returns n, or 0 when all 255 slots are in use (nothing changes).
int AppendSeat(int left, int top, int right, int bottom);

// The unit number that seat n's caption names (read as _wtoi does: 0 for a caption
// that is not a number).
int SeatUnit(int n);
// The seat of a button id that the click handlers take (0x9001 .. 0x90FA), else 0.
int SeatFromButtonId(int id);
