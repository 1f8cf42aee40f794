#pragma once
// Decoding of RTF picture data (\pict) and the empty box that stands for a picture
// that cannot be decoded.
#include <QByteArray>
#include <QImage>

namespace rtf {

enum class PictKind { Unknown, Png, Jpeg, Dib, DeviceBitmap, Metafile, Emf, Mac };

struct PictInfo {
    PictKind kind = PictKind::Unknown;
    int picw = 0, pich = 0;                        // source size: pixels for bitmaps, 0.01 mm for metafiles
    int goalw = 0, goalh = 0;                      // wanted size in twips (0: not given)
    int scalex = 100, scaley = 100;                // percent
    int bitsPixel = 1, planes = 1, widthBytes = 0; // device bitmaps
};

// The picture, or a null image when the data cannot be decoded or the picture would
// exceed the caps (a side over kMaxPictureSide, more pixels than kMaxPicturePixels or
// than pixelBudget).
QImage DecodePicture(const PictInfo& info, const QByteArray& data, qint64 pixelBudget);
// A packed DIB (BITMAPINFOHEADER or BITMAPCOREHEADER, colour table, bits).
QImage DecodeDib(const QByteArray& dib, qint64 pixelBudget);
// The largest DIB drawn by a Windows metafile (placeable or not).
QImage DecodeMetafileDib(const QByteArray& wmf, qint64 pixelBudget);
// A transparent box with a thin grey frame.
QImage EmptyBox(int width, int height);

} // namespace rtf
