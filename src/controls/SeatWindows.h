#pragma once
// The windows of the seats of the seat table (core/SeatTable.h) in one view: the live
// seat map and the seat layout editor's canvas each pass the widget that holds their
// seats ("parent" below: the content of their scrolled area, so that seat positions
// are content coordinates whatever the scroll bars show). Seat n's windows are the
// button (CSeatButton, object name "IDC_<0x9000 + n>") and the label (CLabelStatic,
// "IDC_<0x9100 + n>"), children of the parent, which owns and destroys them.
//
//     LoadSeatIni(content, theApp.AppPath("/System/seat.ini"));   // the table and its windows
//     CreateSeatWindow(content, 0, 0, 42, 42, 0);                  // a new seat (the grid builder)
//     SaveSeatIni(content, path, &error);                          // positions read back, then written
#include <QImage>
#include <QRect>
#include <QString>
#include <QStringList>
#include <functional>

class CLabelStatic;
class CSeatButton;
class QWidget;

// Creates the windows of one seat: index 0 appends a new seat to the table
// (AppendSeat with the rectangle), any other index creates the windows of that seat
// from its item (windows it had in this parent are replaced). Each seat gets its own
// font (Arial, 14 pixels, normal weight); the button shows the closed-microphone
// picture; button and label carry the caption. Returns the seat number, or 0 when the
// table is full or the index is outside 1 .. 255.
int CreateSeatWindow(QWidget* parent, int left, int top, int right, int bottom, int index);

// Seat n's windows in the parent, or nullptr.
CSeatButton* SeatButton(QWidget* parent, int n);
CLabelStatic* SeatLabel(QWidget* parent, int n);
// The seat's text: the label shows it and the button takes it as its accessible name.
void SetSeatText(QWidget* parent, int n, const QString& text);

// Destroys the windows of seat n in the parent (the item stays as it is).
void DestroySeatWindows(QWidget* parent, int n);
// Every one of the 255 items destroyed with its windows in the parent and replaced by
// an empty item; g_seatCount keeps its value (the editor's clear command).
void ClearSeats(QWidget* parent);

// Destroys the windows of the seats in use, loads the seat file into the table
// (LoadSeatIni of core, which names the damaged values in *damaged) and creates the
// windows of every seat in the parent. Returns the number of seats.
int LoadSeatIni(QWidget* parent, const QString& path, QStringList* damaged = nullptr);
// The message that tells the operator of the damaged values of a seat file, or an
// empty text when there are none: the text of the language file, the file and each
// value on a line of its own (the first kMaxDamagedShown, then how many more).
constexpr int kMaxDamagedShown = 10;
QString DamagedSeatFileText(const QString& path, const QStringList& damaged);
// Reads the position of every seat button back into its item (seats without a button
// in the parent keep the rectangle of their item; label rectangles stay as they are),
// then writes the file (SaveSeatIni of core). False, with the reason, when the file
// could not be written; the old file is then kept and the caller tells the operator.
bool SaveSeatIni(QWidget* parent, const QString& path, QString* error = nullptr);

// The window's rectangle in the client coordinates of the parent (any ancestor).
QRect GetRectInParent(const QWidget* window, const QWidget* parent);

// The background picture of the seat views: the file of that plain name (the settings
// row's ico) under System/photo of the program directory, when it is a BMP file (it
// begins with "BM") of at most kMaxSeatBackgroundSide pixels each way. Anything else
// (no name, a name that is not a plain file name, a missing, unreadable, oversized or
// other picture) gives a null image: the views stay white.
constexpr int kMaxSeatBackgroundSide = 8192;
QImage ReadSeatBackground(const QString& pictureName);

// The scrolled area that holds a view's seats: a viewport left of the vertical bar and
// above the horizontal one, and inside it the content widget (the seats' parent), which
// the bars move. Each bar runs 0..kSeatScrollMax in steps of one (a page is
// kSeatScrollPage), a position being kSeatScrollUnit pixels; a step past an end stops
// at the end and the seats follow the position.
constexpr int kSeatScrollMax = 100, kSeatScrollPage = 5, kSeatScrollUnit = 10;
class QScrollBar;
class QWheelEvent;
struct SeatScrollArea {
    QScrollBar& hScroll;
    QScrollBar& vScroll;
    QWidget& viewport;
    QWidget& content;

    // Ranges and steps of the bars; onMove runs at every change of position (the view
    // places its content there).
    void SetUp(QObject* owner, const std::function<void()>& onMove) const;
    // After the owner's size changed: the bars along its edges, the viewport beside them.
    void LayOut(const QWidget* owner) const;
    // The content moved by the bars' positions: as large as the viewport plus the
    // bars' usual range, and over every seat and label it holds (the bars' range grows
    // when the seats reach further, up to the far end of the seat area). With keepView
    // the part in view stays in view (a seat put down does not move the view).
    void PlaceContent(bool keepView = false) const;
    // The wheel scrolls down and up, with Shift across.
    void Wheel(QWheelEvent* event) const;
};
