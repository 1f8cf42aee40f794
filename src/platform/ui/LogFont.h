#pragma once
// Fonts given as the window system's logical font: a height in pixels where a negative
// value is the character height (the em size) and a positive value the cell height
// (ascent plus descent), and an average width (0 = the face's own). Sized at a fixed
// 96 dpi, with the face substitution of Font.h.
#include <QFont>
#include <QString>

namespace ui {

QFont MakeLogFont(const QString& face, int height, int width = 0, int weight = 400, bool italic = false,
                  bool underline = false);

} // namespace ui
