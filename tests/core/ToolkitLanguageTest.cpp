// Qt's own texts follow the language file: a real question shows the standard buttons
// in the language of the chosen file.
#include <QAbstractButton>
#include <QLocale>
#include <QMessageBox>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "core/ConfApp.h"
#include "core/DbConnection.h"
#include "core/UiText.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/QtLanguage.h"
#include "support/TestSupport.h"

namespace {

// The texts of the standard buttons of the real message box that the call shows; the
// box is answered with its last button.
QStringList ButtonsOf(const std::function<void()>& show, QList<QMessageBox::StandardButton> buttons) {
    QStringList texts;
    testsupport::OnModal<QMessageBox>([&](QMessageBox* box) {
        for (QMessageBox::StandardButton b : buttons)
            texts << (box->button(b) ? box->button(b)->text() : QString());
        box->button(buttons.last())->click();
    });
    show();
    return texts;
}

TEST(ToolkitLanguage, AQuestionShowsTheStandardButtonsInTheLanguageFilesLanguage) {
    testsupport::ProgramDir pd;
    const struct {
        const char* ini;
        const char* locale;
        QStringList yesNo;
        QStringList okCancel;
    } cases[] = {
        {"/System/Menu/menu.ini", "zh_CN", {"是(&Y)", "否(&N)"}, {"确定", "取消"}},
        {"/System/Menu/menu_e.ini", "", {"&Yes", "&No"}, {"OK", "Cancel"}},
        {"/System/Menu/menu_p.ini", "zh_TW", {"是(&Y)", "否(&N)"}, {"確定", "取消"}},
    };
    // The real message box, not the tests' recorder.
    const ui::MessageBoxHandler strict = ui::SetMessageBoxHandler({});
    for (const auto& c : cases) {
        pd.UseLanguage(QString::fromLatin1(c.ini));
        EXPECT_EQ(ui::QtLanguage(), QString::fromLatin1(c.locale));
        int answer = 0;
        EXPECT_EQ(ButtonsOf(
                      [&] {
                          answer = ui::MessageBox(nullptr, ReadUiText("FrmMain", "MsgExit"),
                                                  ReadUiText("FrmMain", "Msgclew"),
                                                  ui::MB_YESNO | ui::MB_ICONINFORMATION);
                      },
                      {QMessageBox::Yes, QMessageBox::No}),
                  c.yesNo)
            << c.ini;
        EXPECT_EQ(answer, ui::IDNO);
        EXPECT_EQ(
            ButtonsOf(
                [&] { answer = ui::MessageBox(nullptr, QStringLiteral("?"), QString(), ui::MB_OKCANCEL); },
                {QMessageBox::Ok, QMessageBox::Cancel}),
            c.okCancel)
            << c.ini;
        EXPECT_EQ(answer, ui::IDCANCEL);
    }
    ui::SetMessageBoxHandler(strict);
}

// Start-up sets Qt's texts by the language setting of the Manage row.
TEST(ToolkitLanguage, StartUpFollowsBorderism) {
    const struct {
        const char* borderism;
        const char* locale;
    } cases[] = {{"0", "zh_CN"}, {"1", ""}, {"2", "zh_TW"}, {"7", ""}};
    for (const auto& c : cases) {
        QTemporaryDir runtime; // this start's own instance lock
        const QByteArray oldRuntime = qgetenv("XDG_RUNTIME_DIR");
        qputenv("XDG_RUNTIME_DIR", runtime.path().toLocal8Bit());
        testsupport::ProgramDir pd;
        testsupport::MessageBoxRecorder boxes;
        {
            CDbConnection conn;
            conn.Open("/System/SystemData.mdb");
            ASSERT_EQ(
                conn.Execute("update Manage set borderism = ? where tag = 'tag'", {QString(c.borderism)}), 1);
        }
        QString during;
        theApp.InitInstance(pd.Path(), [&] { during = ui::QtLanguage(); });
        EXPECT_EQ(during, QString::fromLatin1(c.locale)) << c.borderism;
        qputenv("XDG_RUNTIME_DIR", oldRuntime);
    }
}

// Qt's locale texts (the file choosers' file types, the calendar's months) follow the
// language file too, not the machine's locale.
TEST(ToolkitLanguage, TheDefaultLocaleFollowsTheLanguageFile) {
    testsupport::ProgramDir pd;
    const struct {
        const char* ini;
        const char* name;
        const char* january;
    } cases[] = {
        {"/System/Menu/menu.ini", "zh_CN", "一月"},
        {"/System/Menu/menu_e.ini", "en_US", "January"},
        {"/System/Menu/menu_p.ini", "zh_TW", "1月"},
        {"/System/Menu/menu.ini", "zh_CN", "一月"},
        {"", "en_US", "January"},
    };
    for (const auto& c : cases) {
        pd.UseLanguage(QString::fromLatin1(c.ini));
        EXPECT_EQ(QLocale().name(), QString::fromLatin1(c.name)) << c.ini;
        EXPECT_EQ(QLocale().standaloneMonthName(1), QString::fromUtf8(c.january)) << c.ini;
    }
    EXPECT_FALSE(ui::SetQtLanguage("xx_YY"));
    EXPECT_EQ(QLocale().name(), QStringLiteral("en_US"));
}

// An unknown or missing language file leaves Qt's English.
TEST(ToolkitLanguage, NoLanguageFileMeansQtsEnglish) {
    testsupport::ProgramDir pd;
    pd.UseLanguage("/System/Menu/menu.ini");
    EXPECT_EQ(ui::QtLanguage(), "zh_CN");
    pd.UseLanguage("");
    EXPECT_EQ(ui::QtLanguage(), "");
    EXPECT_FALSE(ui::SetQtLanguage("xx_YY"));
    EXPECT_EQ(ui::QtLanguage(), "");
}

} // namespace
