// The codec layer: the MJPEG and pass-through codecs through the sequential
// compression and the decompression calls, the formats they give, and what they refuse.
#include <QByteArray>
#include <gtest/gtest.h>
#include <vector>

#include "capture/Psnr.h"
#include "platform/capture/SyntheticDriver.h"
#include "platform/codec/Codecs.h"
#include "platform/codec/MjpegCodec.h"

using namespace codec;

namespace {

// The image size is filled in last because it is computed from the width, height and depth set
// before it. A negative height stands for top-down rows. Values are passed on unchecked, so the
// refusal tests can build unusable formats with it too.
BitmapInfo Format(int width, int height, int bits = 24) {
    BitmapInfo f{};
    f.bmiHeader.biWidth = width;
    f.bmiHeader.biHeight = height;
    f.bmiHeader.biBitCount = uint16_t(bits);
    f.bmiHeader.biSizeImage = ImageSizeOf(f.bmiHeader);
    return f;
}

// The picture depends only on the format and the frame number, which lets a test draw its expected
// result separately. Formats of height 240 and -240 with the same frame number give the same
// picture with its rows stored in opposite order.
std::vector<uint8_t> Pattern(const BitmapInfo& f, int frame = 7) {
    std::vector<uint8_t> bits(ImageSizeOf(f.bmiHeader));
    capture::SyntheticDriver::Pattern(frame, f.bmiHeader, bits.data());
    return bits;
}

// Compresses one picture with a fresh compressor of the handler and decodes it again.
struct RoundTrip {
    std::vector<uint8_t> decoded;
    BitmapInfoHeader decodedFormat;
    // Stays 0 when the compressor cannot be opened.
    int32_t compressedSize = 0;
};

// Runs the whole chain: open a compressor, start a sequence, compress one frame, then feed it to a
// separate decoder in the format that the decoder itself proposes. Checks are EXPECTs since the
// function returns a value; the steps that would use a null pointer from compression are guarded
// by hand.
RoundTrip CompressAndDecode(uint32_t handler, const BitmapInfo& in, const std::vector<uint8_t>& bits,
                            int quality = kQualityDefault) {
    RoundTrip result;
    CompressorVars vars;
    vars.type = kTypeVideo;
    vars.handler = handler;
    vars.quality = quality;
    vars.compressor = OpenCodec(kTypeVideo, handler, Mode::Compress);
    EXPECT_NE(vars.compressor, nullptr);
    if (!vars.compressor)
        return result;
    EXPECT_TRUE(SeqCompressFrameStart(&vars, &in));
    bool key = false;
    const void* data = SeqCompressFrame(&vars, 0, bits.data(), &key, &result.compressedSize);
    EXPECT_NE(data, nullptr);
    // The first frame of a sequence has no earlier one to build on, so it must be reported as a
    // key frame.
    EXPECT_TRUE(key);
    Codec* decoder = OpenCodec(kTypeVideo, handler, Mode::Decompress);
    EXPECT_NE(decoder, nullptr);
    BitmapInfoHeader compressed = vars.outFormat->bmiHeader;
    // The decoder learns the length of the frame from this field, so it has to hold the size just
    // produced. The header is a copy, which leaves the format kept in the compressor variables
    // alone.
    compressed.biSizeImage = uint32_t(result.compressedSize);
    BitmapInfo out{};
    // With a null output the call returns the number of bytes the format needs; with a buffer it
    // fills the format and returns kOk.
    EXPECT_EQ(decoder->DecompressGetFormat(&compressed, nullptr), int(sizeof(BitmapInfo)));
    EXPECT_EQ(decoder->DecompressGetFormat(&compressed, &out), kOk);
    EXPECT_EQ(decoder->DecompressBegin(&compressed, &out.bmiHeader), kOk);
    result.decodedFormat = out.bmiHeader;
    result.decoded.assign(ImageSizeOf(out.bmiHeader), 0);
    if (data) {
        EXPECT_EQ(decoder->Decompress(&compressed, data, &out.bmiHeader, result.decoded.data()), kOk);
    }
    decoder->DecompressEnd();
    CloseCodec(decoder);
    // The compressed frame was not copied, so the sequence stays open until decoding is done.
    // CompressorFree comes last, as it also closes the compressor.
    SeqCompressFrameEnd(&vars);
    CompressorFree(&vars);
    return result;
}

} // namespace

