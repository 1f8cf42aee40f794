// The capture layer: a capture window driven through its requests, with the test
// pattern as driver, with no driver at all, and with handles that are no capture window.
#include <QImage>
#include <QTemporaryDir>
#include <QThread>
#include <cstring>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

#include "platform/capture/Capture.h"
#include "platform/capture/CaptureDrivers.h"
#include "platform/capture/CaptureWindow.h"
#include "platform/capture/SyntheticDriver.h"
#include "platform/capture/V4l2Driver.h"
#include "support/TestSupport.h"

using namespace capture;
using testsupport::WaitUntil;

namespace {

// A device folder without cameras, the test pattern selected or not.
class CaptureFixture : public ::testing::Test {
protected:
    // Both settings changed here are process-wide: the environment variable selects the test
    // pattern as a driver, and the folder is where cameras are looked for. Pointing the folder at
    // an empty temporary directory keeps a real camera on the machine from changing driver indices
    // or counts.
    void SetUp() override {
        ASSERT_TRUE(m_devices.isValid());
        SetCaptureDeviceFolder(m_devices.path());
        qputenv(kDriverVariable, "synthetic");
    }
    // GoogleTest calls this even when the assertion in SetUp fails, so both settings are put back
    // in every case. A test may already have unset the variable itself; unsetting it twice does no
    // harm.
    void TearDown() override {
        qunsetenv(kDriverVariable);
        SetCaptureDeviceFolder(QStringLiteral("/dev"));
    }
    // GoogleTest builds a new fixture object for each test, so files one test writes into this
    // directory are not seen by the next. The directory is deleted with the fixture, after
    // TearDown.
    QTemporaryDir m_devices;
};

// What the frame callback saw.
struct Seen {
    int frames = 0;
    // Starts true and can only turn false: one call on another thread is remembered whatever the
    // later calls do.
    bool onMainThread = true;
    // A copy of the bytes rather than the header's pointer, so that a test can compare them after
    // the callback has returned.
    std::vector<uint8_t> last;
    uint32_t bytesUsed = 0;
    QWidget* window = nullptr;
    bool disconnectInside = false;
};
// The callback is a plain function that receives no context argument, so its results have to go
// through a global. A test that reads them assigns a fresh Seen first, or it would count frames of
// an earlier test.
Seen g_seen;

// Everything needed from the header is read before the optional disconnect. Keep that order,
// because the disconnect ends the connection that the header came from while its frame is still
// being delivered.
bool RecordFrame(QWidget* window, VideoHeader* header) {
    ++g_seen.frames;
    g_seen.onMainThread = g_seen.onMainThread && QThread::currentThread() == qApp->thread();
    g_seen.window = window;
    g_seen.bytesUsed = header->bytesUsed;
    g_seen.last.assign(header->data, header->data + header->bytesUsed);
    if (g_seen.disconnectInside)
        DriverDisconnect(window);
    return true;
}

// The format starts zeroed, and the size check is an EXPECT because GoogleTest's fatal assertions
// cannot be used in a function that returns a value.
codec::BitmapInfo Format(QWidget* w) {
    codec::BitmapInfo f{};
    EXPECT_EQ(GetVideoFormat(w, &f, int(sizeof f)), int(sizeof f));
    return f;
}

} // namespace

