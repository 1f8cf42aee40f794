#pragma once
// One opened compressor or decompressor, the stand-in for an installable video codec.
// A handle to it (a Codec*) may cross into another module, as a host's chosen
// compressor reaches the video library: every operation is virtual, so it always runs
// the code of the module that opened the codec.
//
// Format queries follow one pattern: with out == nullptr they return the size in bytes
// of the format record they would write (at least 40), otherwise they fill it and
// return kOk; a format the codec does not take gives kBadFormat.
#include <cstdint>

#include "platform/codec/BitmapInfo.h"

namespace codec {

enum : int {
    kOk = 0,
    kUnsupported = -1,
    kBadFormat = -2,
    kMemory = -3,
    kBadSize = -6,
    kError = -100,
};

enum class Mode { Compress, Decompress };

constexpr uint32_t kTypeVideo = FourCC('v', 'i', 'd', 'c');

class Codec {
public:
    Codec(uint32_t type, uint32_t handler, Mode mode) : m_type(type), m_handler(handler), m_mode(mode) {}
    virtual ~Codec() = default;
    Codec(const Codec&) = delete;
    Codec& operator=(const Codec&) = delete;

    uint32_t Type() const { return m_type; }
    uint32_t Handler() const { return m_handler; }
    Mode OpenMode() const { return m_mode; }

    virtual int CompressGetFormat(const BitmapInfoHeader* in, void* out);
    // The largest compressed frame for the pair of formats, in bytes.
    virtual int CompressGetSize(const BitmapInfoHeader* in, const BitmapInfoHeader* out);
    virtual int CompressBegin(const BitmapInfoHeader* in, const BitmapInfoHeader* out);
    // Compresses one picture into outBits (room for CompressGetSize bytes); the
    // compressed size goes to *outSize and to out->biSizeImage. quality is 0 to 10000,
    // or -1 for the codec's default.
    virtual int Compress(const BitmapInfoHeader* in, const void* inBits, BitmapInfoHeader* out, void* outBits,
                         uint32_t* outSize, bool* keyFrame, int quality);
    virtual int CompressEnd();

    virtual int DecompressGetFormat(const BitmapInfoHeader* in, void* out);
    virtual int DecompressBegin(const BitmapInfoHeader* in, const BitmapInfoHeader* out);
    // Decodes in->biSizeImage bytes of inBits into outBits (ImageSizeOf(*out) bytes).
    virtual int Decompress(const BitmapInfoHeader* in, const void* inBits, const BitmapInfoHeader* out,
                           void* outBits);
    virtual int DecompressEnd();

    // Called by CloseCodec before the codec is deleted; an error is reported there.
    virtual int Close();

private:
    uint32_t m_type;
    uint32_t m_handler;
    Mode m_mode;
};

} // namespace codec
