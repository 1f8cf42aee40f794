// The playback window in the host's process: the per-frame pipeline through the codecs,
// drawing, saving the picture as a bitmap file, and the failures with their messages.
#include <QAccessible>
#include <QDir>
#include <QFile>
#include <QMenuBar>
#include <QRegularExpression>
#include <cstring>

#include "PlaybackFixture.h"
#include "capture/Psnr.h"
#include "platform/capture/Capture.h"
#include "platform/codec/MjpegCodec.h"
#include "platform/codec/PassThroughCodec.h"

using namespace codec;

namespace {

// The tests fill a CVideoPlayBackDlg with the capture window, a picture format and a compressor,
// then hand it to Run, whose callback acts while the window is up and frames are flowing. The
// results are checked as saved files, as decoded bytes or as a grab of the picture area, along
// with the message boxes and file dialogs recorded by the fixture. The codecs defined here provoke
// single failures: they count closes, report short format records or decode to a depth that cannot
// be drawn. A compressor handed to the window still belongs to the test, which frees it after the
// run.
uint32_t U32(const QByteArray& b, int at) {
    uint32_t v = 0;
    // Goes from the last byte to the first because the file is little-endian: 36 84 03 00 gives
    // 0x00038436, which is 230454. The cast to uint8_t keeps bytes from 0x80 up from being
    // sign-extended.
    for (int i = 3; i >= 0; --i)
        v = v << 8 | uint8_t(b[at + i]);
    return v;
}
uint32_t U16(const QByteArray& b, int at) {
    return uint32_t(uint8_t(b[at])) | uint32_t(uint8_t(b[at + 1])) << 8;
}

// A file that cannot be opened reads as empty, so the size check of the calling test fails.
QByteArray ReadAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Both sides of a comparison need the same pixel format, since QImage's equality also compares
// formats; hence the conversion to RGB32.
QImage PictureOf(CVideoPlayBackDlg& dlg) {
    return dlg.grab(dlg.PictureRect()).toImage().convertToFormat(QImage::Format_RGB32);
}

// Samples every seventh pixel in both directions, which for 320x240 is 46 * 35 = 1610 pixels. An
// image without pixels counts as black.
bool AllBlack(const QImage& image) {
    for (int y = 0; y < image.height(); y += 7)
        for (int x = 0; x < image.width(); x += 7)
            if (image.pixel(x, y) != qRgb(0, 0, 0))
                return false;
    return true;
}

// A compressor whose closes are counted: the host's, which the library must not close.
struct CountedMjpeg : MjpegCodec {
    // The counter belongs to the test and not to the codec, so it can still be read after the
    // codec has been freed.
    explicit CountedMjpeg(int* closes) : MjpegCodec(Mode::Compress), m_closes(closes) {}
    int Close() override {
        ++*m_closes;
        return kOk;
    }
    int* m_closes;
};

// A pass-through codec whose format records are 40 bytes (no colour entry), or whose
// decoded pictures have 16 bits a pixel (which the drawing cannot show).
struct OddFormats : PassThroughCodec {
    OddFormats(uint32_t handler, Mode mode, bool sixteenBits)
        : PassThroughCodec(mode), m_handler(handler), m_sixteen(sixteenBits) {}
    // Serves both format queries: without an output buffer it returns the size of the record in
    // bytes, otherwise it fills the record and returns kOk. The size is 40 in the short-record
    // variant and 44 in the 16-bit one.
    int Format(const BitmapInfoHeader* in, void* out, bool decoded) {
        if (!out)
            return m_sixteen ? int(sizeof(BitmapInfo)) : 40;
        // A negative height marks a top-down picture; the answer has a positive one, so it
        // describes bottom-up rows, as Decompress writes them.
        BitmapInfoHeader h = Rgb24Header(in->biWidth, std::abs(in->biHeight));
        if (m_sixteen && decoded) {
            h.biBitCount = 16;
            // The pixels are still written with 24 bits, so the size stays that of a 24-bit
            // picture (230400 bytes for 320x240). A size for 16 bits, 153600, would make a buffer
            // allocated from it too small.
            h.biSizeImage = ImageSizeOf(Rgb24Header(in->biWidth, std::abs(in->biHeight)));
        }
        // Copies the header alone; in a 44-byte record the last four bytes keep what the caller
        // put there.
        std::memcpy(out, &h, 40);
        return kOk;
    }
    int CompressGetFormat(const BitmapInfoHeader* in, void* out) override { return Format(in, out, false); }
    int DecompressGetFormat(const BitmapInfoHeader* in, void* out) override { return Format(in, out, true); }
    // Accepts every pair of formats, so that a 16-bit picture gets past this step and fails only
    // when it is drawn.
    int DecompressBegin(const BitmapInfoHeader*, const BitmapInfoHeader*) override { return kOk; }
    int Decompress(const BitmapInfoHeader* in, const void* bits, const BitmapInfoHeader*,
                   void* out) override {
        CopyBottomUp(*in, bits, out);
        return kOk;
    }
    uint32_t m_handler;
    bool m_sixteen;
};

constexpr uint32_t kOddHandler = FourCC('T', 'S', 'T', 'S');
constexpr uint32_t kSixteenHandler = FourCC('T', 'S', 'T', 'D');
// No codec is installed under this code here, so the window can be given a compressor for it but
// finds no decompressor.
constexpr uint32_t kNoDecoderHandler = FourCC('T', 'S', 'T', 'C');

} // namespace

