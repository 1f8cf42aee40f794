#pragma once
// The uncompressed codec ("DIB "): 24-bit pictures pass unchanged; a top-down input
// comes out bottom-up.
#include "platform/codec/Codec.h"

namespace codec {

class PassThroughCodec : public Codec {
public:
    explicit PassThroughCodec(Mode mode);

    int CompressGetFormat(const BitmapInfoHeader* in, void* out) override;
    int CompressGetSize(const BitmapInfoHeader* in, const BitmapInfoHeader* out) override;
    int CompressBegin(const BitmapInfoHeader* in, const BitmapInfoHeader* out) override;
    int Compress(const BitmapInfoHeader* in, const void* inBits, BitmapInfoHeader* out, void* outBits,
                 uint32_t* outSize, bool* keyFrame, int quality) override;

    int DecompressGetFormat(const BitmapInfoHeader* in, void* out) override;
    int DecompressBegin(const BitmapInfoHeader* in, const BitmapInfoHeader* out) override;
    int Decompress(const BitmapInfoHeader* in, const void* inBits, const BitmapInfoHeader* out,
                   void* outBits) override;

    // The formats this codec takes: 24-bit uncompressed, a sane size.
    static bool Accepts(const BitmapInfoHeader& in);
    // Copies a 24-bit picture into bottom-up rows of the same size.
    static void CopyBottomUp(const BitmapInfoHeader& in, const void* inBits, void* outBits);
};

} // namespace codec
