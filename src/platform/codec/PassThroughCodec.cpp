/*
 * Passes 24-bit pictures through uncompressed, the one change being that top-down rows are turned
 * bottom-up. Both directions share GetFormat, SameSize and CopyBottomUp, because the compressed
 * and plain forms are the same. No state is kept between calls, so Compress and Decompress check
 * their formats again and work without a begin.
 */
#include "platform/codec/PassThroughCodec.h"

#include <cstring>

namespace codec {
namespace {

// Keeps sizes within a signed int: 16384 pixels make a 49152-byte row, and 16384 such rows make
// 805306368 bytes.
constexpr int32_t kMaxSide = 16384;

int GetFormat(const BitmapInfoHeader* in, void* out) {
    if (!in || !PassThroughCodec::Accepts(*in))
        return kBadFormat;
    if (!out)
        return int(sizeof(BitmapInfo));
    BitmapInfo result{};
    // The height is made positive here because the output is bottom-up whatever the input's order.
    result.bmiHeader = Rgb24Header(in->biWidth, in->biHeight < 0 ? -in->biHeight : in->biHeight);
    std::memcpy(out, &result, sizeof result);
    return kOk;
}

// Compares with the absolute input height, so an input of -240 needs an output of +240; a top-down
// output is refused.
bool SameSize(const BitmapInfoHeader& in, const BitmapInfoHeader& out) {
    const int32_t inRows = in.biHeight < 0 ? -in.biHeight : in.biHeight;
    return out.biCompression == kBiRgb && out.biBitCount == 24 && out.biWidth == in.biWidth &&
           out.biHeight == inRows;
}

} // namespace

PassThroughCodec::PassThroughCodec(Mode mode) : Codec(kTypeVideo, FourCC('D', 'I', 'B', ' '), mode) {}

// The lower bound on the height also makes it safe for the other functions to negate it.
bool PassThroughCodec::Accepts(const BitmapInfoHeader& in) {
    return in.biCompression == kBiRgb && in.biBitCount == 24 && in.biWidth > 0 && in.biWidth <= kMaxSide &&
           in.biHeight != 0 && in.biHeight >= -kMaxSide && in.biHeight <= kMaxSide;
}

// Expects a format that Accepts has passed. outBits must hold the stride times the rows and must
// not overlap inBits, as the copies use memcpy.
void PassThroughCodec::CopyBottomUp(const BitmapInfoHeader& in, const void* inBits, void* outBits) {
    const uint32_t stride = DibStride(in.biWidth, 24);
    const int32_t rows = in.biHeight < 0 ? -in.biHeight : in.biHeight;
    if (in.biHeight > 0) {
        std::memcpy(outBits, inBits, size_t(stride) * size_t(rows));
        return;
    }
    const auto* src = static_cast<const uint8_t*>(inBits);
    auto* dst = static_cast<uint8_t*>(outBits);
    // Whole rows move with their padding: of 240 rows, source row 0 lands in row 239.
    for (int32_t y = 0; y < rows; ++y)
        std::memcpy(dst + size_t(rows - 1 - y) * stride, src + size_t(y) * stride, stride);
}

int PassThroughCodec::CompressGetFormat(const BitmapInfoHeader* in, void* out) {
    return GetFormat(in, out);
}

int PassThroughCodec::CompressGetSize(const BitmapInfoHeader* in, const BitmapInfoHeader*) {
    if (!in || !Accepts(*in))
        return kBadFormat;
    // ImageSizeOf ignores the sign of the height, so 320 by 240 and 320 by -240 both give 960 *
    // 240 = 230400 bytes.
    return int(ImageSizeOf(Rgb24Header(in->biWidth, in->biHeight)));
}

int PassThroughCodec::CompressBegin(const BitmapInfoHeader* in, const BitmapInfoHeader* out) {
    return in && out && Accepts(*in) && SameSize(*in, *out) ? kOk : kBadFormat;
}

int PassThroughCodec::Compress(const BitmapInfoHeader* in, const void* inBits, BitmapInfoHeader* out,
                               void* outBits, uint32_t* outSize, bool* keyFrame, int) {
    if (!in || !out || !inBits || !outBits || !Accepts(*in) || !SameSize(*in, *out))
        return kBadFormat;
    CopyBottomUp(*in, inBits, outBits);
    const uint32_t size = ImageSizeOf(Rgb24Header(in->biWidth, in->biHeight));
    // The size is the same for each frame of a format, and each frame is complete in itself, hence
    // a key frame.
    out->biSizeImage = size;
    if (outSize)
        *outSize = size;
    if (keyFrame)
        *keyFrame = true;
    return kOk;
}

int PassThroughCodec::DecompressGetFormat(const BitmapInfoHeader* in, void* out) {
    return GetFormat(in, out);
}

int PassThroughCodec::DecompressBegin(const BitmapInfoHeader* in, const BitmapInfoHeader* out) {
    return in && out && Accepts(*in) && SameSize(*in, *out) ? kOk : kBadFormat;
}

int PassThroughCodec::Decompress(const BitmapInfoHeader* in, const void* inBits, const BitmapInfoHeader* out,
                                 void* outBits) {
    if (!in || !out || !inBits || !outBits || !Accepts(*in) || !SameSize(*in, *out))
        return kBadFormat;
    // A frame shorter than a whole picture is refused, not read past its end.
    if (in->biSizeImage != 0 && in->biSizeImage < ImageSizeOf(Rgb24Header(in->biWidth, in->biHeight)))
        return kBadSize;
    // A biSizeImage of 0 is taken to mean a whole picture, so inBits must then hold the full
    // computed size.
    CopyBottomUp(*in, inBits, outBits);
    return kOk;
}

} // namespace codec