TEST_F(CaptureFixture, TheTestPatternIsDriverZeroAndStreamsToTheCallbackOnTheUiThread) {
    std::unique_ptr<QWidget> w(
        CreateCaptureWindow(QStringLiteral("Capture Window"), nullptr, 0, 0, 320, 240));
    ASSERT_TRUE(IsCaptureWindow(w.get()));
    ASSERT_EQ(CaptureDrivers().value(0).name, QStringLiteral("Test pattern"));
    ASSERT_TRUE(DriverConnect(w.get(), 0));
    EXPECT_FALSE(DriverConnect(w.get(), 1)); // only the one driver; the failed request leaves none
    // The refused index above has also dropped the first connection, so everything below depends
    // on this second connect.
    ASSERT_TRUE(DriverConnect(w.get(), 0));
    EXPECT_EQ(SendCaptureMessage(w.get(), kCapGetDriverIndex, 0, 0), 0);
    // 44 bytes are the 40-byte header plus one 4-byte colour entry.
    EXPECT_EQ(GetVideoFormatSize(w.get()), 44);
    const codec::BitmapInfo f = Format(w.get());
    EXPECT_EQ(f.bmiHeader.biWidth, 320);
    EXPECT_EQ(f.bmiHeader.biHeight, 240);
    EXPECT_EQ(f.bmiHeader.biBitCount, 24);
    // 320 pixels of 3 bytes make a row of 960 bytes, already a multiple of 4, and 240 such rows
    // make 230400.
    EXPECT_EQ(f.bmiHeader.biSizeImage, 230400u);

    g_seen = Seen{};
    EXPECT_TRUE(PreviewRate(w.get(), 10));
    EXPECT_TRUE(Preview(w.get(), true));
    EXPECT_TRUE(SetCallbackOnFrame(w.get(), &RecordFrame));
    ASSERT_TRUE(WaitUntil([] { return g_seen.frames >= 3; }));
    EXPECT_TRUE(g_seen.onMainThread);
    EXPECT_EQ(g_seen.window, w.get());
    EXPECT_EQ(g_seen.bytesUsed, 230400u);
    // The frame is a picture of the pattern, and the window keeps the newest.
    auto* window = static_cast<CaptureWindow*>(w.get());
    // This equality relies on frames arriving on the UI thread: nothing since the wait has run the
    // event loop, so no newer frame can have replaced the one the callback copied.
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(g_seen.last.data()), qsizetype(g_seen.last.size())),
              window->LastFrame());
    bool isPattern = false;
    std::vector<uint8_t> expected(230400);
    // The number of the pattern picture in the last frame is not known exactly, so each candidate
    // from 0 up to the delivered count is drawn and compared. With 3 frames delivered the loop
    // tries 0, 1, 2 and 3, stopping at the first match.
    for (int n = 0; n < window->FramesDelivered() + 1 && !isPattern; ++n) {
        SyntheticDriver::Pattern(n, f.bmiHeader, expected.data());
        isPattern = expected == g_seen.last;
    }
    EXPECT_TRUE(isPattern);

    // Removing the callback stops the calls; the preview goes on.
    EXPECT_TRUE(SetCallbackOnFrame(w.get(), nullptr));
    const int before = g_seen.frames;
    const int delivered = window->FramesDelivered();
    // Waiting for two more deliveries proves that frames still flow; without it, an unchanged
    // callback count could just mean that the stream had stopped.
    ASSERT_TRUE(WaitUntil([&] { return window->FramesDelivered() >= delivered + 2; }));
    EXPECT_EQ(g_seen.frames, before);

    // Disconnecting stops the frames; a new connection starts without callback or preview.
    EXPECT_TRUE(DriverDisconnect(w.get()));
    EXPECT_FALSE(window->Connected());
    EXPECT_FALSE(DriverDisconnect(w.get()));
    const int stopped = window->FramesDelivered();
    testsupport::Spin(60);
    EXPECT_EQ(window->FramesDelivered(), stopped);
    ASSERT_TRUE(DriverConnect(w.get(), 0));
    EXPECT_FALSE(window->Previewing());
    EXPECT_FALSE(window->HasFrameCallback());
}

TEST_F(CaptureFixture, VideoFormatsTheDriverCannotDeliverAreRefusedAndTheOldOneKept) {
    std::unique_ptr<QWidget> w(
        CreateCaptureWindow(QStringLiteral("Capture Window"), nullptr, 0, 0, 320, 240));
    ASSERT_TRUE(DriverConnect(w.get(), 0));
    codec::BitmapInfo f{};
    f.bmiHeader = codec::Rgb24Header(640, 480);
    f.bmiHeader.biSizeImage = 0; // computed by the driver
    ASSERT_TRUE(SetVideoFormat(w.get(), &f, 44));
    EXPECT_EQ(Format(w.get()).bmiHeader.biSizeImage, 640u * 480 * 3);

    // Each refused format is copied from the accepted one and differs in a single field, so a
    // refusal can only come from that field.
    codec::BitmapInfo bad = f;
    bad.bmiHeader.biBitCount = 12;
    EXPECT_FALSE(SetVideoFormat(w.get(), &bad, 44));
    bad = f;
    bad.bmiHeader.biCompression = codec::kFourCCMjpg;
    EXPECT_FALSE(SetVideoFormat(w.get(), &bad, 44));
    EXPECT_FALSE(SetVideoFormat(w.get(), &f, 39)); // shorter than a header
    // The width is still 640 after three refusals, so a refused request leaves the format in use
    // untouched.
    EXPECT_EQ(Format(w.get()).bmiHeader.biWidth, 640);

    // A 40-byte record (no colour entry) will do.
    f.bmiHeader = codec::Rgb24Header(160, 120);
    EXPECT_TRUE(SetVideoFormat(w.get(), &f, 40));
    EXPECT_EQ(Format(w.get()).bmiHeader.biWidth, 160);
}

