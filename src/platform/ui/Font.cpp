/*
 * Builds fonts sized in pixels from a face name and a point or pixel size. Each builder passes the
 * face through SubstituteFace, MakePointFont by way of MakeFont.
 */
#include "platform/ui/Font.h"

#include <cmath>

namespace ui {

QString SubstituteFace(const QString& face) {
    const QString f = face.trimmed();
    if (f == QStringLiteral("微软雅黑") || f == QStringLiteral("黑体") || f == QStringLiteral("粗体") ||
        f.compare(QLatin1String("Microsoft YaHei"), Qt::CaseInsensitive) == 0 ||
        f.compare(QLatin1String("SimHei"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("Noto Sans CJK SC");
    if (f == QStringLiteral("宋体") || f.compare(QLatin1String("SimSun"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("Noto Serif CJK SC");
    if (f.compare(QLatin1String("Arial"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("Liberation Sans");
    // The name was trimmed above, so one made only of blanks ends here too.
    if (f.isEmpty())
        return QStringLiteral("Noto Sans CJK SC");
    return f;
}

QFont MakeFont(const QString& face, double points, bool bold, bool italic) {
    QFont font(SubstituteFace(face));
    // 12 points give 12 * 96 / 72 = 16 pixels; the minimum of 1 is needed because Qt rejects a
    // pixel size of zero or less.
    font.setPixelSize(std::max(1, int(std::lround(points * 96.0 / 72.0))));
    font.setBold(bold);
    font.setItalic(italic);
    font.setStyleStrategy(QFont::PreferAntialias);
    return font;
}

QFont MakePointFont(int tenthsOfPoint, const QString& face) {
    return MakeFont(face, tenthsOfPoint / 10.0);
}

QFont MakePixelFont(const QString& face, int height, int weight, bool italic, bool underline) {
    QFont font(SubstituteFace(face));
    // The sign is dropped, so -20 and 20 both give 20 pixels, and 0 selects 16.
    font.setPixelSize(std::max(1, std::abs(height == 0 ? 16 : height)));
    font.setWeight(weight >= 700 ? QFont::Bold : weight >= 600 ? QFont::DemiBold : QFont::Normal);
    font.setItalic(italic);
    font.setUnderline(underline);
    return font;
}

} // namespace ui
