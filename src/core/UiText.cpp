#include "core/UiText.h"

#include "core/ConfApp.h"
#include "platform/profile/Profile.h"
#include "platform/ui/Font.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/QtLanguage.h"

QString ReadUiText(const QString& section, const QString& key) {
    // With no file name the path would be just the application directory.
    if (theApp.m_strIniFile.isEmpty())
        return {};
    return profile::GetString(theApp.m_strAppDir + theApp.m_strIniFile, section, key, QString(), 255);
}

QString ReadUiText(const char* section, const char* key) {
    return ReadUiText(QString::fromUtf8(section), QString::fromUtf8(key));
}

QString SetToolkitLanguage() {
    const QString file = theApp.m_strIniFile.section(u'/', -1).toLower();
    QString locale;
    if (file == QLatin1String("menu.ini"))
        locale = QStringLiteral("zh_CN");
    else if (file == QLatin1String("menu_p.ini"))
        locale = QStringLiteral("zh_TW");
    ui::SetQtLanguage(locale);
    ui::SetInterfaceFonts(locale);
    // The platform's own captions and questions in the same language.
    ui::SetApplicationTitle(ReadUiText("Texts", "AppTitle"));
    ui::SetOverwriteQuestion(ReadUiText("Texts", "MsgReplace"));
    return locale;
}
