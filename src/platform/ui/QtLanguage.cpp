#include "platform/ui/QtLanguage.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <memory>

namespace ui {
namespace {
struct Current {
    std::unique_ptr<QTranslator> translator;
    QString locale;
};
Current& State() {
    static Current c;
    return c;
}
} // namespace

bool SetQtLanguage(const QString& locale) {
    Current& c = State();
    if (c.translator) {
        QCoreApplication::removeTranslator(c.translator.get());
        c.translator.reset();
    }
    c.locale.clear();
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    if (locale.isEmpty())
        return true;
    auto translator = std::make_unique<QTranslator>();
    if (!translator->load(QStringLiteral("qtbase_") + locale,
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        return false;
    QCoreApplication::installTranslator(translator.get());
    c.translator = std::move(translator);
    c.locale = locale;
    QLocale::setDefault(QLocale(locale));
    return true;
}

QString QtLanguage() {
    return State().locale;
}

} // namespace ui
