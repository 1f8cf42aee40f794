/*
 * Streams frames from a V4L2 device through memory-mapped buffers and converts them to the format
 * its user chose. Open probes the device and sets a first format, Start maps and queues the
 * buffers, and a socket notifier then calls OnReadable, which converts the newest frame into m_out
 * and calls the sink. m_format is what the user sees, while m_pixelFormat and m_bytesPerLine
 * describe what the device delivers; Convert bridges the two. Buffers must be released before the
 * device takes another format, so SetFormat stops the stream and starts it again.
 */
#include "platform/capture/V4l2Driver.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <linux/videodev2.h>
#include <sys/ioctl.h>
#include <sys/mman.h>
#include <turbojpeg.h>
#include <unistd.h>

#include "platform/codec/MjpegCodec.h"

namespace capture {
namespace {

constexpr int kBufferCount = 4;

// A signal can interrupt the call before it has done its work; it is then repeated. Other errors
// go back to the caller with errno intact.
int Xioctl(int fd, unsigned long request, void* arg) {
    int r;
    do {
        r = ioctl(fd, request, arg);
    } while (r == -1 && errno == EINTR);
    return r;
}

bool QueryCapture(int fd, QString* name) {
    v4l2_capability cap{};
    if (Xioctl(fd, VIDIOC_QUERYCAP, &cap) != 0)
        return false;
    // device_caps describes this very node, capabilities the whole device. With the latter alone,
    // a camera's metadata node would pass as a capture node.
    const uint32_t caps = (cap.capabilities & V4L2_CAP_DEVICE_CAPS) ? cap.device_caps : cap.capabilities;
    if (!(caps & V4L2_CAP_VIDEO_CAPTURE) || !(caps & V4L2_CAP_STREAMING))
        return false;
    if (name)
        *name = QString::fromUtf8(reinterpret_cast<const char*>(cap.card),
                                  int(strnlen(reinterpret_cast<const char*>(cap.card), sizeof cap.card)));
    return true;
}

uint8_t Clamp(int v) {
    return uint8_t(v < 0 ? 0 : v > 255 ? 255 : v);
}

} // namespace

V4l2Driver::~V4l2Driver() {
    // Stopping still needs the descriptor for its requests, so closing it comes last.
    Stop();
    if (m_jpeg)
        tjDestroy(m_jpeg);
    if (m_fd >= 0)
        ::close(m_fd);
}

bool V4l2Driver::IsCaptureDevice(const QString& path, QString* name) {
    const int fd = ::open(path.toLocal8Bit().constData(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool ok = QueryCapture(fd, name);
    ::close(fd);
    return ok;
}

std::unique_ptr<V4l2Driver> V4l2Driver::Open(const QString& path) {
    // Non-blocking mode matters beyond opening: OnReadable takes buffers until the device answers
    // EAGAIN, and would otherwise hang in that loop.
    const int fd = ::open(path.toLocal8Bit().constData(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return nullptr;
    std::unique_ptr<V4l2Driver> d(new V4l2Driver);
    // The driver owns the descriptor from here on, so the early returns below close it through the
    // destructor.
    d->m_fd = fd;
    if (!QueryCapture(fd, &d->m_name))
        return nullptr;
    v4l2_fmtdesc desc{};
    desc.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
    // The device refuses the first index past its last format, which ends the loop.
    for (desc.index = 0; Xioctl(fd, VIDIOC_ENUM_FMT, &desc) == 0; ++desc.index)
        d->m_deviceFormats.push_back(desc.pixelformat);
    // Start from the device's present size, as 24-bit pictures.
    v4l2_format fmt{};
    fmt.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
    int width = 640, height = 480;
    if (Xioctl(fd, VIDIOC_G_FMT, &fmt) == 0 && fmt.fmt.pix.width > 0 && fmt.fmt.pix.height > 0) {
        width = int(fmt.fmt.pix.width);
        height = int(fmt.fmt.pix.height);
    }
    codec::BitmapInfo initial{};
    initial.bmiHeader = codec::Rgb24Header(width, height);
    if (!d->SetFormat(initial))
        return nullptr;
    return d;
}

// Sets the device to exactly this format, and records the pixel format and line length only on
// success. After a false answer the device may already hold some other format, which is why
// SetFormat puts the old one back.
bool V4l2Driver::TryDeviceFormat(uint32_t pixelFormat, int width, int height) {
    if (std::find(m_deviceFormats.begin(), m_deviceFormats.end(), pixelFormat) == m_deviceFormats.end())
        return false;
    v4l2_format fmt{};
    fmt.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
    fmt.fmt.pix.width = uint32_t(width);
    fmt.fmt.pix.height = uint32_t(height);
    fmt.fmt.pix.pixelformat = pixelFormat;
    fmt.fmt.pix.field = V4L2_FIELD_NONE;
    if (Xioctl(m_fd, VIDIOC_S_FMT, &fmt) != 0)
        return false;
    // The device answers with the nearest format it has: only the exact one will do.
    if (fmt.fmt.pix.pixelformat != pixelFormat || int(fmt.fmt.pix.width) != width ||
        int(fmt.fmt.pix.height) != height)
        return false;
    m_pixelFormat = pixelFormat;
    // Raises a line length reported as zero or too small to that of a full row: for 640 pixels,
    // 1280 bytes in YUYV and 1920 in the 24-bit formats.
    const uint32_t minLine = uint32_t(width) * (pixelFormat == V4L2_PIX_FMT_YUYV ? 2 : 3);
    m_bytesPerLine = std::max(fmt.fmt.pix.bytesperline, minLine);
    return true;
}

bool V4l2Driver::SetFormat(const codec::BitmapInfo& format) {
    const codec::BitmapInfoHeader& h = format.bmiHeader;
    // The stored height is positive whatever the sign given, and Convert relies on that when it
    // uses it as a row count.
    const int width = h.biWidth, height = h.biHeight < 0 ? -h.biHeight : h.biHeight;
    // The limits also keep the sizes below within 32 bits: 16384 x 16384 x 3 is 805306368.
    if (width <= 0 || height <= 0 || width > 16384 || height > 16384)
        return false;
    std::vector<uint32_t> candidates;
    codec::BitmapInfoHeader out;
    out.biWidth = width;
    out.biHeight = height;
    if (h.biCompression == codec::kBiRgb && h.biBitCount == 24) {
        out = codec::Rgb24Header(width, height);
        // In order of rising work per frame: BGR24 rows are only copied, RGB24 needs its bytes
        // swapped, YUYV a colour conversion and MJPEG full decoding.
        candidates = {V4L2_PIX_FMT_BGR24, V4L2_PIX_FMT_RGB24, V4L2_PIX_FMT_YUYV, V4L2_PIX_FMT_MJPEG};
    } else if (h.biCompression == codec::kFourCCMjpg) {
        out.biBitCount = 24;
        out.biCompression = codec::kFourCCMjpg;
        out.biSizeImage = uint32_t(width) * uint32_t(height) * 3;
        candidates = {V4L2_PIX_FMT_MJPEG};
    } else if (h.biCompression == codec::kFourCCYuy2) {
        out.biBitCount = 16;
        out.biCompression = codec::kFourCCYuy2;
        out.biSizeImage = uint32_t(width) * uint32_t(height) * 2;
        candidates = {V4L2_PIX_FMT_YUYV};
    } else {
        return false;
    }
    const bool wasRunning = m_streaming;
    // Stop empties m_sink, so it is copied first for the restart. m_rateMs survives Stop.
    FrameSink sink = m_sink;
    Stop();
    bool ok = false;
    for (uint32_t pf : candidates)
        if ((ok = TryDeviceFormat(pf, width, height)))
            break;
    if (ok) {
        m_format = codec::BitmapInfo{};
        m_format.bmiHeader = out;
    } else {
        // Put the device back to the format this driver still reports.
        const auto& old = m_format.bmiHeader;
        // Zero means that no format has been set yet, as in the first call from Open.
        if (m_pixelFormat != 0)
            TryDeviceFormat(m_pixelFormat, old.biWidth, old.biHeight < 0 ? -old.biHeight : old.biHeight);
    }
    // A running stream resumes whether or not the new format was taken.
    if (wasRunning)
        Start(m_rateMs, std::move(sink));
    return ok;
}

bool V4l2Driver::Start(int rateMs, FrameSink sink) {
    Stop();
    m_rateMs = rateMs;
    v4l2_requestbuffers req{};
    req.count = kBufferCount;
    req.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
    req.memory = V4L2_MEMORY_MMAP;
    // The device may grant another number of buffers than asked for, so the loop below goes by
    // req.count. With a single one it would have nothing to fill while a frame is being converted.
    if (Xioctl(m_fd, VIDIOC_REQBUFS, &req) != 0 || req.count < 2) {
        Release();
        return false;
    }
    for (uint32_t i = 0; i < req.count; ++i) {
        v4l2_buffer buf{};
        buf.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
        buf.memory = V4L2_MEMORY_MMAP;
        buf.index = i;
        if (Xioctl(m_fd, VIDIOC_QUERYBUF, &buf) != 0) {
            Release();
            return false;
        }
        // The offset is only a token by which mmap finds the buffer, not a position in a file.
        void* start = mmap(nullptr, buf.length, PROT_READ | PROT_WRITE, MAP_SHARED, m_fd, buf.m.offset);
        if (start == MAP_FAILED) {
            Release();
            return false;
        }
        // Recorded before it is queued, so that Release also unmaps it when queueing fails.
        m_buffers.push_back({start, buf.length});
        if (Xioctl(m_fd, VIDIOC_QBUF, &buf) != 0) {
            Release();
            return false;
        }
    }
    v4l2_buf_type type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
    if (Xioctl(m_fd, VIDIOC_STREAMON, &type) != 0) {
        Release();
        return false;
    }
    m_streaming = true;
    m_sink = std::move(sink);
    // Without a valid start time the first frame counts as due at once.
    m_sinceLast.invalidate();
    m_notifier = std::make_unique<QSocketNotifier>(m_fd, QSocketNotifier::Read);
    QObject::connect(m_notifier.get(), &QSocketNotifier::activated, [this] { OnReadable(); });
    return true;
}

void V4l2Driver::Release() {
    // The notifier may be the one whose signal is running now: it goes from the event loop.
    if (m_notifier) {
        // Deletion waits for the event loop, so the notifier is switched off now to keep it from
        // firing until then.
        m_notifier->setEnabled(false);
        m_notifier.release()->deleteLater();
    }
    for (const Buffer& b : m_buffers)
        munmap(b.start, b.length);
    m_buffers.clear();
    v4l2_requestbuffers req{};
    // A count of 0 frees the device's buffers. It comes after the unmapping because a device may
    // refuse while buffers are still mapped.
    req.count = 0;
    req.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
    req.memory = V4L2_MEMORY_MMAP;
    Xioctl(m_fd, VIDIOC_REQBUFS, &req);
}

void V4l2Driver::Stop() {
    if (m_streaming) {
        v4l2_buf_type type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
        Xioctl(m_fd, VIDIOC_STREAMOFF, &type);
        m_streaming = false;
    }
    // Release is skipped when there is nothing to undo, so a call on an idle driver just clears
    // the sink.
    if (!m_buffers.empty() || m_notifier)
        Release();
    m_sink = nullptr;
}

void V4l2Driver::OnReadable() {
    // Take every finished buffer; keep the newest, give the others back at once.
    int newest = -1;
    uint32_t newestUsed = 0;
    for (;;) {
        v4l2_buffer buf{};
        buf.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
        buf.memory = V4L2_MEMORY_MMAP;
        if (Xioctl(m_fd, VIDIOC_DQBUF, &buf) != 0) {
            // EAGAIN only says that no finished buffer is left. After another error the descriptor
            // can stay signalled, and the notifier would fire without end.
            if (errno != EAGAIN && m_notifier)
                m_notifier->setEnabled(false); // the device is gone or broken: no more frames
            break;
        }
        // The index is used on m_buffers further down, so one out of range is not kept.
        if (buf.index >= m_buffers.size())
            continue;
        // With buffers 0, 1 and 2 finished, 0 and 1 are queued again in turn and 2 remains.
        if (newest >= 0) {
            v4l2_buffer old{};
            old.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
            old.memory = V4L2_MEMORY_MMAP;
            old.index = uint32_t(newest);
            Xioctl(m_fd, VIDIOC_QBUF, &old);
        }
        // A buffer flagged with an error has damaged contents: it is queued again straight away
        // and never converted.
        newest = (buf.flags & V4L2_BUF_FLAG_ERROR) ? -1 : int(buf.index);
        newestUsed = buf.bytesused;
        if (newest < 0)
            Xioctl(m_fd, VIDIOC_QBUF, &buf);
    }
    if (newest < 0)
        return;
    // The 5 ms allow for uneven arrival. At a rate of 66 ms, a frame that comes after 62 ms is
    // taken; without the margin the preview would wait for the following one.
    const bool due = !m_sinceLast.isValid() || m_sinceLast.elapsed() + 5 >= m_rateMs;
    // A frame that is not due skips the costly conversion. The size is held to the mapped length,
    // so Convert does not read past the mapping.
    const bool converted =
        due && Convert(static_cast<const uint8_t*>(m_buffers[size_t(newest)].start),
                       std::min<uint32_t>(newestUsed, uint32_t(m_buffers[size_t(newest)].length)));
    v4l2_buffer back{};
    back.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
    back.memory = V4L2_MEMORY_MMAP;
    back.index = uint32_t(newest);
    // The buffer goes back before the sink runs: m_out holds its own copy by now, and the sink may
    // stop the driver, which unmaps the buffers.
    Xioctl(m_fd, VIDIOC_QBUF, &back);
    if (!converted || !m_sink)
        return;
    // Only a delivered frame restarts the period; after a failed conversion the next frame is
    // still due.
    m_sinceLast.start();
    FrameSink sink = m_sink; // the sink may stop this driver
    sink(m_out.data(), uint32_t(m_out.size()));
}

void V4l2Driver::YuyvToBgrBottomUp(const uint8_t* src, uint32_t srcStride, int width, int height,
                                   uint8_t* dst) {
    const uint32_t dstStride = codec::DibStride(width, 24);
    for (int y = 0; y < height; ++y) {
        const uint8_t* s = src + size_t(y) * srcStride;
        // The top source row goes to the last row of the target, as a bottom-up picture needs.
        uint8_t* d = dst + size_t(height - 1 - y) * dstStride;
        for (int x = 0; x < width; x += 2) {
            // Four bytes hold two pixels: a brightness for each and one pair of colour values that
            // they share.
            const int y0 = s[0] - 16, u = s[1] - 128, y1 = s[2] - 16, v = s[3] - 128;
            // With an odd width the last group has one pixel inside the row; the second is
            // dropped.
            for (int k = 0; k < 2 && x + k < width; ++k) {
                // The factors are scaled by 256, and adding 128 before the shift rounds. With u
                // and v at 0, a brightness byte of 235 gives 298 * 219 = 65262, and (65262 + 128)
                // >> 8 is 255; a byte of 16 gives 0. Strong colours go beyond 255, hence the
                // clamping.
                const int c = 298 * (k == 0 ? y0 : y1);
                uint8_t* p = d + size_t(x + k) * 3;
                p[0] = Clamp((c + 516 * u + 128) >> 8);
                p[1] = Clamp((c - 100 * u - 208 * v + 128) >> 8);
                p[2] = Clamp((c + 409 * v + 128) >> 8);
            }
            s += 4;
        }
    }
}

// Leaves the picture in m_out in the form that m_format describes. On false, m_out may hold an old
// or partial picture, and OnReadable does not pass it on.
bool V4l2Driver::Convert(const uint8_t* data, uint32_t size) {
    const codec::BitmapInfoHeader& h = m_format.bmiHeader;
    const int width = h.biWidth, height = h.biHeight;
    if (h.biCompression != codec::kBiRgb) {
        // The device's own frames: JPEG pictures of varying size, or whole YUYV pictures.
        if (size == 0)
            return false;
        if (h.biCompression == codec::kFourCCYuy2) {
            const uint32_t line = uint32_t(width) * 2;
            m_out.resize(size_t(line) * size_t(height));
            // The last row may come without its padding. For 640 x 480 with lines of 1344 bytes,
            // 1344 * 479 + 1280 = 645056 bytes are enough.
            if (size < m_bytesPerLine * uint32_t(height - 1) + line)
                return false;
            // Drops the padding of the device's lines, so that the rows follow each other
            // directly.
            for (int y = 0; y < height; ++y)
                std::memcpy(m_out.data() + size_t(y) * line, data + size_t(y) * m_bytesPerLine, line);
            return true;
        }
        m_out.assign(data, data + size);
        return true;
    }
    m_out.resize(codec::ImageSizeOf(h));
    const uint32_t dstStride = codec::DibStride(width, 24);
    switch (m_pixelFormat) {
    case V4L2_PIX_FMT_MJPEG:
        // Made for the first MJPEG frame that needs decoding and then kept until the destructor.
        if (!m_jpeg)
            m_jpeg = tjInitDecompress();
        return codec::MjpegCodec::DecodeBottomUp(m_jpeg, data, size, width, height, m_out.data());
    case V4L2_PIX_FMT_YUYV:
        if (size < m_bytesPerLine * uint32_t(height - 1) + uint32_t(width) * 2)
            return false;
        YuyvToBgrBottomUp(data, m_bytesPerLine, width, height, m_out.data());
        return true;
    case V4L2_PIX_FMT_BGR24:
    case V4L2_PIX_FMT_RGB24: {
        if (size < m_bytesPerLine * uint32_t(height - 1) + uint32_t(width) * 3)
            return false;
        // RGB24 stores red first and the target format blue first, so the outer two bytes of each
        // pixel change places.
        const bool swap = m_pixelFormat == V4L2_PIX_FMT_RGB24;
        for (int y = 0; y < height; ++y) {
            const uint8_t* s = data + size_t(y) * m_bytesPerLine;
            // Rows are turned upside down here too, and the two line lengths can differ: 642
            // pixels fill 1926 bytes of a 1928-byte target row.
            uint8_t* d = m_out.data() + size_t(height - 1 - y) * dstStride;
            if (!swap) {
                std::memcpy(d, s, size_t(width) * 3);
                continue;
            }
            for (int x = 0; x < width; ++x) {
                d[3 * x] = s[3 * x + 2];
                d[3 * x + 1] = s[3 * x + 1];
                d[3 * x + 2] = s[3 * x];
            }
        }
        return true;
    }
    default:
        return false;
    }
}

} // namespace capture