TEST_F(CaptureFixture, WithoutADeviceNothingConnectsAndNothingHappens) {
    qunsetenv(kDriverVariable);
    EXPECT_TRUE(CaptureDrivers().isEmpty());
    std::unique_ptr<QWidget> w(
        CreateCaptureWindow(QStringLiteral("Capture Window"), nullptr, 0, 0, 320, 240));
    auto* window = static_cast<CaptureWindow*>(w.get());
    EXPECT_FALSE(DriverConnect(w.get(), 0));
    EXPECT_EQ(GetVideoFormatSize(w.get()), 0);
    codec::BitmapInfo f{};
    f.bmiHeader = codec::Rgb24Header(320, 240);
    EXPECT_FALSE(SetVideoFormat(w.get(), &f, 44));
    EXPECT_FALSE(PreviewRate(w.get(), 24));
    EXPECT_FALSE(Preview(w.get(), true));
    EXPECT_FALSE(SetCallbackOnFrame(w.get(), &RecordFrame));
    testsupport::Spin(50);
    EXPECT_EQ(window->FramesDelivered(), 0);
    EXPECT_FALSE(DriverDisconnect(w.get()));
}

// The deleted window's pointer is passed on purpose, so the check must decide by the pointer value
// without dereferencing it. Create no widget between the delete and the loop: it could be given
// the same address and make the stale handle valid again.
TEST_F(CaptureFixture, RequestsToAHandleThatIsNoCaptureWindowFail) {
    QWidget plain;
    QWidget* gone = CreateCaptureWindow(QStringLiteral("Capture Window"), nullptr, 0, 0, 10, 10);
    delete gone;
    for (QWidget* w : {static_cast<QWidget*>(nullptr), &plain, gone}) {
        EXPECT_FALSE(IsCaptureWindow(w));
        EXPECT_FALSE(DriverConnect(w, 0));
        EXPECT_FALSE(Preview(w, true));
        EXPECT_EQ(GetVideoFormatSize(w), 0);
    }
}

TEST_F(CaptureFixture, ACallbackThatDisconnectsEndsTheFramesSafely) {
    std::unique_ptr<QWidget> w(
        CreateCaptureWindow(QStringLiteral("Capture Window"), nullptr, 0, 0, 320, 240));
    ASSERT_TRUE(DriverConnect(w.get(), 0));
    g_seen = Seen{};
    // Has to be set before the callback is installed, since the very first frame must trigger the
    // disconnect. Exactly one frame is then expected, even after the event loop has run on for a
    // while.
    g_seen.disconnectInside = true;
    PreviewRate(w.get(), 5);
    Preview(w.get(), true);
    SetCallbackOnFrame(w.get(), &RecordFrame);
    ASSERT_TRUE(WaitUntil([] { return g_seen.frames >= 1; }));
    testsupport::Spin(50);
    EXPECT_EQ(g_seen.frames, 1);
    EXPECT_FALSE(static_cast<CaptureWindow*>(w.get())->Connected());
}

