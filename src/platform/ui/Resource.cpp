#include "platform/ui/Resource.h"

#include <QImageReader>

namespace ui {

QString ResourceRelativePath(int id) {
    return QStringLiteral("System/res/%1.png").arg(id);
}

QString ResourcePath(const QString& programDir, int id) {
    return programDir + QLatin1Char('/') + ResourceRelativePath(id);
}

QImage LoadResourceImage(const QString& programDir, int id) {
    if (id <= 0)
        return {};
    QImageReader reader(ResourcePath(programDir, id), "PNG");
    QImage img = reader.read();
    return img;
}

} // namespace ui
