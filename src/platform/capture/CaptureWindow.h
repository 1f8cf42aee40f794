#pragma once
// The capture window: a widget that connects to one capture driver, keeps its video
// format, previews its frames (drawn at their own size from the top-left corner, or
// scaled to the window) and hands every previewed frame to a frame callback.
// Other modules drive it through the requests of Capture.h; the module that owns the
// window may also read its state directly.
#include <QByteArray>
#include <QElapsedTimer>
#include <QWidget>
#include <memory>
#include <vector>

#include "platform/capture/CaptureDriver.h"
#include "platform/capture/VideoHeader.h"
#include "platform/codec/DibDraw.h"

namespace codec {
class Codec;
}

namespace capture {

class CaptureWindow : public QWidget {
    Q_OBJECT
public:
    explicit CaptureWindow(QWidget* parent = nullptr);
    ~CaptureWindow() override;

    // The message entry of Capture.h (CaptureMessage numbers).
    Q_INVOKABLE qlonglong capMessage(int message, qlonglong wParam, qlonglong lParam);

    bool Connected() const { return m_driver != nullptr; }
    int DriverIndex() const { return m_driverIndex; }
    bool Previewing() const { return m_preview; }
    int PreviewRateMs() const { return m_rateMs; }
    bool HasFrameCallback() const { return m_callback != nullptr; }
    codec::BitmapInfo VideoFormat() const;
    // Frames previewed since the window was created, and the newest one.
    int FramesDelivered() const { return m_frames; }
    const QByteArray& LastFrame() const { return m_lastFrame; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool Connect(int index);
    bool Disconnect();
    bool StartPreview(bool on);
    void OnFrame(const uint8_t* data, uint32_t size);
    void RetireDriver();
    void OpenPreviewDecoder();
    void ClosePreviewDecoder();

    std::unique_ptr<CaptureDriver> m_driver;
    std::vector<std::unique_ptr<CaptureDriver>> m_retired; // deleted once their frame call has returned
    int m_driverIndex = -1;
    int m_rateMs = 66;
    bool m_preview = false;
    bool m_scale = false;
    FrameCallback m_callback = nullptr;
    int m_frames = 0;
    QByteArray m_lastFrame;
    QElapsedTimer m_clock;
    codec::DibDraw m_draw;
    // For a compressed video format: the decoder that turns frames into pictures.
    codec::Codec* m_decoder = nullptr;
    std::vector<uint8_t> m_decoderFormat;
    std::vector<uint8_t> m_decoded;
};

} // namespace capture
