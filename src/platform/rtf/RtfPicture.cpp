/*
 * Turns the data of an RTF picture into an image, choosing the decoder by the kind its keywords
 * gave. PNG, JPEG, GIF and BMP data goes to Qt's reader, device bitmaps are unpacked by hand, and
 * metafiles are searched for the bitmaps they draw. Those bitmaps and plain DIBs meet in one
 * function, which checks their header and puts a file header in front for Qt's BMP loader. Sizes
 * are checked against the caps and the caller's pixel budget before pixels are decoded, and a
 * failure gives a null image.
 */
#include "platform/rtf/RtfPicture.h"

#include "platform/rtf/Rtf.h"

#include <QBuffer>
#include <QImageReader>
#include <QPainter>
#include <cstring>

namespace rtf {

namespace {

// Little-endian, without a range check: the caller has made sure that the bytes are there. 0x34
// 0x12 gives 0x1234.
quint16 U16(const QByteArray& d, qsizetype at) {
    return quint16(quint8(d[at])) | quint16(quint8(d[at + 1])) << 8;
}
quint32 U32(const QByteArray& d, qsizetype at) {
    return quint32(U16(d, at)) | quint32(U16(d, at + 2)) << 16;
}
void Put16(QByteArray& d, quint16 v) {
    d.append(char(v & 0xFF));
    d.append(char(v >> 8));
}
void Put32(QByteArray& d, quint32 v) {
    Put16(d, quint16(v & 0xFFFF));
    Put16(d, quint16(v >> 16));
}

// The sides are checked first, which keeps w * h at 100 million at most. A picture of 10000 by
// 2500 just fits kMaxPicturePixels.
bool SizeAllowed(qint64 w, qint64 h, qint64 pixelBudget) {
    if (w <= 0 || h <= 0 || w > kMaxPictureSide || h > kMaxPictureSide)
        return false;
    return w * h <= kMaxPicturePixels && w * h <= pixelBudget;
}

// PNG, JPEG, GIF or BMP data, whatever the picture's keyword said; nothing else
// (no format that could refer to other files).
QImage DecodeEncoded(const QByteArray& data, qint64 pixelBudget) {
    QByteArray format;
    if (data.startsWith("\x89PNG\r\n\x1a\n"))
        format = "png";
    else if (data.startsWith("\xff\xd8\xff"))
        format = "jpeg";
    else if (data.startsWith("GIF87a") || data.startsWith("GIF89a"))
        format = "gif";
    else if (data.startsWith("BM"))
        format = "bmp";
    else
        return {};
    QBuffer buffer;
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, format);
    reader.setDecideFormatFromContent(false);
    // The size claimed by the header is checked before pixels are decoded; an unknown size is -1
    // by -1 and is refused too. The image that was read is checked again, as it may differ from
    // the claim.
    const QSize size = reader.size();
    if (!SizeAllowed(size.width(), size.height(), pixelBudget))
        return {};
    QImage image;
    if (!reader.read(&image))
        return {};
    if (!SizeAllowed(image.width(), image.height(), pixelBudget))
        return {};
    return image;
}

// A device-dependent bitmap: rows of bits, top row first, no colour table.
QImage DecodeDeviceBitmap(const PictInfo& info, const QByteArray& data, qint64 pixelBudget) {
    const int w = info.picw, h = info.pich;
    if (!SizeAllowed(w, h, pixelBudget))
        return {};
    const int bpp = info.bitsPixel * std::max(1, info.planes);
    // Without a given row width, rows fill whole 16-bit words: 10 pixels of 1 bit take (10 + 15) /
    // 16 * 2 = 2 bytes.
    qint64 stride = info.widthBytes > 0 ? info.widthBytes : ((qint64(w) * bpp + 15) / 16) * 2;
    // The width must hold a full row and the data all rows, or the loops below would read past the
    // end.
    if (stride * 8 < qint64(w) * bpp || stride * h > data.size())
        return {};
    QImage image(w, h, QImage::Format_RGB32);
    if (image.isNull())
        return {};
    for (int y = 0; y < h; ++y) {
        const uchar* row = reinterpret_cast<const uchar*>(data.constData()) + stride * y;
        QRgb* outRow = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < w; ++x) {
            switch (bpp) {
            case 1:
                // The leftmost pixel is the top bit: pixel 10 is bit 0x20 of byte 1. A set bit is
                // white.
                outRow[x] = (row[x >> 3] & (0x80 >> (x & 7))) ? qRgb(255, 255, 255) : qRgb(0, 0, 0);
                break;
            case 8:
                // With no colour table to look in, the value is taken as a grey level.
                outRow[x] = qRgb(row[x], row[x], row[x]);
                break;
            case 16: {
                // Five bits for each colour, red on top; the scaling takes 31 to 31 * 255 / 31 =
                // 255.
                const int v = row[2 * x] | row[2 * x + 1] << 8;
                outRow[x] =
                    qRgb(((v >> 10) & 31) * 255 / 31, ((v >> 5) & 31) * 255 / 31, (v & 31) * 255 / 31);
                break;
            }
            case 24:
                outRow[x] = qRgb(row[3 * x + 2], row[3 * x + 1], row[3 * x]);
                break;
            case 32:
                outRow[x] = qRgb(row[4 * x + 2], row[4 * x + 1], row[4 * x]);
                break;
            default:
                return {};
            }
        }
    }
    return image;
}

