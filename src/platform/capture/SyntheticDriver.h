#pragma once
// The test-pattern driver for machines without a camera: smooth colour gradients with
// a bright square that moves 4 pixels a frame, in any 24- or 32-bit uncompressed
// format (320 x 240 x 24 at first), one frame per rate period.
#include <QTimer>
#include <vector>

#include "platform/capture/CaptureDriver.h"

namespace capture {

class SyntheticDriver : public CaptureDriver {
public:
    SyntheticDriver();
    ~SyntheticDriver() override;

    QString Name() const override;
    codec::BitmapInfo Format() const override;
    bool SetFormat(const codec::BitmapInfo& format) override;
    bool Start(int rateMs, FrameSink sink) override;
    void SetRate(int rateMs) override;
    void Stop() override;
    bool Running() const override;

    // Frame n of the pattern in the given format (ImageSizeOf(format) bytes).
    static void Pattern(int frame, const codec::BitmapInfoHeader& format, uint8_t* bits);
    static bool Accepts(const codec::BitmapInfoHeader& format);

private:
    void NextFrame();

    codec::BitmapInfo m_format{};
    QTimer m_timer;
    FrameSink m_sink;
    std::vector<uint8_t> m_frame;
    int m_frameNumber = 0;
};

} // namespace capture
