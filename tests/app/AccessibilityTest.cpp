// Every button and field of the shell's dialogs can be found by assistive technology
// under a meaningful name.
#include <QAbstractButton>
#include <QAccessible>
#include <QLineEdit>
#include <gtest/gtest.h>
#include <memory>

#include "app/ConnectDlg.h"
#include "app/LineCheckDlg.h"
#include "app/LinkErrorDlg.h"
#include "app/LoginDlg.h"
#include "app/MainDlg.h"
#include "support/TestSupport.h"

namespace {

// A widget without an accessible interface and one with an empty name both give an empty string,
// so the emptiness checks below catch either case.
QString AccessibleName(QWidget* w) {
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(w);
    return a ? a->text(QAccessible::Name) : QString();
}

TEST(Accessibility, EveryButtonAndFieldOfTheShellHasAName) {
    testsupport::ProgramDir pd;
    for (const char* language : {"/System/Menu/menu.ini", "/System/Menu/menu_e.ini"}) {
        // The language is chosen before any dialog is built, so each pass checks windows created
        // under that menu file.
        pd.UseLanguage(QString::fromLatin1(language));
        std::vector<std::unique_ptr<QWidget>> dialogs;
        auto* main = new CMainDlg;
        main->SetUpWindow();
        // The vector owns the dialogs from here on and deletes them at the end of the pass, before
        // the next language is set.
        dialogs.emplace_back(main);
        dialogs.emplace_back(new CLoginDlg);
        dialogs.emplace_back(new CConnectDlg);
        dialogs.emplace_back(new CLinkErrorDlg);
        dialogs.emplace_back(new CLineCheckDlg(nullptr, {}));
        for (const auto& dlg : dialogs) {
            const std::string where = std::string(dlg->metaObject()->className()) + " " + language;
            const auto buttons = dlg->findChildren<QAbstractButton*>();
            // Without this check a dialog in which no button is found would pass, because the loop
            // below would have nothing to examine.
            EXPECT_FALSE(buttons.isEmpty()) << where;
            for (QAbstractButton* b : buttons) {
                // The list's corner button is disabled and has no size: not a control.
                if (b->inherits("QTableCornerButton"))
                    continue;
                // Trimming makes a name of blanks count as missing. The dialog's class and the
                // language go into the message because one loop covers them all.
                EXPECT_FALSE(AccessibleName(b).trimmed().isEmpty())
                    << where << " " << b->metaObject()->className();
            }
            for (QLineEdit* e : dlg->findChildren<QLineEdit*>())
                EXPECT_FALSE(AccessibleName(e).trimmed().isEmpty()) << where << " field";
        }
    }
}

} // namespace
