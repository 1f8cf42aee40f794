/*
 * Holds a bitmap as a colour table plus padded rows and converts it to a QImage for drawing.
 * Create sets size, table and zeroed rows together, and the other methods rely on these agreeing;
 * an empty m_bits means no image. The pixel methods take y from the top and flip it to the
 * bottom-up storage themselves, while GetBits hands out the rows as stored.
 */
#include "controls/DibImage.h"

#include <algorithm>

bool CDibImage::Create(int width, int height, int bitsPerPixel) {
    *this = CDibImage();
    const bool known = bitsPerPixel == 1 || bitsPerPixel == 4 || bitsPerPixel == 8 || bitsPerPixel == 16 ||
                       bitsPerPixel == 24 || bitsPerPixel == 32;
    if (width <= 0 || height <= 0 || !known)
        return false;
    m_width = width;
    m_height = height;
    m_bpp = bitsPerPixel;
    // Rounds the row up to whole 32-bit units: 5 pixels of 8 bits are 40 bits, (40 + 31) / 32 = 2
    // units, 8 bytes.
    m_rowLength = ((width * bitsPerPixel + 31) / 32) * 4;
    // The table has an entry for each value a pixel can hold, which is why ToImage can index it
    // unchecked.
    if (bitsPerPixel <= 8)
        m_palette.assign(size_t(1) << bitsPerPixel, qRgb(0, 0, 0));
    m_bits.assign(size_t(m_rowLength) * size_t(height), 0);
    return true;
}

void CDibImage::SetPaletteEntry(int index, int red, int green, int blue) {
    if (index < 0 || index >= int(m_palette.size()))
        return;
    // Channels wrap and are not clamped: 256 becomes 0.
    m_palette[size_t(index)] = qRgb(red & 0xFF, green & 0xFF, blue & 0xFF);
}

ui::COLORREF CDibImage::GetPaletteEntry(int index) const {
    if (index < 0 || index >= int(m_palette.size()))
        return 0;
    const QRgb c = m_palette[size_t(index)];
    return ui::RGB(qRed(c), qGreen(c), qBlue(c));
}

void CDibImage::BlendPalette(ui::COLORREF colour, int percent) {
    const int c = std::clamp(percent, 0, 100);
    // A COLORREF has red in the low byte, a QRgb has blue there, so the channels are taken apart
    // before mixing. At 25 percent, 200 over an entry of 100 gives (200 * 25 + 100 * 75) / 100 =
    // 125.
    const int kr = int(colour & 0xFF), kg = int((colour >> 8) & 0xFF), kb = int((colour >> 16) & 0xFF);
    for (QRgb& e : m_palette)
        e = qRgb((kr * c + qRed(e) * (100 - c)) / 100, (kg * c + qGreen(e) * (100 - c)) / 100,
                 (kb * c + qBlue(e) * (100 - c)) / 100);
}

void CDibImage::Fill(uint8_t value) {
    std::fill(m_bits.begin(), m_bits.end(), value);
}

void CDibImage::SetPixel(int x, int y, uint32_t value) {
    if (x < 0 || y < 0 || x >= m_width || y >= m_height || m_bits.empty())
        return;
    // The top line is stored last: in an image 10 high, y = 0 is stored row 9.
    uint8_t* row = m_bits.data() + size_t(m_height - 1 - y) * size_t(m_rowLength);
    switch (m_bpp) {
    case 1: {
        // The leftmost pixel is the highest bit: x = 10 is bit 5 of byte 1. The other bits of the
        // byte are kept.
        const int shift = 7 - (x % 8);
        row[x / 8] = uint8_t((row[x / 8] & ~(1 << shift)) | ((value & 1) << shift));
        break;
    }
    case 4: {
        // Even x uses the high half of the byte, odd x the low half.
        const int shift = (x % 2) ? 0 : 4;
        row[x / 2] = uint8_t((row[x / 2] & ~(0xF << shift)) | ((value & 0xF) << shift));
        break;
    }
    case 8:
        row[x] = uint8_t(value);
        break;
    case 16: { // 5-5-5
        // Keeps the top five bits of each channel: 0xFF8040 gives red 31, green 16, blue 8,
        // together 0x7E08, stored low byte first.
        const uint16_t v =
            uint16_t((((value >> 19) & 0x1F) << 10) | (((value >> 11) & 0x1F) << 5) | ((value >> 3) & 0x1F));
        row[x * 2] = uint8_t(v & 0xFF);
        row[x * 2 + 1] = uint8_t(v >> 8);
        break;
    }
    case 24:
    // With 32 bits the fourth byte is left as it was.
    case 32: {
        const int bytes = m_bpp / 8;
        row[x * bytes] = uint8_t(value & 0xFF);             // blue
        row[x * bytes + 1] = uint8_t((value >> 8) & 0xFF);  // green
        row[x * bytes + 2] = uint8_t((value >> 16) & 0xFF); // red
        break;
    }
    default:
        break;
    }
}

int CDibImage::GetPixelIndex(int x, int y) const {
    // 0 is a valid index too, so it does not by itself signal an outside position or another
    // depth.
    if (m_bpp != 8 || x < 0 || y < 0 || x >= m_width || y >= m_height)
        return 0;
    return m_bits[size_t(m_height - 1 - y) * size_t(m_rowLength) + size_t(x)];
}

QImage CDibImage::ToImage() const {
    if (m_bits.empty())
        return {};
    QImage img(m_width, m_height, QImage::Format_RGB32);
    for (int y = 0; y < m_height; ++y) {
        const uint8_t* row = m_bits.data() + size_t(m_height - 1 - y) * size_t(m_rowLength);
        auto* out = reinterpret_cast<QRgb*>(img.scanLine(y));
        for (int x = 0; x < m_width; ++x) {
            switch (m_bpp) {
            case 1:
                out[x] = m_palette[(row[x / 8] >> (7 - x % 8)) & 1];
                break;
            case 4:
                out[x] = m_palette[(row[x / 2] >> ((x % 2) ? 0 : 4)) & 0xF];
                break;
            case 8:
                out[x] = m_palette[row[x]];
                break;
            case 16: {
                const int v = row[x * 2] | (row[x * 2 + 1] << 8);
                // Shifting back leaves the low three bits 0, so a full channel of 31 becomes 248.
                out[x] = qRgb(((v >> 10) & 0x1F) << 3, ((v >> 5) & 0x1F) << 3, (v & 0x1F) << 3);
                break;
            }
            default: {
                const int bytes = m_bpp / 8;
                out[x] = qRgb(row[x * bytes + 2], row[x * bytes + 1], row[x * bytes]);
                break;
            }
            }
        }
    }
    return img;
}

void CDibImage::Draw(QPainter& p, int x, int y) const {
    if (m_bits.empty())
        return;
    // Converted anew on each call, so changed pixels or table entries show at the next draw, at
    // the cost of a full pass.
    p.drawImage(QPoint(x, y), ToImage());
}
