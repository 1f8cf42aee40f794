/*
 * Resolves the manual's path through theApp and opens the document only when that file exists.
 */
#include "core/Help.h"

#include <QFile>

#include "core/ConfApp.h"
#include "platform/ui/OpenDocument.h"

QString HelpDocumentPath() {
    return theApp.AppPath(QStringLiteral("/电脑管理软件使用说明书.pdf"));
}

bool OpenHelpDocument() {
    const QString path = HelpDocumentPath();
    if (!QFile::exists(path))
        return false;
    return ui::OpenDocument(path);
}
