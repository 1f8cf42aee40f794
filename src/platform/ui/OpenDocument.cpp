/*
 * Opens a local file through the installed handler, or through the desktop's default application
 * when there is none.
 */
#include "platform/ui/OpenDocument.h"

#include <QDesktopServices>
#include <QUrl>
#include <utility>

namespace ui {
namespace {
OpenDocumentHandler& Current() {
    static OpenDocumentHandler h;
    return h;
}
} // namespace

bool OpenDocument(const QString& path) {
    if (const auto& h = Current())
        return h(path);
    // fromLocalFile keeps characters such as '#' as part of the file name.
    return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

OpenDocumentHandler SetOpenDocumentHandler(OpenDocumentHandler handler) {
    return std::exchange(Current(), std::move(handler));
}

} // namespace ui
