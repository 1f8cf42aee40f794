/*
 * Drives the main window directly, without the program's own event loop: its position on the
 * screen, the flags it leaves in theApp, and the ways it closes. Message boxes and the program's
 * exit go to handlers that record the request and supply an answer, so no test stops for an
 * operator. The window and its link talk through theApp, which outlives each test; a test that
 * changes those flags therefore puts them back to zero at its end. The same goes for handlers that
 * capture local variables.
 */
#include <QLabel>
#include <QTest>
#include <gtest/gtest.h>

#include "core/ConfApp.h"
#include "core/UiText.h"
#include "link/LineCheckDlg.h"
#include "link/LinkProtocol.h"
#include "link/MainDlg.h"
#include "platform/ui/ProcessExit.h"
#include "support/TestSupport.h"

using testsupport::MessageBoxRecorder;
using testsupport::ProgramDir;

namespace {

TEST(MainDlg, CentredPositionOnScreensOfEverySize) {
    // The window is 1024 x 741. The expected x is half the spare width; the expected y is half the
    // spare height, cut toward zero, less 16. For 1280 x 1024 that is 256 / 2 = 128 and 283 / 2 =
    // 141, less 16 = 125. For 800 x 600 it is -112 and -70 - 16 = -86, so a small screen gives
    // negative coordinates.
    const struct {
        QRect screen;
        QPoint at;
    } cases[] = {
        {QRect(0, 0, 1280, 1024), QPoint(128, 125)},
        {QRect(0, 0, 800, 600), QPoint(-112, -86)},
        {QRect(0, 0, 1024, 768), QPoint(0, -3)},
        {QRect(0, 0, 1920, 1080), QPoint(448, 153)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CMainDlg::CenteredPosition(c.screen), c.at) << c.screen.width();
}

TEST(MainDlg, NarrowScreenWarnsFirstAndShowsAllTheSame) {
    ProgramDir pd;
    MessageBoxRecorder boxes;
    CMainDlg dlg;
    dlg.m_strMsgScreenSize = ReadUiText("FrmMain", "MsgSceSizeErr");
    dlg.m_strMsgCaption = ReadUiText("FrmMain", "Msgclew");
    dlg.ShowCenteredOn(QRect(0, 0, 800, 600));
    ASSERT_EQ(boxes.Count(), 1);
    EXPECT_EQ(boxes.Boxes()[0].text, dlg.m_strMsgScreenSize);
    EXPECT_TRUE(dlg.isVisible());
    EXPECT_EQ(dlg.pos(), QPoint(-112, -86));
    // A wide enough screen moves the visible window without a second warning, so the count stays
    // at 1.
    dlg.ShowCenteredOn(QRect(0, 0, 1280, 1024));
    EXPECT_EQ(boxes.Count(), 1);
    EXPECT_EQ(dlg.pos(), QPoint(128, 125));
    EXPECT_EQ(dlg.size(), QSize(1024, 741));
}

TEST(MainDlg, ModuleResultsDecideWhetherTheWindowComesBack) {
    const struct {
        int button, result, showMain;
    } cases[] = {
        {CMainDlg::IDC_PREMEETING, QDialog::Accepted, 1},  {CMainDlg::IDC_PREMEETING, QDialog::Rejected, 0},
        {CMainDlg::IDC_SYSTEMSET, QDialog::Accepted, 1},   {CMainDlg::IDC_SYSTEMSET, QDialog::Rejected, 0},
        {CMainDlg::IDC_HOLDMEETING, QDialog::Rejected, 1}, {CMainDlg::IDC_HOLDMEETING, QDialog::Accepted, 0},
        {CMainDlg::IDC_POSTMEETING, QDialog::Rejected, 1}, {CMainDlg::IDC_POSTMEETING, QDialog::Accepted, 0},
    };
    ProgramDir pd;
    CMainDlg dlg;
    for (const auto& c : cases) {
        // Cleared for each case, so a 1 left by the previous one cannot pass for a result. The
        // modules disagree: Accepted brings the window back after the first two, Rejected after
        // the other two.
        theApp.m_bShowMain = 0;
        dlg.ModuleReturned(c.button, c.result);
        EXPECT_EQ(theApp.m_bShowMain, c.showMain) << c.button << " " << c.result;
    }
    theApp.m_bShowMain = 0;
}

TEST(MainDlg, ExitAsksAndOnlyYesEnds) {
    ProgramDir pd;
    MessageBoxRecorder boxes;
    QList<int> exits;
    // The handler records the exit code where the process would otherwise end. It refers to the
    // local list, so the previous handler must be back before the test returns.
    auto previous = ui::SetExitHandler([&](int code) { exits << code; });
    CMainDlg dlg;
    dlg.m_strMsgExit = "exit?";
    boxes.AnswerNext(ui::IDNO);
    dlg.OnExit();
    EXPECT_TRUE(exits.isEmpty());
    boxes.AnswerNext(ui::IDYES);
    dlg.OnExit();
    EXPECT_EQ(exits, QList<int>{0});
    ASSERT_EQ(boxes.Count(), 2);
    EXPECT_EQ(boxes.Boxes()[0].flags, unsigned(ui::MB_YESNO | ui::MB_ICONINFORMATION));
    ui::SetExitHandler(previous);
}

TEST(MainDlg, LineCheckHidesTheMainWindowUntilItCloses) {
    ProgramDir pd;
    theApp.SetUnitCounts(45, 1);
    CMainDlg dlg;
    theApp.m_bHideMain = theApp.m_bShowMain = 0;
    dlg.OnLineCheck();
    EXPECT_EQ(theApp.m_bHideMain, 1);
    ASSERT_TRUE(dlg.m_hLineCheckWnd);
    EXPECT_TRUE(dlg.m_hLineCheckWnd->isVisible());
    EXPECT_EQ(dlg.m_hLineCheckWnd->parentWidget(), nullptr);
    dlg.m_hLineCheckWnd->OnCheck();
    // The line check slows the link tick to 200 ms, and closing its window must bring back 30 ms.
    EXPECT_EQ(dlg.m_link.TimerInterval(TIMER_LINK_TICK), 200);
    dlg.m_hLineCheckWnd->close();
    // The pointer turns null by itself once the closed window is destroyed, which may take some
    // turns of the event loop, hence the wait.
    EXPECT_TRUE(testsupport::WaitUntil([&] { return dlg.m_hLineCheckWnd.isNull(); }));
    EXPECT_EQ(theApp.m_bShowMain, 1);
    EXPECT_EQ(dlg.m_link.TimerInterval(TIMER_LINK_TICK), 30);
    theApp.m_bHideMain = theApp.m_bShowMain = theApp.m_bNewCommand = 0;
    theApp.SetUnitCounts(0, 0);
}

TEST(MainDlg, EscapeAndCloseEndTheWindowWithoutTheQuestion) {
    ProgramDir pd;
    MessageBoxRecorder boxes;
    for (bool escape : {true, false}) {
        CMainDlg dlg;
        int finished = 0;
        QObject::connect(&dlg, &QDialog::finished, [&] { ++finished; });
        dlg.show();
        if (escape)
            QTest::keyClick(&dlg, Qt::Key_Escape);
        else
            dlg.close();
        // Exactly one finished signal per way out; the box count after the loop covers both
        // rounds.
        EXPECT_EQ(finished, 1) << escape;
    }
    EXPECT_EQ(boxes.Count(), 0);
}

TEST(MainDlg, HelpWithoutTheDocumentDoesNothing) {
    ProgramDir pd;
    // Removed in case the program directory was set up with the manual.
    QFile::remove(pd.File("/电脑管理软件使用说明书.pdf"));
    MessageBoxRecorder boxes;
    CMainDlg dlg;
    dlg.OnHelp();
    EXPECT_EQ(boxes.Count(), 0);
}

} // namespace

namespace {

// The narrow-screen warning is shown after the link tick has returned, so the link
// goes on ticking while the operator reads it.
TEST(MainDlg, TheLinkKeepsTickingWhileTheWarningIsOpen) {
    ProgramDir pd;
    CMainDlg dlg;
    uint64_t ticksDuringBox = 0;
    bool boxShown = false;
    // The handler runs while the box counts as open. It spins the event loop for 200 ms and takes
    // the difference in TicksRun, so ticks from before the box do not count.
    auto previous = ui::SetMessageBoxHandler([&](const ui::MessageBoxRequest&) {
        boxShown = true;
        const uint64_t before = dlg.m_link.TicksRun();
        testsupport::Spin(200);
        ticksDuringBox = dlg.m_link.TicksRun() - before;
        return int(ui::IDOK);
    });
    // The link acts on this flag and brings up the window, so the test never calls ShowCenteredOn
    // itself.
    theApp.m_bShowMain = 1;
    dlg.m_link.Start();
    EXPECT_TRUE(testsupport::WaitUntil([&] { return dlg.isVisible(); }, 3000));
    ui::SetMessageBoxHandler(previous);
    // Stopped before the flags are cleared, so that no further tick works on them.
    dlg.m_link.KillAllTimers();
    ASSERT_TRUE(boxShown); // the offscreen screen is 800 pixels wide
    EXPECT_GE(ticksDuringBox, 2u);
    theApp.m_bShowMain = theApp.m_bNewCommand = theApp.m_nLinkMode = 0;
}

} // namespace
