#pragma once
// The device-independent bitmap format records that the capture and codec layers and
// the video library pass around: a 40-byte information header and, after it, one
// 4-byte colour entry (44 bytes in all). The layout is the standard bitmap file layout,
// little-endian, without padding.
#include <cstdint>

namespace codec {

#pragma pack(push, 1)
struct BitmapInfoHeader {
    uint32_t biSize = 40;
    int32_t biWidth = 0;
    int32_t biHeight = 0; // > 0: bottom-up rows; < 0: top-down rows
    uint16_t biPlanes = 1;
    uint16_t biBitCount = 0;
    uint32_t biCompression = 0; // kBiRgb or a four-character code
    uint32_t biSizeImage = 0;   // may be 0 for uncompressed pictures
    int32_t biXPelsPerMeter = 0;
    int32_t biYPelsPerMeter = 0;
    uint32_t biClrUsed = 0;
    uint32_t biClrImportant = 0;
};

struct RgbQuad {
    uint8_t rgbBlue = 0;
    uint8_t rgbGreen = 0;
    uint8_t rgbRed = 0;
    uint8_t rgbReserved = 0;
};

struct BitmapInfo {
    BitmapInfoHeader bmiHeader;
    RgbQuad bmiColors[1];
};
#pragma pack(pop)

static_assert(sizeof(BitmapInfoHeader) == 40);
static_assert(sizeof(BitmapInfo) == 44);

constexpr uint32_t FourCC(char a, char b, char c, char d) {
    return uint32_t(uint8_t(a)) | uint32_t(uint8_t(b)) << 8 | uint32_t(uint8_t(c)) << 16 |
           uint32_t(uint8_t(d)) << 24;
}

constexpr uint32_t kBiRgb = 0;
constexpr uint32_t kFourCCMjpg = FourCC('M', 'J', 'P', 'G');
constexpr uint32_t kFourCCYuy2 = FourCC('Y', 'U', 'Y', '2');

// Bytes of one row of an uncompressed picture (rows are padded to 4 bytes).
inline uint32_t DibStride(int32_t width, uint16_t bitCount) {
    const int64_t w = width < 0 ? -int64_t(width) : int64_t(width);
    return uint32_t(((w * bitCount + 31) / 32) * 4);
}

// The picture's size in bytes: biSizeImage, or for an uncompressed picture whose
// biSizeImage is 0 the size computed from width, height and bit count.
inline uint32_t ImageSizeOf(const BitmapInfoHeader& h) {
    if (h.biSizeImage != 0 || (h.biCompression != kBiRgb && h.biCompression != kFourCCYuy2))
        return h.biSizeImage;
    const int64_t rows = h.biHeight < 0 ? -int64_t(h.biHeight) : int64_t(h.biHeight);
    const int64_t size = int64_t(DibStride(h.biWidth, h.biBitCount)) * rows;
    return size > 0x7FFFFFFF ? 0 : uint32_t(size);
}

// A 24-bit bottom-up uncompressed format of the given size, biSizeImage filled in.
inline BitmapInfoHeader Rgb24Header(int32_t width, int32_t height) {
    BitmapInfoHeader h;
    h.biWidth = width;
    h.biHeight = height;
    h.biBitCount = 24;
    h.biCompression = kBiRgb;
    h.biSizeImage = ImageSizeOf(h);
    return h;
}

} // namespace codec
