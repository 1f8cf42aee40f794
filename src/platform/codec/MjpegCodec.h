#pragma once
// Motion JPEG ("MJPG") through libjpeg-turbo: each frame is one baseline JPEG picture
// (4:2:0). Compresses 24-bit uncompressed pictures of either row order; decodes to
// 24-bit bottom-up pictures of the frame's own size.
#include "platform/codec/Codec.h"

namespace codec {

class MjpegCodec : public Codec {
public:
    explicit MjpegCodec(Mode mode);
    ~MjpegCodec() override;

    int CompressGetFormat(const BitmapInfoHeader* in, void* out) override;
    int CompressGetSize(const BitmapInfoHeader* in, const BitmapInfoHeader* out) override;
    int CompressBegin(const BitmapInfoHeader* in, const BitmapInfoHeader* out) override;
    int Compress(const BitmapInfoHeader* in, const void* inBits, BitmapInfoHeader* out, void* outBits,
                 uint32_t* outSize, bool* keyFrame, int quality) override;
    int CompressEnd() override;

    int DecompressGetFormat(const BitmapInfoHeader* in, void* out) override;
    int DecompressBegin(const BitmapInfoHeader* in, const BitmapInfoHeader* out) override;
    int Decompress(const BitmapInfoHeader* in, const void* inBits, const BitmapInfoHeader* out,
                   void* outBits) override;
    int DecompressEnd() override;

    // JPEG quality 1 to 100 for a codec quality of 0 to 10000 (-1: the default, 85).
    static int JpegQuality(int quality);
    // Decodes one JPEG picture of exactly width x height into 24-bit bottom-up rows.
    static bool DecodeBottomUp(void* handle, const void* data, uint32_t size, int32_t width, int32_t height,
                               void* outBits);

private:
    void* m_compressor = nullptr;   // tjhandle
    void* m_decompressor = nullptr; // tjhandle
};

} // namespace codec
