#pragma once
// The program's pictures by resource id. They are drawn at build time (tools/artgen)
// and delivered as PNG files below the program directory:
//
//     <program dir>/System/res/<id>.png      e.g. System/res/198.png
//
// Bitmaps, icons and masks share the one numbering; a picture that is missing or
// unreadable gives a null image and the caller draws without it.
#include <QImage>
#include <QPixmap>
#include <QString>

namespace ui {

// "System/res/<id>.png", the path below the program directory.
QString ResourceRelativePath(int id);
// programDir + "/System/res/<id>.png".
QString ResourcePath(const QString& programDir, int id);
// The picture, or a null image. Each file is decoded once per process; every later
// call gets the same (implicitly shared) image, so a picture drawn by many buttons and
// dialogs costs one decode. A missing picture is not looked for again either.
QImage LoadResourceImage(const QString& programDir, int id);
// Forgets the decoded pictures (a test that rewrites a picture file).
void ClearResourceImageCache();

} // namespace ui