TEST(Codec, PassThroughKeepsEveryByteAndTurnsTopDownRowsBottomUp) {
    for (const int height : {240, -240}) {
        SCOPED_TRACE(height);
        const BitmapInfo in = Format(322, height); // 322 * 3 is not a multiple of 4: padded rows
        const std::vector<uint8_t> bits = Pattern(in);
        // A row of 322 pixels is 966 bytes, padded to 968. The comparison below covers whole
        // buffers, so the two padding bytes of each row have to match as well.
        const RoundTrip r = CompressAndDecode(kHandlerUncompressed, in, bits);
        EXPECT_EQ(r.decodedFormat.biHeight, 240);
        EXPECT_EQ(r.decodedFormat.biBitCount, 24);
        EXPECT_EQ(r.decodedFormat.biCompression, kBiRgb);
        // The decoded picture is the pattern in bottom-up rows.
        EXPECT_EQ(r.decoded, Pattern(Format(322, 240)));
    }
}

TEST(Codec, MjpegRoundTripIsCloseToTheSourceAndSmall) {
    for (const auto& [width, height] : {std::pair{320, 240}, {1280, 720}, {320, -240}}) {
        SCOPED_TRACE(testing::Message() << width << "x" << height);
        const BitmapInfo in = Format(width, height);
        const std::vector<uint8_t> bits = Pattern(in);
        const RoundTrip r = CompressAndDecode(kFourCCMjpg, in, bits);
        // Fatal on purpose: the PSNR below reads expected.size() bytes from both buffers and would
        // run past a shorter decoded one.
        ASSERT_EQ(r.decoded.size(), ImageSizeOf(Format(width, std::abs(height)).bmiHeader));
        EXPECT_EQ(r.decodedFormat.biHeight, std::abs(height)); // bottom-up
        const std::vector<uint8_t> expected = Pattern(Format(width, std::abs(height)));
        const double psnr = testsupport::Psnr(r.decoded.data(), expected.data(), expected.size());
        EXPECT_GT(psnr, 30.0);
        // For 320 x 240 the limit is 230400 / 4, or 57600 bytes.
        EXPECT_LT(size_t(r.compressedSize), bits.size() / 4);
        RecordProperty("psnr", std::to_string(psnr));
        std::printf("MJPEG %dx%d: PSNR %.2f dB, %d bytes a frame\n", width, height, psnr, r.compressedSize);
    }
}

TEST(Codec, MjpegQualityFollowsTheCompressorVariables) {
    // Compressor quality runs from 0 to 10000 and JPEG quality from 1 to 100. So 5000 becomes 50,
    // 0 is raised to 1, 20000 is held at 100, and the default value maps to 85 instead of being
    // scaled.
    const struct {
        int quality, jpeg;
    } cases[] = {{kQualityDefault, 85}, {0, 1}, {5000, 50}, {10000, 100}, {20000, 100}};
    for (const auto& c : cases)
        EXPECT_EQ(MjpegCodec::JpegQuality(c.quality), c.jpeg) << c.quality;
    // A lower quality gives a smaller frame.
    const BitmapInfo in = Format(320, 240);
    const std::vector<uint8_t> bits = Pattern(in);
    EXPECT_LT(CompressAndDecode(kFourCCMjpg, in, bits, 2000).compressedSize,
              CompressAndDecode(kFourCCMjpg, in, bits, 9500).compressedSize);
}

TEST(Codec, OpenFindsCodecsByTypeAndHandlerIgnoringCase) {
    Codec* lower = OpenCodec(FourCC('V', 'I', 'D', 'C'), FourCC('m', 'j', 'p', 'g'), Mode::Decompress);
    ASSERT_NE(lower, nullptr);
    // The codec was asked for in lower case but reports the handler constant, so callers can
    // compare Handler() directly.
    EXPECT_EQ(lower->Handler(), kFourCCMjpg);
    EXPECT_EQ(CloseCodec(lower), kOk);
    // Three ways to find nothing: an unknown handler, a known handler under the wrong type, and a
    // handler of 0, which is not taken as a request for just any codec.
    EXPECT_EQ(OpenCodec(kTypeVideo, FourCC('X', 'V', 'I', 'D'), Mode::Compress), nullptr);
    EXPECT_EQ(OpenCodec(FourCC('a', 'u', 'd', 'c'), kFourCCMjpg, Mode::Compress), nullptr);
    EXPECT_EQ(OpenCodec(kTypeVideo, 0, Mode::Compress), nullptr);
}