TEST_F(PlaybackFixture, PassThroughSavesTheSourcePixelsUnderTheBitmapFileHeader) {
    CVideoPlayBackDlg dlg;
    dlg.m_hCapture = m_window.get();
    dlg.m_bmiCapture = Rgb24(320, 240);
    dlg.m_bmiCapture.bmiHeader.biSizeImage = 0; // computed from the format
    dlg.m_compressVars = Vars(kHandlerUncompressed);
    const QString path = FilePath(QStringLiteral("picture.bmp"));
    // The answer has to be queued before Run, because the save command asks for the path inside
    // the window's loop.
    m_fileDialogs.AnswerNext(path);
    QByteArray source;
    Run(dlg, 3, [&] {
        // A failed ASSERT leaves only this lambda; Run then still closes the window, so the modal
        // loop ends.
        ASSERT_TRUE(dlg.SaveAction()->isEnabled());
        dlg.SaveAction()->trigger();
        source = m_window->LastFrame(); // the frame shown when the command came
    });
    EXPECT_EQ(m_boxes.Count(), 0) << m_boxes.Texts().join(QLatin1Char('|')).toStdString();

    const QByteArray file = ReadAll(path);
    ASSERT_EQ(file.size(), 230454);
    // Offset, width in bytes and expected value of each header field. At offset 10 the pixels
    // start at 14 + 40 = 54, and the total at offset 2 is 54 + 230400. The positive height at
    // offset 22 declares bottom-up rows.
    const struct {
        int offset, size;
        uint32_t value;
    } fields[] = {
        {0, 2, 0x4D42}, {2, 4, 230454}, {6, 2, 0},    {8, 2, 0},  {10, 4, 54}, // file header
        {14, 4, 40},    {18, 4, 320},   {22, 4, 240}, {26, 2, 1}, {28, 2, 24}, {30, 4, 0}, {34, 4, 230400},
    };
    for (const auto& f : fields)
        EXPECT_EQ(f.size == 2 ? U16(file, f.offset) : U32(file, f.offset), f.value) << "offset " << f.offset;
    EXPECT_EQ(file.mid(54), source);

    ASSERT_EQ(m_fileDialogs.Requests().size(), 1);
    const ui::FileDialogRequest& r = m_fileDialogs.Requests()[0];
    EXPECT_TRUE(r.save);
    // The suggested name is made from the time of the save, so only its pattern can be checked.
    EXPECT_TRUE(
        QRegularExpression(QStringLiteral("^\\d\\d_\\d\\d_\\d\\d\\.bmp$")).match(r.directory).hasMatch())
        << r.directory.toStdString();
    EXPECT_EQ(r.filter, QStringLiteral("位图文件(*.BMP);;所有文件(*.*)"));
}