// Walks the records, each starting with its type and its size in bytes, and keeps the largest
// bitmap found. A size below 8 or past the end stops the walk, so it moves forward with each
// record and stays within the data.
QImage DecodeEmf(const QByteArray& emf, qint64 pixelBudget) {
    // EMR_STRETCHDIBITS (81) and EMR_SETDIBITSTODEVICE (80) carry a DIB.
    QImage best;
    qsizetype at = 0;
    for (int count = 0; at + 8 <= emf.size() && count < 100000; ++count) {
        const quint32 type = U32(emf, at), size = U32(emf, at + 4);
        if (size < 8 || size > quint32(emf.size() - at))
            break;
        qsizetype offsets = type == 81 ? 48 : type == 80 ? 48 : -1;
        if (offsets >= 0 && size >= quint32(offsets + 16)) {
            const quint32 offBmi = U32(emf, at + offsets), cbBmi = U32(emf, at + offsets + 4);
            const quint32 offBits = U32(emf, at + offsets + 8), cbBits = U32(emf, at + offsets + 12);
            // Compared by subtraction, since offset plus length could wrap around in 32 bits.
            if (offBmi < size && cbBmi <= size - offBmi && offBits < size && cbBits <= size - offBits) {
                // Header and bits may lie apart in the record; DecodeDib wants one right after the
                // other.
                QByteArray dib = emf.mid(at + offBmi, cbBmi) + emf.mid(at + offBits, cbBits);
                QImage image = DecodeDib(dib, pixelBudget);
                if (!image.isNull() &&
                    qint64(image.width()) * image.height() > qint64(best.width()) * best.height())
                    best = image;
            }
        }
        if (type == 14) // EMR_EOF
            break;
        at += size;
    }
    return best;
}

} // namespace

// A DIB is a BMP file without its 14-byte file header. Its header is checked here first, then a
// file header is put in front and Qt loads the result.
QImage DecodeDib(const QByteArray& dib, qint64 pixelBudget) {
    if (dib.size() < 12)
        return {};
    const quint32 headerSize = U32(dib, 0);
    qint64 w = 0, h = 0;
    int bitCount = 0, paletteEntry = 4;
    quint32 compression = 0, colorsUsed = 0;
    // The old 12-byte header has 16-bit sizes and colour entries of 3 bytes instead of 4.
    if (headerSize == 12) {
        w = U16(dib, 4);
        h = U16(dib, 6);
        bitCount = U16(dib, 10);
        paletteEntry = 3;
    } else if (headerSize >= 40 && headerSize <= 124 && dib.size() >= qsizetype(headerSize)) {
        w = qint32(U32(dib, 4));
        h = qint32(U32(dib, 8));
        bitCount = U16(dib, 14);
        compression = U32(dib, 16);
        colorsUsed = U32(dib, 32);
    } else {
        return {};
    }
    // A negative height marks rows stored top first. 64 bits can hold the negated value of any
    // 32-bit height.
    const qint64 rows = h < 0 ? -h : h;
    if (!SizeAllowed(w, rows, pixelBudget))
        return {};
    if (bitCount != 1 && bitCount != 4 && bitCount != 8 && bitCount != 16 && bitCount != 24 && bitCount != 32)
        return {};
    if (compression != 0 && compression != 1 && compression != 2 && compression != 3 && compression != 6)
        return {};
    // A count of 0 means the full table: 16 entries for 4 bits, none above 8 bits.
    qint64 palette = colorsUsed ? colorsUsed : (bitCount <= 8 ? (1 << bitCount) : 0);
    if (palette > 256)
        return {};
    // After a 40-byte header the colour masks follow as 12 or 16 extra bytes; the longer headers
    // include them.
    qint64 masks = 0;
    if (headerSize == 40 && compression == 3)
        masks = 12;
    else if (headerSize == 40 && compression == 6)
        masks = 16;
    // For 4 bits under a 40-byte header this is 40 + 0 + 16 * 4 = 104.
    const qint64 bitsOffset = headerSize + masks + palette * paletteEntry;
    if (bitsOffset > dib.size())
        return {};
    // Rows are padded to 4 bytes: 5 pixels of 24 bits take (120 + 31) / 32 * 4 = 16. Run-length
    // data has no fixed length, so it is left to the loader.
    if (compression == 0 || compression == 3 || compression == 6) {
        const qint64 stride = ((w * bitCount + 31) / 32) * 4;
        if (bitsOffset + stride * rows > dib.size())
            return {};
    }
    QByteArray file("BM");
    Put32(file, quint32(14 + dib.size()));
    Put32(file, 0);
    Put32(file, quint32(14 + bitsOffset));
    file.append(dib);
    QImage image;
    if (!image.loadFromData(file, "BMP"))
        return {};
    return image;
}

