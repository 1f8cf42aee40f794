#pragma once
// Fonts as the dialogs name them: a face and a size in points (or tenths of a point),
// sized in pixels at a fixed 96 dpi so that layouts do not depend on the display.
// Faces the system does not have are replaced: "微软雅黑", "黑体" and "粗体" by
// Noto Sans CJK SC, "宋体" by Noto Serif CJK SC, "Arial" by Liberation Sans.
#include <QFont>
#include <QString>

namespace ui {

// The installed family that stands for a face name.
QString SubstituteFace(const QString& face);
// A font of the face at the size in points (pixel size = points * 96 / 72, rounded).
QFont MakeFont(const QString& face, double points, bool bold = false, bool italic = false);
// A font given in tenths of a point (CreatePointFont's unit).
QFont MakePointFont(int tenthsOfPoint, const QString& face);
// A font given by its cell height in pixels (a LOGFONT height): negative is the
// character height, positive the cell height; both treated as the pixel size here.
QFont MakePixelFont(const QString& face, int height, int weight = 400, bool italic = false,
                    bool underline = false);

} // namespace ui
