#pragma once
// A device-independent bitmap in one piece: the colour table (2, 16 or 256 entries for
// 1, 4 or 8 bits per pixel; none otherwise) and the pixel rows, stored bottom-up, each
// row padded to a multiple of 4 bytes. Drawn unscaled.
#include <QImage>
#include <QPainter>
#include <cstdint>
#include <vector>

#include "platform/ui/Color.h"

class CDibImage {
public:
    CDibImage() = default;

    // Frees the old content; width, height and bits per pixel (1, 4, 8, 16, 24 or 32).
    // An empty size (or an unknown depth) leaves an empty image and returns false.
    bool Create(int width, int height, int bitsPerPixel);
    void CopyFrom(const CDibImage& other) { *this = other; }
    // One colour-table entry; indexes beyond the table are ignored.
    void SetPaletteEntry(int index, int red, int green, int blue);
    ui::COLORREF GetPaletteEntry(int index) const;
    // Every entry becomes (colour * percent + entry * (100 - percent)) / 100 per channel;
    // a percentage above 100 counts as 100.
    void BlendPalette(ui::COLORREF colour, int percent);
    // Every byte of the pixel rows := value.
    void Fill(uint8_t value);
    // One pixel, x from the left and y from the top; outside positions are ignored.
    // For 1, 4 and 8 bits the value is the colour-table index, otherwise 0x00RRGGBB.
    void SetPixel(int x, int y, uint32_t value);
    // The colour-table index at (x, y from the top) of an 8-bit image (0 outside).
    int GetPixelIndex(int x, int y) const;

    uint8_t* GetBits() { return m_bits.empty() ? nullptr : m_bits.data(); }
    const uint8_t* GetBits() const { return m_bits.empty() ? nullptr : m_bits.data(); }
    int Width() const { return m_width; }
    int Height() const { return m_height; }
    int BitsPerPixel() const { return m_bpp; }
    int RowLength() const { return m_rowLength; }
    int PaletteSize() const { return int(m_palette.size()); }
    bool IsEmpty() const { return m_bits.empty(); }

    QImage ToImage() const;
    void Draw(QPainter& p, int x, int y) const;

private:
    int m_width = 0;
    int m_height = 0;
    int m_bpp = 0;
    int m_rowLength = 0;
    std::vector<QRgb> m_palette;
    std::vector<uint8_t> m_bits;
};
