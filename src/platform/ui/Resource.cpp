/*
 * Builds picture paths from ids and decodes each PNG on first request into a process-wide cache
 * keyed by path. Reads and clearing share one mutex.
 */
#include "platform/ui/Resource.h"

#include <QHash>
#include <QImageReader>
#include <QMutex>

namespace ui {

QString ResourceRelativePath(int id) {
    return QStringLiteral("System/res/%1.png").arg(id);
}

QString ResourcePath(const QString& programDir, int id) {
    return programDir + QLatin1Char('/') + ResourceRelativePath(id);
}

namespace {
struct ImageCache {
    QMutex mutex;
    QHash<QString, QImage> images; // by full path; a null image for a missing file
};
ImageCache& Cache() {
    static ImageCache c;
    return c;
}
} // namespace

QImage LoadResourceImage(const QString& programDir, int id) {
    // Ids of zero or below give a null image without touching the cache.
    if (id <= 0)
        return {};
    const QString path = ResourcePath(programDir, id);
    ImageCache& cache = Cache();
    // Held during the decode too, so two threads asking for the same picture decode it once.
    QMutexLocker lock(&cache.mutex);
    if (const auto it = cache.images.constFind(path); it != cache.images.constEnd())
        return *it;
    QImageReader reader(path, "PNG");
    const QImage img = reader.read();
    cache.images.insert(path, img);
    return img;
}

void ClearResourceImageCache() {
    ImageCache& cache = Cache();
    QMutexLocker lock(&cache.mutex);
    cache.images.clear();
}

} // namespace ui