TEST_F(PlaybackFixture, MjpegPicturesAreCloseToTheSourceAndTwoCallsWorkWithTheSameCompressor) {
    int closes = 0;
    // Both rounds copy these variables and so share one compressor; a close by the first window
    // would already show in the count.
    const CompressorVars vars = Vars(kFourCCMjpg, new CountedMjpeg(&closes));
    for (int call = 0; call < 2; ++call) {
        SCOPED_TRACE(call);
        CVideoPlayBackDlg dlg;
        dlg.m_hCapture = m_window.get();
        dlg.m_bmiCapture = Rgb24(320, 240);
        dlg.m_compressVars = vars;
        // A file name of its own for each round keeps the second round from reading the picture of
        // the first.
        const QString path = FilePath(QStringLiteral("mjpeg%1.bmp").arg(call));
        m_fileDialogs.AnswerNext(path);
        QByteArray source;
        Run(dlg, 3, [&] {
            dlg.SaveAction()->trigger();
            source = m_window->LastFrame();
        });
        EXPECT_EQ(m_boxes.Count(), 0);
        const QByteArray file = ReadAll(path);
        ASSERT_EQ(file.size(), 230454);
        const double psnr = testsupport::Psnr(file.mid(54), source);
        std::printf("playback MJPEG 320x240: PSNR %.2f dB\n", psnr);
        // MJPEG is lossy, so the pixels are compared by closeness. By the usual formula for 8-bit
        // values, 30 dB is a mean squared error of 255 * 255 / 1000, about 65, or roughly 8 levels
        // a byte.
        EXPECT_GT(psnr, 30.0);
        // Closing the window disconnected the driver and removed the callback.
        EXPECT_FALSE(m_window->Connected());
        EXPECT_FALSE(m_window->HasFrameCallback());
    }
    EXPECT_EQ(closes, 0); // the host's compressor stays open
    // vars is const, so a copy is freed; it holds the same compressor pointer, and the count goes
    // from 0 to 1.
    CompressorVars mine = vars;
    CompressorFree(&mine);
    EXPECT_EQ(closes, 1);
}

TEST_F(PlaybackFixture, CancellingTheFileDialogWritesNothing) {
    CVideoPlayBackDlg dlg;
    dlg.m_hCapture = m_window.get();
    dlg.m_bmiCapture = Rgb24(320, 240);
    dlg.m_compressVars = Vars(kHandlerUncompressed);
    m_fileDialogs.AnswerNext(QString());
    Run(dlg, 1, [&] { dlg.SaveAction()->trigger(); });
    EXPECT_EQ(m_fileDialogs.Requests().size(), 1);
    EXPECT_TRUE(QDir(m_files.path()).isEmpty());
    EXPECT_EQ(m_boxes.Count(), 0);
}

TEST_F(PlaybackFixture, AFailedSaveIsReportedAndLeavesNoFile) {
    CVideoPlayBackDlg dlg;
    dlg.m_hCapture = m_window.get();
    dlg.m_bmiCapture = Rgb24(320, 240);
    dlg.m_compressVars = Vars(kHandlerUncompressed);
    // The folder "missing" does not exist, so the file cannot be created there.
    const QString path = FilePath(QStringLiteral("missing/picture.bmp"));
    m_fileDialogs.AnswerNext(path);
    Run(dlg, 1, [&] { dlg.SaveAction()->trigger(); });
    ASSERT_EQ(m_boxes.Count(), 1);
    EXPECT_EQ(m_boxes.Texts()[0], QStringLiteral("Fail to save the picture: ") + path);
    EXPECT_TRUE(QDir(m_files.path()).isEmpty());
}

TEST_F(PlaybackFixture, WithoutADriverEveryCaptureStepShowsItsMessageInOrderAndTheWindowStillOpens) {
    qunsetenv(capture::kDriverVariable); // no test pattern, and no devices: driver 0 cannot connect
    QWidget notACaptureWindow;
    const struct {
        const char* name;
        QWidget* handle;
    } cases[] = {
        {"capture window without a driver", m_window.get()},
        {"no window", nullptr},
        {"a window that is no capture window", &notACaptureWindow},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        m_boxes.Clear();
        CVideoPlayBackDlg dlg;
        dlg.m_hCapture = c.handle;
        dlg.m_bmiCapture = Rgb24(320, 240);
        dlg.m_compressVars = Vars(kFourCCMjpg);
        bool shown = false;
        int boxesBeforeShown = -1;
        Run(dlg, 0, [&] {
            shown = dlg.isVisible();
            boxesBeforeShown = m_boxes.Count();
            EXPECT_TRUE(AllBlack(PictureOf(dlg)));
            EXPECT_TRUE(dlg.SaveAction()->isEnabled()); // the codecs are ready all the same
        });
        EXPECT_EQ(m_boxes.Texts(), (QStringList{QStringLiteral("Driver Connect Failure"),
                                                QStringLiteral("Fail to set the video format"),
                                                QStringLiteral("fail to setCallbackOnFrame function")}));
        for (const ui::MessageBoxRequest& box : m_boxes.Boxes()) {
            EXPECT_EQ(box.flags, ui::MB_OK);
            EXPECT_EQ(box.caption, QStringLiteral("Tessmo"));
        }
        EXPECT_TRUE(shown);
        EXPECT_EQ(boxesBeforeShown, 3); // shown one after the other before the window opened
        EXPECT_FALSE(m_window->Connected());
        EXPECT_FALSE(m_window->HasFrameCallback());
        CompressorFree(&dlg.m_compressVars);
    }
}

