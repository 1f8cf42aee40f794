#pragma once
// Draws device-independent bitmaps on a painter: the drawing context of the video
// library and of the capture window's preview. Takes 24- and 32-bit uncompressed
// pictures of either row order.
#include <QImage>

#include "platform/codec/BitmapInfo.h"

class QPainter;

namespace codec {

class DibDraw {
public:
    // Whether Draw can show pictures of this format.
    static bool CanDraw(const BitmapInfoHeader& h);

    // Draws the source rectangle (from the picture's top-left corner, clipped to the
    // picture) at (x, y); a destination width or height below 0 takes the source's,
    // another size scales. False, with nothing drawn, for a format it cannot draw or
    // missing bits.
    bool Draw(QPainter& painter, int x, int y, int width, int height, const BitmapInfoHeader* format,
              const void* bits, int srcX, int srcY, int srcWidth, int srcHeight);

    // The part of a picture as an image (null when the format cannot be drawn).
    static QImage ToImage(const BitmapInfoHeader& format, const void* bits, int srcX, int srcY, int srcWidth,
                          int srcHeight);

private:
    QImage m_image; // kept between calls so a draw of the same size allocates nothing
};

} // namespace codec
