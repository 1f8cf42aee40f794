#include "platform/ui/LogFont.h"

#include <QFontMetricsF>
#include <cmath>

#include "platform/ui/Font.h"

namespace ui {

QFont MakeLogFont(const QString& face, int height, int width, int weight, bool italic, bool underline) {
    QFont font;
    SetFace(font, face);
    font.setStyleStrategy(QFont::PreferAntialias);
    font.setWeight(weight >= 700 ? QFont::Bold : weight >= 600 ? QFont::DemiBold : QFont::Normal);
    font.setItalic(italic);
    font.setUnderline(underline);
    int em = height == 0 ? 16 : std::abs(height);
    if (height > 0) {
        // A cell height: find the em size whose ascent + descent is that height.
        font.setPixelSize(100);
        const QFontMetricsF fm(font);
        const double cell = fm.ascent() + fm.descent();
        if (cell > 0)
            em = std::max(1, int(std::lround(height * 100.0 / cell)));
    }
    font.setPixelSize(em);
    if (width > 0) {
        const QFontMetricsF fm(font);
        const double avg = fm.averageCharWidth();
        if (avg > 0)
            font.setStretch(std::clamp(int(std::lround(width * 100.0 / avg)), 1, 4000));
    }
    return font;
}

} // namespace ui
