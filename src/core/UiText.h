#pragma once
// Interface texts: a key of a section of the language file chosen at start-up
// (m_strAppDir + m_strIniFile), at most 255 characters, empty when anything is missing.
#include <QString>

QString ReadUiText(const char* section, const char* key);
QString ReadUiText(const QString& section, const QString& key);

// Qt's own texts follow the language file in force (theApp.m_strIniFile): menu.ini
// Simplified Chinese, menu_p.ini Traditional Chinese, menu_e.ini (or none) English.
// The application title of message boxes and the file chooser's overwrite question
// follow it too (section Texts). Returns the Qt locale chosen ("zh_CN", "zh_TW" or "").
QString SetToolkitLanguage();
