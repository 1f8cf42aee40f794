#pragma once
// Qt's own texts (the standard buttons of message boxes, the colour and font choosers,
// the print dialogs, the file choosers' file types) in the program's language, from
// Qt's translation catalogues (Debian's qt6-translations-l10n, in Qt's translations
// folder).
#include <QString>

namespace ui {

// locale: "zh_CN", "zh_TW", ... or empty for Qt's built-in English. Replaces the
// catalogue set before. Returns false when the catalogue cannot be loaded (Qt's
// English then). The default locale (the file types in the file choosers, the
// calendar's month names) follows: that locale, or US English.
bool SetQtLanguage(const QString& locale);
// The locale in force ("" for Qt's English).
QString QtLanguage();

} // namespace ui
