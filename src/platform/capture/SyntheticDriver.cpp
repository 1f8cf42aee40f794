/*
 * Paints a moving test picture on a timer and passes it to the sink. Start arms the timer, and on
 * each tick NextFrame fits m_frame to the present format, has Pattern fill it and calls the sink.
 * A new format therefore takes effect on the next tick without a restart. The picture depends only
 * on the frame number and the format, and the number runs on across Stop and Start.
 */
#include "platform/capture/SyntheticDriver.h"

#include <algorithm>
#include <cstdlib>

namespace capture {

SyntheticDriver::SyntheticDriver() {
    m_format.bmiHeader = codec::Rgb24Header(320, 240);
    m_timer.setTimerType(Qt::PreciseTimer);
    QObject::connect(&m_timer, &QTimer::timeout, [this] { NextFrame(); });
}

SyntheticDriver::~SyntheticDriver() = default;

QString SyntheticDriver::Name() const {
    return QStringLiteral("Test pattern");
}

codec::BitmapInfo SyntheticDriver::Format() const {
    return m_format;
}

bool SyntheticDriver::Accepts(const codec::BitmapInfoHeader& f) {
    return f.biCompression == codec::kBiRgb && (f.biBitCount == 24 || f.biBitCount == 32) && f.biWidth > 0 &&
           f.biWidth <= 8192 && f.biHeight != 0 && std::abs(f.biHeight) <= 8192;
}

bool SyntheticDriver::SetFormat(const codec::BitmapInfo& format) {
    if (!Accepts(format.bmiHeader))
        return false;
    m_format = codec::BitmapInfo{};
    m_format.bmiHeader = format.bmiHeader;
    m_format.bmiHeader.biSize = sizeof(codec::BitmapInfoHeader);
    m_format.bmiHeader.biPlanes = 1;
    // Cleared first, so that the size is worked out from the dimensions and not from the caller's
    // value.
    m_format.bmiHeader.biSizeImage = 0;
    m_format.bmiHeader.biSizeImage = codec::ImageSizeOf(m_format.bmiHeader);
    return true;
}

bool SyntheticDriver::Start(int rateMs, FrameSink sink) {
    m_sink = std::move(sink);
    // A QTimer with interval 0 fires on every pass of the event loop; 1 ms is the least allowed
    // here.
    m_timer.start(std::max(1, rateMs));
    return true;
}

void SyntheticDriver::SetRate(int rateMs) {
    if (m_timer.isActive())
        m_timer.start(std::max(1, rateMs));
}

void SyntheticDriver::Stop() {
    m_timer.stop();
    m_sink = nullptr;
}

bool SyntheticDriver::Running() const {
    return m_timer.isActive();
}

void SyntheticDriver::Pattern(int frame, const codec::BitmapInfoHeader& f, uint8_t* bits) {
    const int width = f.biWidth, rows = std::abs(f.biHeight);
    const int bytes = f.biBitCount / 8;
    const uint32_t stride = codec::DibStride(width, f.biBitCount);
    // An eighth of the shorter side, but at least 8 pixels: 320 x 240 gives 30.
    const int side = std::max(8, std::min(width, rows) / 8);
    // At width 320 the square is back at the left edge on frame 80. On frame 79 it starts at 316
    // and only 4 of its columns show.
    const int squareX = (frame * 4) % std::max(1, width);
    const int squareY = rows / 3;
    for (int y = 0; y < rows; ++y) {
        // Rows run from the top of the picture; a bottom-up format stores them reversed.
        uint8_t* row = bits + size_t(f.biHeight > 0 ? rows - 1 - y : y) * stride;
        const bool squareRow = y >= squareY && y < squareY + side;
        for (int x = 0; x < width; ++x) {
            uint8_t* p = row + size_t(x) * bytes;
            // A triangle wave over 512 steps: 256 at 0, down to 0 at 256 and up to 255 at 511. The
            // peak of 256 is cut to 255 below, as it would wrap to 0 in a byte.
            const int wave = std::abs((x + y + 2 * frame) % 512 - 256);
            uint8_t r = uint8_t(x * 255 / std::max(1, width - 1));
            uint8_t g = uint8_t(y * 255 / std::max(1, rows - 1));
            uint8_t b = uint8_t(std::min(255, wave));
            if (squareRow && x >= squareX && x < squareX + side)
                r = g = b = 235;
            p[0] = b;
            p[1] = g;
            p[2] = r;
            if (bytes == 4)
                p[3] = 0;
        }
        // Rows are padded to a multiple of 4 bytes: 321 pixels of 24 bits take 963 bytes, so one
        // zero byte follows.
        std::fill(row + size_t(width) * bytes, row + stride, uint8_t(0));
    }
}

void SyntheticDriver::NextFrame() {
    if (!m_sink)
        return;
    const uint32_t size = codec::ImageSizeOf(m_format.bmiHeader);
    m_frame.resize(size);
    Pattern(m_frameNumber++, m_format.bmiHeader, m_frame.data());
    // The sink may stop this driver; it is called last.
    FrameSink sink = m_sink;
    // Stop empties m_sink, so the call goes through a copy that lives until it returns.
    sink(m_frame.data(), size);
}

} // namespace capture