TEST_F(PlaybackFixture, WithoutADecompressorThePictureStaysBlackAndNothingIsSaved) {
    CVideoPlayBackDlg dlg;
    dlg.m_hCapture = m_window.get();
    dlg.m_bmiCapture = Rgb24(320, 240);
    dlg.m_compressVars = Vars(kNoDecoderHandler, new PassThroughCodec(Mode::Compress));
    Run(dlg, 3, [&] {
        EXPECT_TRUE(AllBlack(PictureOf(dlg)));
        EXPECT_FALSE(dlg.SaveAction()->isEnabled());
        dlg.OnSavePicture();
    });
    EXPECT_EQ(m_boxes.Texts(), QStringList{QStringLiteral("Fail to get decompressor")});
    // The default caption, the library's title, as every other message of the window.
    EXPECT_EQ(m_boxes.Boxes()[0].caption, QStringLiteral("Tessmo"));
    EXPECT_EQ(m_boxes.Boxes()[0].flags, ui::MB_OK);
    EXPECT_TRUE(m_fileDialogs.Requests().isEmpty());
    CompressorFree(&dlg.m_compressVars);
}

TEST_F(PlaybackFixture, FailuresOfTheCodecStepsShowTheirMessagesInOrder) {
    // MJPEG takes no 32-bit pictures: the compression cannot start, and without its
    // format the decompression cannot begin.
    CVideoPlayBackDlg dlg;
    dlg.m_hCapture = m_window.get();
    dlg.m_bmiCapture = Rgb24(320, 240);
    dlg.m_bmiCapture.bmiHeader.biBitCount = 32;
    // Four bytes a pixel: the size has to agree with the bit count, so that the pixel format is
    // the only thing wrong.
    dlg.m_bmiCapture.bmiHeader.biSizeImage = 320 * 240 * 4;
    dlg.m_compressVars = Vars(kFourCCMjpg);
    Run(dlg, 2, [&] { EXPECT_TRUE(AllBlack(PictureOf(dlg))); });
    EXPECT_EQ(m_boxes.Texts(),
              (QStringList{QStringLiteral("ICSeqCompressFrameStart In InitCompressor ERROR"),
                           QStringLiteral(
                               "DecompressorBegin Error./n/rThe input or output format is not supported")}));
    CompressorFree(&dlg.m_compressVars);
}

TEST_F(PlaybackFixture, ADrawFailureIsReportedOncePerCall) {
    // The codec has to be installed before the window runs, since the window looks up its
    // decompressor by this handler code. The compressor below is a plain pass-through, so only the
    // decoded format is odd.
    InstallCodec(kTypeVideo, kSixteenHandler,
                 [](uint32_t, uint32_t h, Mode m) { return std::make_unique<OddFormats>(h, m, true); });
    for (int call = 0; call < 2; ++call) {
        m_boxes.Clear();
        CVideoPlayBackDlg dlg;
        dlg.m_hCapture = m_window.get();
        dlg.m_bmiCapture = Rgb24(320, 240);
        dlg.m_compressVars = Vars(kSixteenHandler, new PassThroughCodec(Mode::Compress));
        // At least five frames, and those of another 30 ms, fail to draw, yet one message is
        // expected. The second round expects it again, so the limit holds for one window and not
        // for the whole process.
        Run(dlg, 5, [&] { testsupport::Spin(30); });
        EXPECT_EQ(m_boxes.Texts(), QStringList{QStringLiteral("DrawDibDraw function error")}) << call;
        CompressorFree(&dlg.m_compressVars);
    }
    // The codec table outlives the test, so the entry is taken out again.
    RemoveCodec(kTypeVideo, kSixteenHandler);
}

TEST_F(PlaybackFixture, ShortFormatRecordsAreZeroFilledToAWholeRecord) {
    InstallCodec(kTypeVideo, kOddHandler,
                 [](uint32_t, uint32_t h, Mode m) { return std::make_unique<OddFormats>(h, m, false); });
    CVideoPlayBackDlg dlg;
    dlg.m_hCapture = m_window.get();
    dlg.m_bmiCapture = Rgb24(320, 240);
    dlg.m_compressVars = Vars(kOddHandler);
    QByteArray source;
    std::vector<uint8_t> decoded, format;
    Run(dlg, 2, [&] {
        // With the preview stopped no new frame comes in between, so the source and the decoded
        // bytes read below belong to the same frame.
        capture::Preview(m_window.get(), false);
        source = m_window->LastFrame();
        decoded = dlg.Decoded();
        format = dlg.DecodedFormat();
    });
    EXPECT_EQ(m_boxes.Count(), 0);
    ASSERT_EQ(format.size(), sizeof(BitmapInfo));
    // The codec fills 40 of the 44 bytes; the last four, the colour entry, have to be zero and not
    // leftover memory.
    EXPECT_EQ(std::vector<uint8_t>(format.begin() + 40, format.end()), std::vector<uint8_t>(4, 0));
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(decoded.data()), qsizetype(decoded.size())), source);
    CompressorFree(&dlg.m_compressVars);
    RemoveCodec(kTypeVideo, kOddHandler);
}

