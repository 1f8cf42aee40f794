/*
 * Turns typed calls into one generic message, a number with two integer parameters, that is
 * invoked by name on the target widget. Every wrapper goes through SendCaptureMessage, which
 * checks the handle first, and nothing is kept between calls. A reply of 0 therefore reads as
 * failure in the bool wrappers, whether the window refused or was never reached.
 */
#include "platform/capture/Capture.h"

#include <QApplication>
#include <QWidget>

namespace capture {

bool IsCaptureWindow(QWidget* window) {
    // The list search compares addresses only, so a pointer to a deleted widget is rejected before
    // inherits() would dereference it.
    return window && QApplication::allWidgets().contains(window) &&
           window->inherits("capture::CaptureWindow");
}

qlonglong SendCaptureMessage(QWidget* window, int message, qlonglong wParam, qlonglong lParam) {
    if (!IsCaptureWindow(window))
        return 0;
    qlonglong result = 0;
    // A direct connection runs capMessage before this returns, which the return value needs; the
    // invocation fails if no invokable method matches these argument types.
    if (!QMetaObject::invokeMethod(window, "capMessage", Qt::DirectConnection,
                                   Q_RETURN_ARG(qlonglong, result), Q_ARG(int, message),
                                   Q_ARG(qlonglong, wParam), Q_ARG(qlonglong, lParam)))
        return 0;
    return result;
}

bool DriverConnect(QWidget* window, int index) {
    return SendCaptureMessage(window, kCapDriverConnect, index, 0) != 0;
}

bool DriverDisconnect(QWidget* window) {
    return SendCaptureMessage(window, kCapDriverDisconnect, 0, 0) != 0;
}

int GetVideoFormatSize(QWidget* window) {
    return int(SendCaptureMessage(window, kCapGetVideoFormat, 0, 0));
}

int GetVideoFormat(QWidget* window, void* format, int size) {
    // A null record would turn the request into a size query, and its answer would pass for bytes
    // copied.
    if (!format || size <= 0)
        return 0;
    return int(
        SendCaptureMessage(window, kCapGetVideoFormat, size, qlonglong(reinterpret_cast<quintptr>(format))));
}

bool SetVideoFormat(QWidget* window, const void* format, int size) {
    if (!format)
        return false;
    return SendCaptureMessage(window, kCapSetVideoFormat, size,
                              qlonglong(reinterpret_cast<quintptr>(format))) != 0;
}

bool PreviewRate(QWidget* window, int milliseconds) {
    return SendCaptureMessage(window, kCapPreviewRate, milliseconds, 0) != 0;
}

bool Preview(QWidget* window, bool on) {
    return SendCaptureMessage(window, kCapPreview, on ? 1 : 0, 0) != 0;
}

bool PreviewScale(QWidget* window, bool on) {
    return SendCaptureMessage(window, kCapPreviewScale, on ? 1 : 0, 0) != 0;
}

bool SetCallbackOnFrame(QWidget* window, FrameCallback callback) {
    // A null callback is sent as 0, the value that removes the current one.
    return SendCaptureMessage(window, kCapSetCallbackOnFrame, 0,
                              qlonglong(reinterpret_cast<quintptr>(callback))) != 0;
}

} // namespace capture
