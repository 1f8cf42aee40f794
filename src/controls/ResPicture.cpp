/*
 * Picks the directory on each call, so a change of theApp.m_strAppDir counts from the next picture
 * on.
 */
#include "controls/ResPicture.h"

#include <QCoreApplication>

#include "core/ConfApp.h"
#include "platform/ui/Resource.h"

QImage LoadResImage(int id) {
    const QString dir =
        theApp.m_strAppDir.isEmpty() ? QCoreApplication::applicationDirPath() : theApp.m_strAppDir;
    return ui::LoadResourceImage(dir, id);
}
