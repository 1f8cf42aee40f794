#pragma once
// A capture driver of the capture window: one opened device that streams frames in
// the format it was given. Frames reach the sink on the user-interface thread.
#include <QString>
#include <cstdint>
#include <functional>

#include "platform/codec/BitmapInfo.h"

namespace capture {

using FrameSink = std::function<void(const uint8_t* data, uint32_t size)>;

class CaptureDriver {
public:
    virtual ~CaptureDriver() = default;

    virtual QString Name() const = 0;
    // The format frames come in (a 40-byte header and one zero colour entry).
    virtual codec::BitmapInfo Format() const = 0;
    // Takes a new format when the device can deliver it; false leaves the old one.
    virtual bool SetFormat(const codec::BitmapInfo& format) = 0;
    // Starts the frames: at most one every rateMs milliseconds reaches the sink.
    virtual bool Start(int rateMs, FrameSink sink) = 0;
    virtual void SetRate(int rateMs) = 0;
    virtual void Stop() = 0;
    virtual bool Running() const = 0;
};

} // namespace capture
