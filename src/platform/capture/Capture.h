#pragma once
// Requests to a capture window, the way the video library and the camera pages drive
// the window a host gave them. A capture window may belong to another module (the
// video library links a copy of this layer of its own), so every request is a
// message: it reaches the window by name through the meta-object system and runs the
// window's own code. Each request checks that the handle is a live capture window and
// fails (false, 0) otherwise, like a message to a window that is gone.
//
// Order of use: DriverConnect, SetVideoFormat, PreviewRate, Preview(true),
// SetCallbackOnFrame; to end: SetCallbackOnFrame(nullptr), DriverDisconnect (which
// also stops the preview). Without a device DriverConnect fails and nothing else
// happens. Frames reach the callback on the user-interface thread.
#include <QString>

#include "platform/capture/VideoHeader.h"

class QWidget;

namespace capture {

enum CaptureMessage : int {
    kCapDriverConnect = 1,  // wParam: driver index
    kCapDriverDisconnect,   //
    kCapGetVideoFormat,     // wParam: size, lParam: record (null: the size only)
    kCapSetVideoFormat,     // wParam: size (at least 40), lParam: record
    kCapPreviewRate,        // wParam: milliseconds
    kCapPreview,            // wParam: on
    kCapPreviewScale,       // wParam: on
    kCapSetCallbackOnFrame, // lParam: FrameCallback, 0 removes it
    kCapGetDriverIndex,     // the connected driver, -1 for none
};

// Creates a capture window (a child of parent when given, visible), not connected.
QWidget* CreateCaptureWindow(const QString& title, QWidget* parent, int x, int y, int width, int height);

// Whether the handle is a capture window that still exists.
bool IsCaptureWindow(QWidget* window);
// Sends one request; 0 when window is not a capture window.
qlonglong SendCaptureMessage(QWidget* window, int message, qlonglong wParam, qlonglong lParam);

bool DriverConnect(QWidget* window, int index);
bool DriverDisconnect(QWidget* window);
// The size of the video format record (44), 0 when no driver is connected.
int GetVideoFormatSize(QWidget* window);
// Copies up to size bytes of the format record; returns the bytes copied.
int GetVideoFormat(QWidget* window, void* format, int size);
bool SetVideoFormat(QWidget* window, const void* format, int size);
bool PreviewRate(QWidget* window, int milliseconds);
bool Preview(QWidget* window, bool on);
bool PreviewScale(QWidget* window, bool on);
bool SetCallbackOnFrame(QWidget* window, FrameCallback callback);

} // namespace capture