// Steps over an optional 22-byte placeable header and the metafile's own header, then walks the
// records as DecodeEmf does, with sizes in 16-bit words.
QImage DecodeMetafileDib(const QByteArray& wmf, qint64 pixelBudget) {
    qsizetype at = 0;
    if (wmf.size() >= 22 && U32(wmf, 0) == 0x9AC6CDD7u)
        at = 22; // placeable header
    if (at + 18 > wmf.size())
        return {};
    const quint16 headerWords = U16(wmf, at + 2);
    if (headerWords < 9)
        return {};
    at += qsizetype(headerWords) * 2;
    QImage best;
    for (int count = 0; at + 6 <= wmf.size() && count < 100000; ++count) {
        const qint64 words = U32(wmf, at);
        const quint16 function = U16(wmf, at + 4);
        // The size and function fields alone take 3 words; a record of size 0 would keep the walk
        // in place.
        if (words < 3 || words * 2 > wmf.size() - at)
            break;
        qsizetype params = -1;
        switch (function) {
        case 0x0F43:
            params = 22;
            break;   // META_STRETCHDIB
        case 0x0B41: // META_DIBSTRETCHBLT
            // A call without a bitmap has a record of exactly the high byte of the function plus 3
            // words: 0x0B41 gives 11 + 3 = 14. Such a record is passed over.
            if (words != (function >> 8) + 3)
                params = 20;
            break;
        case 0x0940: // META_DIBBITBLT
            if (words != (function >> 8) + 3)
                params = 16;
            break;
        case 0x0D33:
            params = 18;
            break; // META_SETDIBTODEV
        default:
            break;
        }
        // params counts the bytes between the 6-byte record head and the bitmap. In a record of
        // 100 words, function 0x0F43 leaves 200 - 6 - 22 = 172 bytes.
        if (params >= 0 && 6 + params < words * 2) {
            QImage image = DecodeDib(wmf.mid(at + 6 + params, words * 2 - 6 - params), pixelBudget);
            if (!image.isNull() &&
                qint64(image.width()) * image.height() > qint64(best.width()) * best.height())
                best = image;
        }
        if (function == 0)
            break; // end of the metafile
        at += words * 2;
    }
    return best;
}

// The PNG and JPEG keywords share a decoder that goes by the data itself. A kind without a decoder
// gives a null image.
QImage DecodePicture(const PictInfo& info, const QByteArray& data, qint64 pixelBudget) {
    switch (info.kind) {
    case PictKind::Png:
    case PictKind::Jpeg:
        return DecodeEncoded(data, pixelBudget);
    case PictKind::Dib:
        return DecodeDib(data, pixelBudget);
    case PictKind::DeviceBitmap:
        return DecodeDeviceBitmap(info, data, pixelBudget);
    case PictKind::Metafile:
        return DecodeMetafileDib(data, pixelBudget);
    case PictKind::Emf:
        return DecodeEmf(data, pixelBudget);
    default:
        return {};
    }
}

QImage EmptyBox(int width, int height) {
    QImage image(std::max(1, width), std::max(1, height), QImage::Format_ARGB32_Premultiplied);
    if (image.isNull())
        return image;
    image.fill(Qt::transparent);
    // A box under 3 pixels on a side would be all frame, so it stays transparent. drawRect covers
    // one pixel more than the size passed, hence the - 1.
    if (width >= 3 && height >= 3) {
        QPainter p(&image);
        p.setPen(QColor(160, 160, 160));
        p.drawRect(0, 0, image.width() - 1, image.height() - 1);
    }
    return image;
}

} // namespace rtf
