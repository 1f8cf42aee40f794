#pragma once
// One captured frame as a capture window hands it to its frame callback.
#include <cstdint>

class QWidget;

namespace capture {

enum : uint32_t { kFrameDone = 0x1, kFrameKey = 0x8 };

struct VideoHeader {
    uint8_t* data = nullptr; // the frame in the window's video format
    uint32_t bufferLength = 0;
    uint32_t bytesUsed = 0;    // bytes of the frame (less than a whole picture: a short frame)
    uint32_t timeCaptured = 0; // milliseconds since the preview started
    uint32_t flags = 0;
};

// Called once per previewed frame on the user-interface thread; the data is valid
// during the call only. The result is not used.
using FrameCallback = bool (*)(QWidget* captureWindow, VideoHeader* header);

} // namespace capture