TEST(Codec, InstalledCodecsComeFirstAndCanBeRemoved) {
    // Its only purpose is to be recognisable: CloseCodec passes on what Close returns, so kError
    // tells this codec from the built-in one, which closes with kOk. Both use the same type and
    // handler, so the handler could not tell them apart.
    struct Marker : Codec {
        Marker() : Codec(kTypeVideo, kFourCCMjpg, Mode::Compress) {}
        int Close() override { return kError; }
    };
    EXPECT_FALSE(InstallCodec(kTypeVideo, kFourCCMjpg, nullptr));
    ASSERT_TRUE(InstallCodec(kTypeVideo, kFourCCMjpg,
                             [](uint32_t, uint32_t, Mode) { return std::make_unique<Marker>(); }));
    Codec* c = OpenCodec(kTypeVideo, kFourCCMjpg, Mode::Compress);
    EXPECT_EQ(CloseCodec(c), kError); // the installed one
    // Installed codecs are not tied to an object of this test, so leaving the marker in place
    // would make later MJPEG tests in the same process open it.
    RemoveCodec(kTypeVideo, kFourCCMjpg);
    c = OpenCodec(kTypeVideo, kFourCCMjpg, Mode::Compress);
    EXPECT_EQ(CloseCodec(c), kOk); // the built-in one again
}

TEST(Codec, UnsupportedInputFormatsAreRefusedWithNothingLeftAllocated) {
    for (const uint32_t handler : {kFourCCMjpg, kHandlerUncompressed}) {
        SCOPED_TRACE(handler);
        CompressorVars vars;
        vars.compressor = OpenCodec(kTypeVideo, handler, Mode::Compress);
        ASSERT_NE(vars.compressor, nullptr);
        // Two unsupported depths, then a zero width and a zero height. The same variables go
        // through all four without SeqCompressFrameEnd in between, which works because a refused
        // start leaves no buffers behind.
        for (const BitmapInfo& in :
             {Format(320, 240, 16), Format(320, 240, 32), Format(0, 240), Format(320, 0)}) {
            EXPECT_EQ(vars.compressor->CompressGetFormat(&in.bmiHeader, nullptr), kBadFormat);
            EXPECT_FALSE(SeqCompressFrameStart(&vars, &in));
            EXPECT_EQ(vars.inFormat, nullptr);
            EXPECT_EQ(vars.outBits, nullptr);
        }
        int32_t size = 0;
        // Far less than a frame of any usual size, so the call has to notice that no sequence is
        // running before it touches the picture.
        const std::vector<uint8_t> bits(1000);
        EXPECT_EQ(SeqCompressFrame(&vars, 0, bits.data(), nullptr, &size), nullptr); // no sequence
        CompressorFree(&vars);
        EXPECT_EQ(vars.compressor, nullptr);
    }
}

