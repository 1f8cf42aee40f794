/*
 * Turns numbered requests into calls on one capture driver and shows the frames it sends.
 * Connecting opens the driver and, for a format that DibDraw cannot draw, a decoder. Previewing
 * makes the driver call OnFrame, which copies the frame to m_lastFrame, passes it to the callback
 * and asks for a repaint. Decoding waits until paintEvent, so the callback sees frames in the
 * driver's own format. The decoder belongs to one format and is reopened when that changes.
 */
#include "platform/capture/CaptureWindow.h"

#include <QPainter>
#include <QTimer>
#include <cstring>

#include "platform/capture/Capture.h"
#include "platform/capture/CaptureDrivers.h"
#include "platform/codec/Codecs.h"

namespace capture {

// Declared in Capture.h; defined here so that a module that only sends requests to
// capture windows does not link the window itself.
QWidget* CreateCaptureWindow(const QString& title, QWidget* parent, int x, int y, int width, int height) {
    // A parent deletes the window with itself; with a null parent that is left to the caller.
    auto* w = new CaptureWindow(parent);
    w->setWindowTitle(title);
    w->setAccessibleName(title);
    w->setGeometry(x, y, width, height);
    w->show();
    return w;
}

CaptureWindow::CaptureWindow(QWidget* parent) : QWidget(parent) {
    // Qt no longer clears the background, so paintEvent has to fill the whole widget itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAccessibleName(QStringLiteral("Capture Window"));
}

CaptureWindow::~CaptureWindow() {
    // Disconnect only moves the driver to m_retired. The timer that would delete it is tied to
    // this window and will not fire any more, so the list is emptied here.
    Disconnect();
    m_retired.clear();
}

codec::BitmapInfo CaptureWindow::VideoFormat() const {
    return m_driver ? m_driver->Format() : codec::BitmapInfo{};
}

// lParam carries a pointer as an integer for the format and callback requests. The answer depends
// on the request: 1 or 0 for success, a byte count for the format, or a driver index with -1 for
// none.
qlonglong CaptureWindow::capMessage(int message, qlonglong wParam, qlonglong lParam) {
    void* pointer = reinterpret_cast<void*>(quintptr(lParam));
    switch (message) {
    case kCapDriverConnect:
        return Connect(int(wParam)) ? 1 : 0;
    case kCapDriverDisconnect:
        return Disconnect() ? 1 : 0;
    case kCapGetVideoFormat: {
        if (!m_driver)
            return 0;
        const codec::BitmapInfo f = m_driver->Format();
        // Without a buffer the answer is the size to provide. With one, no more than wParam bytes
        // are written: 40 gets the header alone and returns 40.
        if (!pointer || wParam <= 0)
            return qlonglong(sizeof f);
        const size_t n = std::min<size_t>(size_t(wParam), sizeof f);
        std::memcpy(pointer, &f, n);
        return qlonglong(n);
    }
    case kCapSetVideoFormat: {
        if (!m_driver || !pointer || wParam < qlonglong(sizeof(codec::BitmapInfoHeader)))
            return 0;
        // A caller may pass just the header; the colour entry then stays zero.
        codec::BitmapInfo f{};
        std::memcpy(&f, pointer, std::min<size_t>(size_t(wParam), sizeof f));
        if (!m_driver->SetFormat(f))
            return 0;
        ClosePreviewDecoder();
        OpenPreviewDecoder();
        update();
        return 1;
    }
    case kCapPreviewRate:
        if (wParam <= 0)
            return 0;
        // The rate is kept even when no driver is connected and the answer is 0: the next preview
        // starts with it. Values above a minute are cut to 60000.
        m_rateMs = int(std::min<qlonglong>(wParam, 60000));
        if (m_driver)
            m_driver->SetRate(m_rateMs);
        return m_driver ? 1 : 0;
    case kCapPreview:
        return StartPreview(wParam != 0) ? 1 : 0;
    case kCapPreviewScale:
        m_scale = wParam != 0;
        update();
        return m_driver ? 1 : 0;
    case kCapSetCallbackOnFrame:
        // Clearing the callback works without a driver. Setting one needs a driver, because
        // Disconnect drops the callback again.
        if (!pointer) {
            m_callback = nullptr;
            return 1;
        }
        if (!m_driver)
            return 0;
        m_callback = reinterpret_cast<FrameCallback>(pointer);
        return 1;
    case kCapGetDriverIndex:
        return m_driver ? m_driverIndex : -1;
    default:
        return 0;
    }
}

bool CaptureWindow::Connect(int index) {
    // The old driver goes first, so a failed opening leaves the window disconnected rather than on
    // its former driver.
    Disconnect();
    std::unique_ptr<CaptureDriver> driver = OpenCaptureDriver(index);
    if (!driver)
        return false;
    m_driver = std::move(driver);
    m_driverIndex = index;
    OpenPreviewDecoder();
    return true;
}

bool CaptureWindow::Disconnect() {
    if (!m_driver)
        return false;
    m_driver->Stop();
    m_preview = false;
    m_callback = nullptr;
    m_driverIndex = -1;
    ClosePreviewDecoder();
    RetireDriver();
    m_lastFrame.clear();
    update();
    return true;
}

void CaptureWindow::RetireDriver() {
    // The driver may be the caller of this very request (a frame callback that
    // disconnects): it is deleted from the event loop, after its call has returned.
    m_retired.push_back(std::move(m_driver));
    QTimer::singleShot(0, this, [this] { m_retired.clear(); });
}

bool CaptureWindow::StartPreview(bool on) {
    if (!m_driver)
        return false;
    if (!on) {
        m_driver->Stop();
        m_preview = false;
        update();
        return true;
    }
    // A repeated request leaves a running preview alone. If the driver has stopped by itself, the
    // code below starts it again.
    if (m_preview && m_driver->Running())
        return true;
    // Frame times count from here, so they begin again near 0 with each start of the preview.
    m_clock.start();
    m_preview =
        m_driver->Start(m_rateMs, [this](const uint8_t* data, uint32_t size) { OnFrame(data, size); });
    return m_preview;
}

void CaptureWindow::OnFrame(const uint8_t* data, uint32_t size) {
    if (!m_preview)
        return;
    ++m_frames;
    // The newest frame is kept for painting (its buffer is reused from frame to frame).
    m_lastFrame.resize(qsizetype(size));
    std::memcpy(m_lastFrame.data(), data, size);
    // The header is a local variable and its data points into m_lastFrame, which the next frame
    // overwrites. A callback that needs the picture later must copy it. The callback may also
    // disconnect the window, so nothing after it reads the driver or the frame.
    VideoHeader header;
    header.data = reinterpret_cast<uint8_t*>(m_lastFrame.data());
    header.bufferLength = size;
    header.bytesUsed = size;
    header.timeCaptured = uint32_t(m_clock.elapsed());
    header.flags = kFrameDone | kFrameKey;
    if (m_callback)
        m_callback(this, &header);
    update();
}

// Asks the decoder for the size of its output format, then for the format itself, and then begins
// decoding. If any step fails, the decoder is closed and the window stays black, while the driver
// stays connected and the callback still gets frames.
void CaptureWindow::OpenPreviewDecoder() {
    if (!m_driver)
        return;
    const codec::BitmapInfo f = m_driver->Format();
    if (codec::DibDraw::CanDraw(f.bmiHeader))
        return;
    // An uncompressed format has no codec code of its own in biCompression, so it goes to the
    // handler for uncompressed video.
    m_decoder = codec::OpenCodec(codec::kTypeVideo,
                                 f.bmiHeader.biCompression == codec::kBiRgb ? codec::kHandlerUncompressed
                                                                            : f.bmiHeader.biCompression,
                                 codec::Mode::Decompress);
    if (!m_decoder)
        return;
    const int size = m_decoder->DecompressGetFormat(&f.bmiHeader, nullptr);
    if (size >= int(sizeof(codec::BitmapInfoHeader))) {
        m_decoderFormat.assign(std::max<size_t>(size_t(size), sizeof(codec::BitmapInfo)), 0);
        if (m_decoder->DecompressGetFormat(&f.bmiHeader, m_decoderFormat.data()) == codec::kOk) {
            codec::BitmapInfoHeader out;
            std::memcpy(&out, m_decoderFormat.data(), sizeof out);
            if (m_decoder->DecompressBegin(&f.bmiHeader, &out) == codec::kOk) {
                m_decoded.assign(codec::ImageSizeOf(out), 0);
                return;
            }
        }
    }
    ClosePreviewDecoder();
}

void CaptureWindow::ClosePreviewDecoder() {
    if (m_decoder) {
        m_decoder->DecompressEnd();
        codec::CloseCodec(m_decoder);
    }
    // The null pointer and the empty buffers tell paintEvent that there is nothing to decode with.
    m_decoder = nullptr;
    m_decoderFormat.clear();
    m_decoded.clear();
}

void CaptureWindow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::black);
    if (!m_driver || !m_preview || m_lastFrame.isEmpty())
        return;
    codec::BitmapInfoHeader format = m_driver->Format().bmiHeader;
    const void* bits = m_lastFrame.constData();
    if (!codec::DibDraw::CanDraw(format)) {
        if (!m_decoder || m_decoded.empty())
            return;
        codec::BitmapInfoHeader in = format;
        // Compressed frames vary in length, so the decoder is given the size of this one instead
        // of the one in the format.
        in.biSizeImage = uint32_t(m_lastFrame.size());
        // From here on format describes the decoded picture, matching the change of bits below.
        std::memcpy(&format, m_decoderFormat.data(), sizeof format);
        if (m_decoder->Decompress(&in, bits, &format, m_decoded.data()) != codec::kOk)
            return;
        bits = m_decoded.data();
    } else if (uint32_t(m_lastFrame.size()) < codec::ImageSizeOf(format)) {
        // Drawing would read past the end of the frame. This happens after a change of format,
        // until a new frame comes: a kept 320 x 240 x 24 frame has 230400 bytes, but 640 x 480 x
        // 24 needs 921600.
        return;
    }
    // A negative height marks a top-down picture; the number of rows is its absolute value.
    const int rows = format.biHeight < 0 ? -format.biHeight : format.biHeight;
    if (m_scale)
        m_draw.Draw(painter, 0, 0, width(), height(), &format, bits, 0, 0, format.biWidth, rows);
    else
        m_draw.Draw(painter, 0, 0, -1, -1, &format, bits, 0, 0, format.biWidth, rows);
}

} // namespace capture
