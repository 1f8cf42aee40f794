/*
 * Wraps two TurboJPEG handles, one for each direction, behind the codec interface. The format
 * queries describe the other side of a conversion, the begin calls check the pair of formats and
 * create the handle on first use, and the handles then live until the destructor. Compression
 * takes the inputs that PassThroughCodec accepts; decoding goes through DecodeBottomUp, which
 * needs a picture of exactly the announced size.
 */
#include "platform/codec/MjpegCodec.h"

#include <cstring>
#include <turbojpeg.h>

#include "platform/codec/PassThroughCodec.h"

namespace codec {
namespace {

// Accepts the code in all upper or all lower case. The height must be positive, because the
// records made here describe bottom-up pictures.
bool IsMjpeg(const BitmapInfoHeader& h) {
    return (h.biCompression == kFourCCMjpg || h.biCompression == FourCC('m', 'j', 'p', 'g')) &&
           h.biWidth > 0 && h.biWidth <= 16384 && h.biHeight > 0 && h.biHeight <= 16384;
}

} // namespace

MjpegCodec::MjpegCodec(Mode mode) : Codec(kTypeVideo, kFourCCMjpg, mode) {}

MjpegCodec::~MjpegCodec() {
    // Either handle may still be null, since it is created when its direction is first used.
    if (m_compressor)
        tjDestroy(m_compressor);
    if (m_decompressor)
        tjDestroy(m_decompressor);
}

// Divides by 100 and limits the result to 1 to 100: 7500 gives 75, while 50 divides to 0 and is
// raised to 1.
int MjpegCodec::JpegQuality(int quality) {
    if (quality < 0)
        return 85;
    const int q = quality / 100;
    return q < 1 ? 1 : q > 100 ? 100 : q;
}

int MjpegCodec::CompressGetFormat(const BitmapInfoHeader* in, void* out) {
    if (!in || !PassThroughCodec::Accepts(*in))
        return kBadFormat;
    if (!out)
        return int(sizeof(BitmapInfo));
    BitmapInfo result{};
    result.bmiHeader.biWidth = in->biWidth;
    result.bmiHeader.biHeight = in->biHeight < 0 ? -in->biHeight : in->biHeight;
    result.bmiHeader.biBitCount = 24;
    result.bmiHeader.biCompression = kFourCCMjpg;
    // This is the worst-case size for the dimensions; Compress later replaces it with the real
    // length of each frame.
    result.bmiHeader.biSizeImage = uint32_t(tjBufSize(in->biWidth, result.bmiHeader.biHeight, TJSAMP_420));
    std::memcpy(out, &result, sizeof result);
    return kOk;
}

int MjpegCodec::CompressGetSize(const BitmapInfoHeader* in, const BitmapInfoHeader*) {
    if (!in || !PassThroughCodec::Accepts(*in))
        return kBadFormat;
    // Compress passes the same bound to the library, so a buffer of this size is enough for it.
    return int(tjBufSize(in->biWidth, in->biHeight < 0 ? -in->biHeight : in->biHeight, TJSAMP_420));
}

int MjpegCodec::CompressBegin(const BitmapInfoHeader* in, const BitmapInfoHeader* out) {
    if (!in || !out || !PassThroughCodec::Accepts(*in) || !IsMjpeg(*out) || out->biWidth != in->biWidth)
        return kBadFormat;
    // A handle from an earlier sequence is reused, as CompressEnd does not destroy it.
    if (!m_compressor)
        m_compressor = tjInitCompress();
    return m_compressor ? kOk : kMemory;
}

int MjpegCodec::Compress(const BitmapInfoHeader* in, const void* inBits, BitmapInfoHeader* out, void* outBits,
                         uint32_t* outSize, bool* keyFrame, int quality) {
    if (!in || !out || !inBits || !outBits || !PassThroughCodec::Accepts(*in))
        return kBadFormat;
    // A caller that skipped CompressBegin gets the handle here, after the same format checks.
    if (!m_compressor && CompressBegin(in, out) != kOk)
        return kError;
    const int rows = in->biHeight < 0 ? -in->biHeight : in->biHeight;
    auto* dst = static_cast<unsigned char*>(outBits);
    // Goes in as the buffer's capacity and comes back as the length of the JPEG data.
    unsigned long size = tjBufSize(in->biWidth, rows, TJSAMP_420);
    // TJFLAG_NOREALLOC stops the library from replacing the caller's buffer. The bottom-up flag
    // follows the sign of the height, so either row order gives an upright JPEG.
    const int flags = TJFLAG_NOREALLOC | (in->biHeight > 0 ? TJFLAG_BOTTOMUP : 0);
    if (tjCompress2(m_compressor, static_cast<const unsigned char*>(inBits), in->biWidth,
                    int(DibStride(in->biWidth, 24)), rows, TJPF_BGR, &dst, &size, TJSAMP_420,
                    JpegQuality(quality), flags) != 0)
        return kError;
    out->biSizeImage = uint32_t(size);
    if (outSize)
        *outSize = uint32_t(size);
    // Each JPEG decodes without its neighbours, so every frame is a key frame.
    if (keyFrame)
        *keyFrame = true;
    return kOk;
}

int MjpegCodec::CompressEnd() {
    return kOk;
}

int MjpegCodec::DecompressGetFormat(const BitmapInfoHeader* in, void* out) {
    if (!in || !IsMjpeg(*in))
        return kBadFormat;
    if (!out)
        return int(sizeof(BitmapInfo));
    BitmapInfo result{};
    result.bmiHeader = Rgb24Header(in->biWidth, in->biHeight);
    std::memcpy(out, &result, sizeof result);
    return kOk;
}

int MjpegCodec::DecompressBegin(const BitmapInfoHeader* in, const BitmapInfoHeader* out) {
    // The output must match in width and height because decoding does not scale.
    if (!in || !out || !IsMjpeg(*in) || out->biCompression != kBiRgb || out->biBitCount != 24 ||
        out->biWidth != in->biWidth || out->biHeight != in->biHeight)
        return kBadFormat;
    if (!m_decompressor)
        m_decompressor = tjInitDecompress();
    return m_decompressor ? kOk : kMemory;
}

// The handle is a parameter, so a caller with its own decompressor can use this without a codec
// object. outBits needs DibStride(width, 24) * height bytes.
bool MjpegCodec::DecodeBottomUp(void* handle, const void* data, uint32_t size, int32_t width, int32_t height,
                                void* outBits) {
    if (!handle || !data || size == 0)
        return false;
    int w = 0, h = 0, subsampling = 0, colorspace = 0;
    auto* jpeg = static_cast<const unsigned char*>(data);
    // The header is read before any pixel is written, so a mismatch leaves outBits unchanged.
    if (tjDecompressHeader3(handle, jpeg, size, &w, &h, &subsampling, &colorspace) != 0)
        return false;
    // A picture of another size would not fit the output (or would leave part of it old).
    if (w != width || h != height)
        return false;
    const int r = tjDecompress2(handle, jpeg, size, static_cast<unsigned char*>(outBits), width,
                                int(DibStride(width, 24)), height, TJPF_BGR, TJFLAG_BOTTOMUP);
    // A warning (a damaged but decodable frame) still gives a picture.
    return r == 0 || tjGetErrorCode(handle) == TJERR_WARNING;
}

// in->biSizeImage must hold the byte count of this frame's JPEG data; 0 ends in kError because
// DecodeBottomUp refuses empty data.
int MjpegCodec::Decompress(const BitmapInfoHeader* in, const void* inBits, const BitmapInfoHeader* out,
                           void* outBits) {
    if (!in || !out || !inBits || !outBits || !IsMjpeg(*in) || out->biWidth != in->biWidth ||
        out->biHeight != in->biHeight || out->biBitCount != 24)
        return kBadFormat;
    if (!m_decompressor && DecompressBegin(in, out) != kOk)
        return kError;
    return DecodeBottomUp(m_decompressor, inBits, in->biSizeImage, in->biWidth, in->biHeight, outBits)
               ? kOk
               : kError;
}

// The decompressor stays for the next sequence.
int MjpegCodec::DecompressEnd() {
    return kOk;
}

} // namespace codec