TEST_F(CaptureFixture, ThePreviewDrawsFramesAtTheirSizeOrScaledToTheWindow) {
    std::unique_ptr<QWidget> w(
        CreateCaptureWindow(QStringLiteral("Capture Window"), nullptr, 0, 0, 640, 480));
    auto* window = static_cast<CaptureWindow*>(w.get());
    ASSERT_TRUE(DriverConnect(w.get(), 0));
    PreviewRate(w.get(), 10);
    Preview(w.get(), true);
    ASSERT_TRUE(WaitUntil([&] { return window->FramesDelivered() >= 1; }));
    Preview(w.get(), false);
    // Turning off a preview that is already off still counts as success.
    EXPECT_TRUE(Preview(w.get(), false));
    // Preview off shows black.
    EXPECT_EQ(w->grab().toImage().pixel(10, 10), qRgb(0, 0, 0));
    Preview(w.get(), true);
    ASSERT_TRUE(WaitUntil([&] { return window->FramesDelivered() >= 2; }));
    Preview(w.get(), false);
    // From here to the grab no events are processed, so the window paints the same frame that
    // LastFrame returns. Waiting in between would let a newer frame in and break the comparison.
    window->capMessage(kCapPreview, 1, 0); // on again, then read before the next frame
    const QByteArray frame = window->LastFrame();
    const codec::BitmapInfoHeader f = window->VideoFormat().bmiHeader;
    // Both pictures are converted to RGB32 because QImage's comparison also requires equal
    // formats.
    const QImage expected =
        codec::DibDraw::ToImage(f, frame.constData(), 0, 0, 320, 240).convertToFormat(QImage::Format_RGB32);
    QImage shown = w->grab().toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(shown.copy(0, 0, 320, 240), expected);
    EXPECT_EQ(shown.pixel(400, 300), qRgb(0, 0, 0)); // beyond the 320 x 240 frame
    PreviewScale(w.get(), true);
    shown = w->grab().toImage().convertToFormat(QImage::Format_RGB32);
    // Scaling 320 x 240 to the 640 x 480 window doubles both sides, so this point shows roughly
    // frame pixel (300, 220) instead of the black border.
    EXPECT_NE(shown.pixel(600, 440), qRgb(0, 0, 0));
}

TEST_F(CaptureFixture, OnlyVideoCaptureNodesAreDriversInTheOrderOfTheirNumbers) {
    // Files that are no V4L2 devices are not drivers; the test pattern stays first.
    for (const char* name : {"video0", "video10", "video2", "videox", "video"})
        testsupport::WriteFile(m_devices.filePath(QString::fromLatin1(name)), "not a device");
    const QList<DriverDescription> drivers = CaptureDrivers();
    ASSERT_EQ(drivers.size(), 1);
    // An empty device path marks the test pattern; a camera node would carry its path here.
    EXPECT_TRUE(drivers[0].device.isEmpty());
    EXPECT_FALSE(V4l2Driver::IsCaptureDevice(m_devices.filePath(QStringLiteral("video0"))));
    EXPECT_EQ(V4l2Driver::Open(m_devices.filePath(QStringLiteral("video0"))), nullptr);
    EXPECT_EQ(V4l2Driver::Open(m_devices.filePath(QStringLiteral("video99"))), nullptr);
    qunsetenv(kDriverVariable);
    EXPECT_EQ(OpenCaptureDriver(0), nullptr);
}

// YUYV stores two pixels in four bytes, as Y0 U Y1 V, so one U and one V serve both. In the first
// row U and V are 128, meaning no colour, and Y alone gives 235 as white and 16 as black. In the
// second row V is 240, far above 128, which pushes red up, while U at 90 pulls blue down.
TEST(V4l2Convert, YuyvBecomesBottomUpBgr) {
    // Two rows of two pixels: white and black on top, then a red-ish and a blue-ish pair.
    const uint8_t yuyv[] = {235, 128, 16, 128, 81, 90, 81, 240};
    // Two BGR pixels take 6 bytes, padded to 8 for each output row, while an input row is 4 bytes.
    uint8_t bgr[2 * 8] = {};
    V4l2Driver::YuyvToBgrBottomUp(yuyv, 4, 2, 2, bgr);
    const uint8_t* top = bgr + 8; // the top row is stored last
    EXPECT_EQ(top[0], 255);
    EXPECT_EQ(top[1], 255);
    EXPECT_EQ(top[2], 255);
    EXPECT_EQ(top[3], 0);
    EXPECT_EQ(top[4], 0);
    EXPECT_EQ(top[5], 0);
    const uint8_t* bottom = bgr;
    EXPECT_GT(bottom[2], 200); // red
    EXPECT_LT(bottom[0], 40);
}