TEST_F(PlaybackFixture, ShortFramesAreSkipped) {
    CVideoPlayBackDlg dlg;
    dlg.m_hCapture = m_window.get();
    dlg.m_bmiCapture = Rgb24(320, 240);
    dlg.m_compressVars = Vars(kFourCCMjpg);
    Run(dlg, 2, [&] {
        // Stops the driver's own frames, so that only the frames passed in by hand below can
        // change the decoded picture.
        capture::Preview(m_window.get(), false);
        const std::vector<uint8_t> before = dlg.Decoded();
        std::vector<uint8_t> frame(230400, 0x80);
        capture::VideoHeader header;
        header.data = frame.data();
        // One byte less than the 320 * 240 * 3 = 230400 of a whole frame.
        header.bufferLength = header.bytesUsed = 230399;
        dlg.ProcessFrame(header);
        EXPECT_EQ(dlg.Decoded(), before);
        header.bytesUsed = 0;
        dlg.ProcessFrame(header);
        EXPECT_EQ(dlg.Decoded(), before);
        // Only bytesUsed changes and bufferLength stays at 230399, so it is bytesUsed that decides
        // whether a frame is whole.
        header.bytesUsed = 230400; // a whole frame is shown
        dlg.ProcessFrame(header);
        EXPECT_NE(dlg.Decoded(), before);
    });
    EXPECT_EQ(m_boxes.Count(), 0);
    CompressorFree(&dlg.m_compressVars);
}

TEST_F(PlaybackFixture, OnlyTheTopLeft320By240OfALargerPictureIsDrawn) {
    CVideoPlayBackDlg dlg;
    dlg.m_hCapture = m_window.get();
    dlg.m_bmiCapture = Rgb24(640, 480);
    dlg.m_compressVars = Vars(kHandlerUncompressed);
    Run(dlg, 2, [&] {
        capture::Preview(m_window.get(), false);
        EXPECT_EQ(dlg.ImageSize(), 640 * 480 * 3);
        const BitmapInfoHeader format = Rgb24Header(640, 480);
        // Cuts the same corner out of the decoded bytes without scaling; a window that shrank the
        // 640x480 picture to fit would differ.
        const QImage expected = DibDraw::ToImage(format, dlg.Decoded().data(), 0, 0, 320, 240)
                                    .convertToFormat(QImage::Format_RGB32);
        EXPECT_EQ(PictureOf(dlg), expected);
    });
    EXPECT_EQ(m_boxes.Count(), 0);
}

TEST_F(PlaybackFixture, TheWindowHasItsCaptionMenuAndPictureSize) {
    CVideoPlayBackDlg dlg;
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Playback window"));
    EXPECT_EQ(dlg.PictureRect().size(), QSize(320, 240));
    EXPECT_EQ(dlg.width(), 320);
    EXPECT_EQ(dlg.SaveAction()->text(), QStringLiteral("另存"));
    EXPECT_EQ(dlg.SaveAction()->data().toInt(), 32771);
    const QList<QMenuBar*> bars = dlg.findChildren<QMenuBar*>();
    ASSERT_EQ(bars.size(), 1);
    ASSERT_EQ(bars[0]->actions().size(), 1);
    EXPECT_EQ(bars[0]->actions()[0]->text(), QStringLiteral("另存图片"));
    EXPECT_EQ(dlg.pos(), QPoint(200, 0));
    // Found by assistive technology under its caption.
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(&dlg);
    ASSERT_NE(accessible, nullptr);
    EXPECT_EQ(accessible->text(QAccessible::Name), QStringLiteral("Playback window"));
    // Hours, minutes and seconds are padded to two digits each, so 14:05:09 becomes 14_05_09.
    EXPECT_EQ(CVideoPlayBackDlg::PictureFileName(QTime(14, 5, 9)), QStringLiteral("14_05_09.bmp"));
    EXPECT_EQ(CVideoPlayBackDlg::PictureFileName(QTime(0, 0, 0)), QStringLiteral("00_00_00.bmp"));
}
