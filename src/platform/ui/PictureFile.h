#pragma once
// A picture file (a window's skin named by a file). An uncompressed 24- or 32-bit BMP,
// the form of the shipped window pictures, is read straight from the mapped file, and
// with a limit only its top-left part that far is converted; any other file is decoded
// by Qt's readers (and then cut to the limit).
#include <QImage>
#include <QSize>
#include <QString>

namespace ui {

// The picture, at most limit.width() x limit.height() of its top-left part when a
// limit is given (an invalid or empty limit: the whole picture); null when the file is
// missing or unreadable. Format_RGB32 for BMP files read directly.
QImage LoadPictureFile(const QString& path, const QSize& limit = QSize());

} // namespace ui
