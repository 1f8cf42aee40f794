#pragma once
// Fonts as the dialogs name them: a face and a size in points (or tenths of a point),
// sized in pixels at a fixed 96 dpi so that layouts do not depend on the display.
// Faces the system does not have are replaced: "微软雅黑", "黑体" and "粗体" by
// Noto Sans CJK, "宋体" by Noto Serif CJK, "Arial" by Liberation Sans. The CJK face
// follows the interface language: SC for Simplified Chinese (and English), TC for
// Traditional Chinese. Every font made here names that CJK face after its own, so that
// Chinese characters in a Latin face are drawn in it (fontconfig's own choice in the C
// locale is the Japanese face, with Japanese glyph forms).
#include <QFont>
#include <QString>
#include <QStringList>

namespace ui {

// The script of the Chinese texts the interface shows.
enum class CjkScript { Simplified, Traditional };

// Chooses the CJK faces for the interface's locale ("zh_TW" gives Traditional, any other
// Simplified), makes them the fallback of the common faces and of the application's
// default font (widgets, the screen and printing alike).
void SetInterfaceFonts(const QString& locale);
CjkScript InterfaceCjkScript();
// "Noto Sans CJK SC" or "Noto Sans CJK TC"; the serif one likewise.
QString CjkSansFamily();
QString CjkSerifFamily();

// The installed family that stands for a face name.
QString SubstituteFace(const QString& face);
// The families a font of the face is drawn with: its substitute, then the CJK face of the
// interface language.
QStringList FaceFamilies(const QString& face);
// Gives the font the families of the face.
void SetFace(QFont& font, const QString& face);
// A font of the face at the size in points (pixel size = points * 96 / 72, rounded).
QFont MakeFont(const QString& face, double points, bool bold = false, bool italic = false);
// A font given in tenths of a point (CreatePointFont's unit).
QFont MakePointFont(int tenthsOfPoint, const QString& face);
// A font given by its cell height in pixels (a LOGFONT height): negative is the
// character height, positive the cell height; both treated as the pixel size here.
QFont MakePixelFont(const QString& face, int height, int weight = 400, bool italic = false,
                    bool underline = false);

} // namespace ui
