#pragma once
// A V4L2 video capture device (/dev/videoN) streaming through memory-mapped buffers.
// Frames are taken from the device when its descriptor becomes readable, on the
// user-interface thread; at most one per rate period reaches the sink, the newest.
//
// Formats: 24-bit uncompressed (converted from the device's BGR24, RGB24, YUYV or
// MJPEG), "MJPG" (the device's own JPEG frames) and "YUY2" (the device's YUYV).
#include <QElapsedTimer>
#include <QSocketNotifier>
#include <memory>
#include <vector>

#include "platform/capture/CaptureDriver.h"

namespace capture {

class V4l2Driver : public CaptureDriver {
public:
    ~V4l2Driver() override;

    // Opens a capture device; null when it is not one that streams video.
    static std::unique_ptr<V4l2Driver> Open(const QString& path);
    // Whether the device at path captures video and can stream; its card name in *name.
    static bool IsCaptureDevice(const QString& path, QString* name = nullptr);

    QString Name() const override { return m_name; }
    codec::BitmapInfo Format() const override { return m_format; }
    bool SetFormat(const codec::BitmapInfo& format) override;
    bool Start(int rateMs, FrameSink sink) override;
    void SetRate(int rateMs) override { m_rateMs = rateMs; }
    void Stop() override;
    bool Running() const override { return m_streaming; }

    // Converts packed YUYV rows (stride bytes each) into 24-bit bottom-up rows.
    static void YuyvToBgrBottomUp(const uint8_t* src, uint32_t srcStride, int width, int height,
                                  uint8_t* dst);

private:
    V4l2Driver() = default;
    bool TryDeviceFormat(uint32_t pixelFormat, int width, int height);
    void OnReadable();
    bool Convert(const uint8_t* data, uint32_t size);
    void Release();

    struct Buffer {
        void* start = nullptr;
        size_t length = 0;
    };

    int m_fd = -1;
    QString m_name;
    std::vector<uint32_t> m_deviceFormats;
    uint32_t m_pixelFormat = 0; // the device's
    uint32_t m_bytesPerLine = 0;
    codec::BitmapInfo m_format{};
    std::vector<Buffer> m_buffers;
    std::unique_ptr<QSocketNotifier> m_notifier;
    FrameSink m_sink;
    std::vector<uint8_t> m_out;
    void* m_jpeg = nullptr; // tjhandle for decoding the device's JPEG frames
    QElapsedTimer m_sinceLast;
    int m_rateMs = 66;
    bool m_streaming = false;
};

} // namespace capture
