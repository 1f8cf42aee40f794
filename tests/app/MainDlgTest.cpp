#include <QLabel>
#include <QTest>
#include <gtest/gtest.h>

#include "app/LineCheckDlg.h"
#include "app/MainDlg.h"
#include "controls/SkinnedDialog.h"
#include "core/Built.h"
#include "core/ConfApp.h"
#include "core/UiText.h"
#include "link/LinkProtocol.h"
#include "platform/ui/OpenDocument.h"
#include "prep/PreMeetingDlg.h"
#include "support/DbHolder.h"
#include "support/TestSupport.h"

using testsupport::MessageBoxRecorder;
using testsupport::ProgramDir;

namespace {

TEST(MainDlg, CentredPositionOnScreensOfEverySize) {
    // The window is 1024 x 741 and sits 16 pixels above the exact middle. For 1280 x 1024, x is
    // (1280 - 1024) / 2 = 128 and y is (1024 - 741) / 2 - 16 = 141 - 16 = 125. On smaller screens
    // the values turn negative: for a height of 600, -141 / 2 is cut to -70, which gives -86.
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

TEST(MainDlg, TheApplicationObjectPointsAtTheMainWindowWhileItLives) {
    ProgramDir pd;
    {
        CMainDlg dlg;
        EXPECT_EQ(theApp.m_pMainWnd, &dlg);
    }
    // The pointer in theApp must become null by itself when the window is destroyed, so that later
    // code can test it before use.
    EXPECT_TRUE(theApp.m_pMainWnd.isNull());
}

TEST(MainDlg, NarrowScreenWarnsFirstAndShowsAllTheSame) {
    ProgramDir pd;
    MessageBoxRecorder boxes;
    CMainDlg dlg;
    dlg.m_strMsgScreenSize = ReadUiText("FrmMain", "MsgSceSizeErr");
    dlg.m_strMsgCaption = ReadUiText("FrmMain", "Msgclew");
    // The screen is passed in as a rectangle, so the result does not depend on the display the
    // test runs on. A width of 800 is less than the window's 1024 and brings one warning; the
    // later 1280 brings none.
    dlg.ShowCenteredOn(QRect(0, 0, 800, 600));
    ASSERT_EQ(boxes.Count(), 1);
    EXPECT_EQ(boxes.Boxes()[0].text, dlg.m_strMsgScreenSize);
    EXPECT_TRUE(dlg.isVisible());
    EXPECT_EQ(dlg.pos(), QPoint(-112, -86));
    dlg.ShowCenteredOn(QRect(0, 0, 1280, 1024));
    EXPECT_EQ(boxes.Count(), 1);
    EXPECT_EQ(dlg.pos(), QPoint(128, 125));
    EXPECT_EQ(dlg.size(), QSize(1024, 741));
}

// Each module button hides the main window, runs its module and brings the window back
// only for the result with which that module ends normally; the toolkit's Rejected (0)
// counts as IDCANCEL.
TEST(MainDlg, EveryModuleButtonJudgesItsModulesResult) {
    // Pre-meeting and system settings end normally with IDOK, hold-meeting and post-meeting with
    // IDCANCEL. The same result therefore has opposite effects in the two groups, and each button
    // is tried with all three values.
    const struct {
        int button;
        int result;
        int showMain;
    } cases[] = {
        {CMainDlg::IDC_PREMEETING, ui::IDOK, 1},           {CMainDlg::IDC_PREMEETING, ui::IDCANCEL, 0},
        {CMainDlg::IDC_PREMEETING, QDialog::Rejected, 0},  {CMainDlg::IDC_SYSTEMSET, ui::IDOK, 1},
        {CMainDlg::IDC_SYSTEMSET, ui::IDCANCEL, 0},        {CMainDlg::IDC_SYSTEMSET, QDialog::Rejected, 0},
        {CMainDlg::IDC_HOLDMEETING, ui::IDCANCEL, 1},      {CMainDlg::IDC_HOLDMEETING, QDialog::Rejected, 1},
        {CMainDlg::IDC_HOLDMEETING, ui::IDOK, 0},          {CMainDlg::IDC_POSTMEETING, ui::IDCANCEL, 1},
        {CMainDlg::IDC_POSTMEETING, QDialog::Rejected, 1}, {CMainDlg::IDC_POSTMEETING, ui::IDOK, 0},
    };
    ProgramDir pd;
    CMainDlg dlg;
    for (const auto& c : cases) {
        int runs = 0;
        // The runner captures this counter and the current case by reference, so it is replaced in
        // each round before the button is clicked.
        dlg.SetModuleRunner(c.button, [&] {
            ++runs;
            EXPECT_EQ(theApp.m_bHideMain, 1) << "the main window is asked to hide first";
            return c.result;
        });
        CHoverButton* button = dlg.Button(c.button);
        ASSERT_TRUE(button->isEnabled());
        EXPECT_EQ(button->graphicsEffect(), nullptr);
        // The previous round leaves m_bHideMain raised. Without clearing it, the check inside the
        // runner would pass even if this click never asked the window to hide.
        theApp.m_bHideMain = theApp.m_bShowMain = 0;
        button->click();
        EXPECT_EQ(runs, 1);
        EXPECT_EQ(theApp.m_bShowMain, c.showMain) << c.button << " " << c.result;
    }
}

// A real module dialog on the shared skeleton, closed by its close box, ends with
// IDCANCEL: the hold-meeting and post-meeting modules bring the main window back so.
TEST(MainDlg, ASkinnedModuleClosedByItsCloseBoxEndsWithCancel) {
    ProgramDir pd;
    CMainDlg dlg;
    for (int button : {CMainDlg::IDC_HOLDMEETING, CMainDlg::IDC_PREMEETING}) {
        dlg.SetModuleRunner(button, [] {
            CSkinnedDialog module;
            return module.exec();
        });
        // The action has to be arranged before the click, because exec() does not return until the
        // module has been closed.
        testsupport::OnModal<CSkinnedDialog>([](CSkinnedDialog* module) { module->close(); });
        theApp.m_bShowMain = 0;
        dlg.Button(button)->click();
        // Both modules end with the same cancel result, but it is the normal ending just for
        // hold-meeting, so pre-meeting leaves the main window hidden.
        EXPECT_EQ(theApp.m_bShowMain, button == CMainDlg::IDC_HOLDMEETING ? 1 : 0) << button;
    }
}

// Each module opened from its button while another program holds the system database:
// the reads of its opening give one message, however many of them fail.
TEST(MainDlg, AModuleOpenedOverAHeldSystemDatabaseGivesOneMessage) {
    ProgramDir pd;
    MessageBoxRecorder boxes;
    CMainDlg dlg;
    for (int button : {CMainDlg::IDC_PREMEETING, CMainDlg::IDC_POSTMEETING, CMainDlg::IDC_SYSTEMSET}) {
        if (button == CMainDlg::IDC_PREMEETING && !IsBuilt<CPreMeetingDlg>())
            continue;
        SCOPED_TRACE(button);
        testsupport::DbHolder holder(pd.File(QStringLiteral("/System/SystemData.mdb")));
        ASSERT_TRUE(holder.Held());
        boxes.Clear();
        // The settings cannot go on with a settings row they could not read: they end
        // at once, as after their exit, and the main window comes back.
        const bool settings = button == CMainDlg::IDC_SYSTEMSET;
        if (!settings)
            testsupport::OnModal<CSkinnedDialog>([](CSkinnedDialog* module) { module->close(); });
        theApp.m_bShowMain = 0;
        dlg.RunModule(button);
        EXPECT_EQ(boxes.Count(), 1) << boxes.Texts().join(QStringLiteral(" | ")).toStdString();
        if (settings)
            EXPECT_EQ(theApp.m_bShowMain, 1);
    }
}

// Modules this build does not have keep their buttons dimmed and disabled.
TEST(MainDlg, AModuleWithoutARunnerIsDimmedAndDisabled) {
    ProgramDir pd;
    CMainDlg dlg;
    for (int button : {CMainDlg::IDC_PREMEETING, CMainDlg::IDC_HOLDMEETING, CMainDlg::IDC_POSTMEETING,
                       CMainDlg::IDC_SYSTEMSET}) {
        // Pre-meeting is expected to be enabled only if its dialog class is part of this build;
        // the other three are expected to be enabled in any case.
        const bool built = (button == CMainDlg::IDC_PREMEETING && IsBuilt<CPreMeetingDlg>()) ||
                           button == CMainDlg::IDC_SYSTEMSET || button == CMainDlg::IDC_HOLDMEETING ||
                           button == CMainDlg::IDC_POSTMEETING;
        EXPECT_EQ(dlg.Button(button)->isEnabled(), built) << button;
        // The dimming is a graphics effect that exists exactly while the button is disabled. An
        // enabled button has none.
        EXPECT_EQ(dlg.Button(button)->graphicsEffect() != nullptr, !built) << button;
        // Setting an empty runner takes a module away again. RunModule is then called directly,
        // past the disabled button, and must return before it asks the main window to hide, since
        // nothing would bring it back.
        dlg.SetModuleRunner(button, {});
        EXPECT_FALSE(dlg.Button(button)->isEnabled());
        theApp.m_bHideMain = 0;
        dlg.RunModule(button);
        EXPECT_EQ(theApp.m_bHideMain, 0);
    }
    // These buttons do not depend on a module runner and stay enabled after all the runners have
    // been removed.
    for (int button : {CMainDlg::IDC_LINECHECK, CMainDlg::IDC_HELP, CMainDlg::IDC_EXIT})
        EXPECT_TRUE(dlg.Button(button)->isEnabled()) << button;
}

TEST(MainDlg, ExitAsksAndOnlyYesEnds) {
    ProgramDir pd;
    MessageBoxRecorder boxes;
    testsupport::ExitRecorder exits;
    CMainDlg dlg;
    dlg.m_strMsgExit = "exit?";
    // The answer must be queued before OnExit, which opens the question and acts on the reply in
    // the same call.
    boxes.AnswerNext(ui::IDNO);
    dlg.OnExit();
    EXPECT_TRUE(exits.codes.isEmpty());
    boxes.AnswerNext(ui::IDYES);
    dlg.OnExit();
    EXPECT_EQ(exits.codes, QList<int>{0});
    ASSERT_EQ(boxes.Count(), 2);
    EXPECT_EQ(boxes.Boxes()[0].flags, unsigned(ui::MB_YESNO | ui::MB_ICONINFORMATION));
}

TEST(MainDlg, LineCheckHidesTheMainWindowUntilItCloses) {
    ProgramDir pd;
    MessageBoxRecorder boxes; // the offscreen screen is narrower than the main window
    theApp.SetUnitCounts(45, 1);
    CMainDlg dlg;
    dlg.show();
    theApp.m_bHideMain = theApp.m_bShowMain = 0;
    dlg.OnLineCheck();
    EXPECT_EQ(theApp.m_bHideMain, 1);
    ASSERT_TRUE(dlg.m_hLineCheckWnd);
    EXPECT_TRUE(dlg.m_hLineCheckWnd->isVisible());
    EXPECT_EQ(dlg.m_hLineCheckWnd->parentWidget(), nullptr);
    dlg.m_hLineCheckWnd->OnCheck();
    EXPECT_EQ(dlg.m_link.TimerInterval(TIMER_LINK_TICK), 200);
    // The link's tick carries the request out.
    EXPECT_TRUE(testsupport::WaitUntil([&] { return !dlg.isVisible(); }));
    dlg.m_hLineCheckWnd->close();
    EXPECT_TRUE(testsupport::WaitUntil([&] { return dlg.m_hLineCheckWnd.isNull(); }));
    EXPECT_EQ(dlg.m_link.TimerInterval(TIMER_LINK_TICK), 30);
    // Closed, it asks for the main window, which the next tick shows again.
    EXPECT_TRUE(testsupport::WaitUntil([&] { return dlg.isVisible(); }));
    EXPECT_EQ(theApp.m_bShowMain, 0);
}

TEST(MainDlg, EscapeAndCloseEndTheWindowWithoutTheQuestion) {
    ProgramDir pd;
    MessageBoxRecorder boxes;
    // Escape and the close box skip the question that OnExit asks. Each must emit finished exactly
    // once, so a fresh window is used for each way.
    for (bool escape : {true, false}) {
        CMainDlg dlg;
        int finished = 0;
        QObject::connect(&dlg, &QDialog::finished, [&] { ++finished; });
        dlg.show();
        if (escape)
            QTest::keyClick(&dlg, Qt::Key_Escape);
        else
            dlg.close();
        EXPECT_EQ(finished, 1) << escape;
    }
    EXPECT_EQ(boxes.Count(), 0);
}

TEST(MainDlg, HelpOpensTheManualBesideTheProgramAndNothingWithoutIt) {
    ProgramDir pd;
    QStringList opened;
    // The handler is shared by the whole program and captures a local list by reference, so the
    // previous one is put back at the end of the test.
    auto previous = ui::SetOpenDocumentHandler([&](const QString& path) {
        opened << path;
        return true;
    });
    CMainDlg dlg;
    testsupport::WriteFile(pd.File("/电脑管理软件使用说明书.pdf"), "%PDF-1.4\n");
    dlg.Button(CMainDlg::IDC_HELP)->click();
    EXPECT_EQ(opened, QStringList{pd.File("/电脑管理软件使用说明书.pdf")});
    EXPECT_EQ(theApp.m_bHideMain, 0);
    QFile::remove(pd.File("/电脑管理软件使用说明书.pdf"));
    // With the manual removed, the handler must not be called again, so the list still holds the
    // one earlier path.
    dlg.OnHelp();
    EXPECT_EQ(opened.size(), 1);
    ui::SetOpenDocumentHandler(previous);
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
    // Spin keeps events running for 200 ms while the box counts as open. If the warning were shown
    // from inside the link tick, the tick counter would stand still during that time.
    auto previous = ui::SetMessageBoxHandler([&](const ui::MessageBoxRequest&) {
        boxShown = true;
        const uint64_t before = dlg.m_link.TicksRun();
        testsupport::Spin(200);
        ticksDuringBox = dlg.m_link.TicksRun() - before;
        return int(ui::IDOK);
    });
    // The flag is raised before the link starts; its tick picks the flag up and shows the main
    // window, which leads to the warning.
    theApp.m_bShowMain = 1;
    dlg.m_link.Start();
    EXPECT_TRUE(testsupport::WaitUntil([&] { return dlg.isVisible(); }, 3000));
    // The handler refers to local variables, so it is replaced before the ASSERT below, which
    // could leave the test early.
    ui::SetMessageBoxHandler(previous);
    dlg.m_link.KillAllTimers();
    ASSERT_TRUE(boxShown); // the offscreen screen is 800 pixels wide
    // At 30 ms a tick, 200 ms has room for about six. Asking for two leaves slack for a slow
    // machine and still shows that the link kept going.
    EXPECT_GE(ticksDuringBox, 2u);
}

} // namespace
