// With the audience's monitor left of the primary screen, the secondary screen window
// opens on that monitor (at its top-left corner), not beyond the primary's right edge
// on no screen; the document reader's placement follows the same rule.
#include <QGuiApplication>
#include <QScreen>
#include <QTest>
#include <QWindow>
#include <gtest/gtest.h>

#include "core/ConfApp.h"
#include "meeting/DocReaderDlg.h"
#include "screen/ScreenDlg.h"
#include "support/TestSupport.h"

namespace {

TEST(LeftScreenPlatform, ThePrimaryIsRightOfTheAudiencesMonitor) {
    const QList<QScreen*> screens = QGuiApplication::screens();
    ASSERT_EQ(screens.size(), 2) << "the offscreen platform did not take its screen configuration";
    EXPECT_EQ(QGuiApplication::primaryScreen()->name(), QStringLiteral("a-operator"));
    EXPECT_EQ(QGuiApplication::primaryScreen()->geometry(), QRect(1366, 0, 1920, 1080));
    EXPECT_EQ(screens[1]->geometry(), QRect(0, 0, 1366, 768));
}

TEST(ScreenLeftOfThePrimary, TheWindowOpensOnTheAudiencesMonitor) {
    testsupport::ProgramDir program;
    CScreenDlg dlg;
    EXPECT_EQ(CScreenDlg::SecondMonitor()->name(), QStringLiteral("b-audience"));
    EXPECT_EQ(CScreenDlg::SecondMonitorOrigin(), QPoint(0, 0));
    for (const QSize size : {QSize(1366, 768), QSize(1024, 768)}) {
        dlg.show();
        dlg.PlaceOnSecondMonitor(size.width(), size.height());
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
        const QRect expected(QPoint(0, 0), size);
        EXPECT_TRUE(testsupport::WaitUntil([&] { return dlg.geometry() == expected; }));
        EXPECT_EQ(dlg.windowHandle()->geometry(), expected);
        EXPECT_EQ(dlg.windowHandle()->screen()->name(), QStringLiteral("b-audience"));
        // Not one pixel of it on the operator's screen.
        EXPECT_FALSE(dlg.frameGeometry().intersects(QGuiApplication::primaryScreen()->geometry()));
        EXPECT_EQ(dlg.m_wndText.geometry(), QRect(QPoint(0, 0), size));
    }
}

TEST(ScreenLeftOfThePrimary, TheReaderPlacesTheScreenThereToo) {
    testsupport::ProgramDir program;
    testsupport::FileDialogRecorder files;
    program.UseLanguage();
    CScreenDlg* screen = CScreenDlg::CreateScreenWindow();
    QWidget frame;
    frame.resize(1024, 741);
    CDocReaderDlg page;
    page.m_nScreenWidth = 1366;
    page.m_nScreenHeight = 768;
    page.Create(&frame);
    frame.show();
    page.show();
    const QString path = testsupport::WriteFile(program.File(QStringLiteral("/doc.txt")), "text.");
    files.AnswerNext(path);
    QTest::mouseClick(&page.m_btnOpen, Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(screen));
    EXPECT_TRUE(testsupport::WaitUntil([&] { return screen->geometry() == QRect(0, 0, 1366, 768); }));
    EXPECT_EQ(screen->windowHandle()->screen()->name(), QStringLiteral("b-audience"));
    screen->hide();
}

} // namespace
