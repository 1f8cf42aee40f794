#pragma once
// Interface texts: a key of a section of the language file chosen at start-up
// (m_strAppDir + m_strIniFile), at most 255 characters, empty when anything is missing.
#include <QString>

QString ReadUiText(const char* section, const char* key);
QString ReadUiText(const QString& section, const QString& key);