// One decoder set up for 320 x 240 gets three bad frames in turn. Only biSizeImage changes between
// them, as it carries the length of the frame at hand. Each refusal must leave the decoder usable
// for the next call.
TEST(Codec, BadOrShortFramesAreRefusedWithoutReadingPastThem) {
    Codec* mjpeg = OpenCodec(kTypeVideo, kFourCCMjpg, Mode::Decompress);
    BitmapInfoHeader in{};
    in.biWidth = 320;
    in.biHeight = 240;
    in.biBitCount = 24;
    in.biCompression = kFourCCMjpg;
    const BitmapInfoHeader out = Rgb24Header(320, 240);
    ASSERT_EQ(mjpeg->DecompressBegin(&in, &out), kOk);
    std::vector<uint8_t> picture(ImageSizeOf(out));
    // A JPEG stream begins with the bytes FF D8, so a run of 'x' is rejected as no JPEG at all,
    // whatever its length.
    const QByteArray garbage(5000, 'x');
    in.biSizeImage = uint32_t(garbage.size());
    EXPECT_EQ(mjpeg->Decompress(&in, garbage.constData(), &out, picture.data()), kError);
    in.biSizeImage = 0;
    EXPECT_EQ(mjpeg->Decompress(&in, garbage.constData(), &out, picture.data()), kError);

    // A JPEG picture of another size than the format does not fit the output.
    const BitmapInfo small = Format(160, 120);
    CompressorVars vars;
    vars.compressor = OpenCodec(kTypeVideo, kFourCCMjpg, Mode::Compress);
    ASSERT_TRUE(SeqCompressFrameStart(&vars, &small));
    int32_t size = 0;
    const std::vector<uint8_t> bits = Pattern(small);
    const void* jpeg = SeqCompressFrame(&vars, 0, bits.data(), nullptr, &size);
    ASSERT_NE(jpeg, nullptr);
    // This frame is a valid JPEG with its correct length, so only its 160 x 120 picture, against
    // the 320 x 240 output, can cause the refusal.
    in.biSizeImage = uint32_t(size);
    EXPECT_EQ(mjpeg->Decompress(&in, jpeg, &out, picture.data()), kError);
    SeqCompressFrameEnd(&vars);
    CompressorFree(&vars);
    CloseCodec(mjpeg);

    Codec* plain = OpenCodec(kTypeVideo, kHandlerUncompressed, Mode::Decompress);
    const BitmapInfo raw = Format(320, 240);
    BitmapInfoHeader shortFrame = raw.bmiHeader;
    // One byte short: 230399 where the picture needs 230400. The buffer itself is full size, so
    // the refusal must come from the stated length.
    shortFrame.biSizeImage = raw.bmiHeader.biSizeImage - 1;
    EXPECT_EQ(plain->Decompress(&shortFrame, picture.data(), &out, picture.data()), kBadSize);
    CloseCodec(plain);
}

TEST(Codec, ImageSizeIsComputedWhenTheFormatLeavesItZero) {
    const struct {
        int width, height, bits;
        uint32_t size;
    } cases[] = {{320, 240, 24, 230400}, {321, 240, 24, 964 * 240}, {320, -240, 32, 307200}, {1, 1, 24, 4}};
    for (const auto& c : cases) {
        BitmapInfoHeader h;
        h.biWidth = c.width;
        h.biHeight = c.height;
        h.biBitCount = uint16_t(c.bits);
        EXPECT_EQ(ImageSizeOf(h), c.size) << c.width << "x" << c.height;
    }
    BitmapInfoHeader jpeg;
    jpeg.biWidth = 320;
    jpeg.biHeight = 240;
    jpeg.biCompression = kFourCCMjpg;
    EXPECT_EQ(ImageSizeOf(jpeg), 0u); // a compressed size cannot be computed
}

TEST(Codec, EndingASequenceLeavesTheCompressorOpenForTheNext) {
    const BitmapInfo in = Format(320, 240);
    const std::vector<uint8_t> bits = Pattern(in);
    CompressorVars vars;
    vars.compressor = OpenCodec(kTypeVideo, kFourCCMjpg, Mode::Compress);
    for (int round = 0; round < 2; ++round) {
        ASSERT_TRUE(SeqCompressFrameStart(&vars, &in)) << round;
        int32_t size = 0;
        EXPECT_NE(SeqCompressFrame(&vars, 0, bits.data(), nullptr, &size), nullptr);
        // The counter reads 1 in both rounds, so starting a sequence resets it; otherwise the
        // second round would end at 2.
        EXPECT_EQ(vars.frame, 1);
        SeqCompressFrameEnd(&vars);
        // Ending a sequence drops the output buffer but keeps the compressor, which the second
        // round uses without opening it again. Only CompressorFree, after the loop, closes it.
        EXPECT_NE(vars.compressor, nullptr);
        EXPECT_EQ(vars.outBits, nullptr);
    }
    CompressorFree(&vars);
}
