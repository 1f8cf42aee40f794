#include "core/UiText.h"

#include "core/ConfApp.h"
#include "platform/profile/Profile.h"

QString ReadUiText(const QString& section, const QString& key) {
    if (theApp.m_strIniFile.isEmpty())
        return {};
    return profile::GetString(theApp.m_strAppDir + theApp.m_strIniFile, section, key, QString(), 255);
}

QString ReadUiText(const char* section, const char* key) {
    return ReadUiText(QString::fromUtf8(section), QString::fromUtf8(key));
}
