#pragma once
// The window messages that pages of different modules send each other, as one typed
// event: the camera pad and the seat map tell the discussion page (WM_DISCUSS_NOTIFY),
// the discussion page tells the camera pad (WM_CAMERA_PAD_CMD), the seat toolbar tells
// the seat canvas (WM_SEAT_LAYOUT_CMD). The receiver handles CPageMessage in its
// event(); the sender reaches it through a guarded pointer (theApp.m_hDiscussionPage,
// its parent, its own member), never through a widget of a module above its own.
//
//     // sender (the camera pad's close box):
//     SendPageMessage(theApp.m_hDiscussionPage, WM_DISCUSS_NOTIFY, 2, 2);
//     // receiver:
//     bool CDiscussDlg::event(QEvent* e) {
//         if (auto* m = CPageMessage::From(e); m && m->message == WM_DISCUSS_NOTIFY)
//             return OnDiscussNotify(m->wParam, m->lParam), true;
//         return CSkinnedDialog::event(e);
//     }
#include <QEvent>
#include <cstdint>

class QObject;

constexpr int WM_USER = 0x0400;
constexpr int WM_SEAT_LAYOUT_CMD = WM_USER + 120; // seat toolbar -> seat canvas, wParam the command
constexpr int WM_DISCUSS_NOTIFY = WM_USER + 131;  // -> discussion page
constexpr int WM_CAMERA_PAD_CMD = WM_USER + 132;  // discussion page -> camera pad, lParam the action

class CPageMessage : public QEvent {
public:
    CPageMessage(int message, intptr_t wParam, intptr_t lParam);

    // The event type of every page message (registered once per process).
    static QEvent::Type Type();
    // The page message an event is, or nullptr.
    static const CPageMessage* From(const QEvent* event);

    const int message;
    const intptr_t wParam;
    const intptr_t lParam;
};

// Delivers the message at once and returns when the receiver has handled it (the
// original's SendMessage). A receiver that is gone (nullptr) gets nothing: false.
bool SendPageMessage(QObject* receiver, int message, intptr_t wParam, intptr_t lParam);
