// The program's start-up against a simulated central unit on a pseudo-terminal:
// login, port search, first poll, main window shown; then the line check.
#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <atomic>
#include <gtest/gtest.h>
#include <thread>

#include "app/LineCheckDlg.h"
#include "app/LinkErrorDlg.h"
#include "app/LoginDlg.h"
#include "app/MainDlg.h"
#include "core/ConfApp.h"
#include "core/DbConnection.h"
#include "link/LinkSerial.h"
#include "platform/instance/SingleInstance.h"
#include "platform/profile/Profile.h"
#include "platform/serial/SerialPorts.h"
#include "screen/ScreenDlg.h"
#include "support/TestSupport.h"
#include "unitsim/CentralUnitSim.h"

using testsupport::MessageBoxRecorder;
using testsupport::ProgramDir;
using testsupport::WaitUntil;

namespace {

class StartupEndToEnd : public ::testing::Test {
protected:
    StartupEndToEnd() : m_oldRuntime(qgetenv("XDG_RUNTIME_DIR")) {
        // The window property of this test's main window is its own.
        qputenv("XDG_RUNTIME_DIR", m_runtime.path().toLocal8Bit());
    }
    ~StartupEndToEnd() override { qputenv("XDG_RUNTIME_DIR", m_oldRuntime); }

    void SetUp() override {
        serial::CloseAll();
        ASSERT_TRUE(sim.Open());
        sim.SetUnitCount(20);
        sim.GoOffline(7);
        sim.GoOffline(12);
        // COM1 leads nowhere; the central unit answers on COM2.
        const QString ini = pd.File("/System/serial.ini");
        ASSERT_TRUE(profile::WriteString(ini, "Ports", "COM1", pd.Path() + "/no-device"));
        ASSERT_TRUE(profile::WriteString(ini, "Ports", "COM2", sim.SlavePath()));
        CDbConnection conn;
        conn.Open("/System/SystemData.mdb");
        ASSERT_EQ(conn.Execute("update sysbasicset set cellnum = 20, cinnum = 1, comlow = 1, comHigh = 2"),
                  1);
        theApp.m_strMainBitmap = QStringLiteral("MainBmp.bmp");
    }
    void TearDown() override { serial::CloseAll(); }

    // Answers the login dialog once it is up: the stored password is empty.
    static void LogInWhenAsked() {
        testsupport::OnModal<CLoginDlg>(
            [](CLoginDlg* login) { QTest::mouseClick(&login->m_btnLogin, Qt::LeftButton); });
    }

    QTemporaryDir m_runtime;
    QByteArray m_oldRuntime;
    ProgramDir pd;
    unitsim::CentralUnitSim sim;
};

TEST_F(StartupEndToEnd, LoginSearchFirstPollAndTheMainWindow) {
    MessageBoxRecorder boxes; // the offscreen screen is narrow: the size warning is answered
    CMainDlg dlg;
    LogInWhenAsked();
    dlg.OnInitDialog();
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_EQ(theApp.m_nUnitCount, 20);
    EXPECT_EQ(theApp.m_nChairCount, 1);
    ASSERT_TRUE(theApp.m_pScreenWnd);
    EXPECT_FALSE(theApp.m_pScreenWnd->isVisible());
    EXPECT_TRUE(dlg.m_connectDlg.isVisible());

    ASSERT_TRUE(WaitUntil([&] { return dlg.isVisible(); }, 20000));
    EXPECT_FALSE(dlg.m_connectDlg.isVisible());
    EXPECT_EQ(g_nLinkPort, 2);
    for (int n = 1; n <= 20; ++n)
        EXPECT_EQ(theApp.m_units[n - 1].online, (n == 7 || n == 12) ? 0 : 1) << n;
    EXPECT_GE(sim.CountWord(0xF0010F), 1); // the operation began

    QDir().mkpath(QStringLiteral("review"));
    dlg.grab().save(QStringLiteral("review/main_window.png"));

    // A second start finds the window by its property and brings it back.
    dlg.showMinimized();
    ASSERT_TRUE(dlg.isMinimized());
    std::atomic<bool> answered{false};
    std::thread second([&] { answered = instance::RaiseWindowWithProperty(CConfApp::InstanceName(), 3000); });
    ASSERT_TRUE(WaitUntil([&] { return answered.load(); }, 5000));
    second.join();
    ASSERT_TRUE(WaitUntil([&] { return !dlg.isMinimized(); }, 2000));

    // The line check with two units offline.
    dlg.OnLineCheck();
    ASSERT_TRUE(WaitUntil([&] { return !dlg.isVisible(); }, 2000));
    CLineCheckDlg* check = dlg.m_hLineCheckWnd;
    ASSERT_TRUE(check);
    QTest::mouseClick(&check->m_btnCheck, Qt::LeftButton);
    ASSERT_TRUE(WaitUntil([&] { return check->m_btnCheck.isEnabled(); }, 30000));
    EXPECT_EQ(check->m_nOnline, 18);
    EXPECT_EQ(check->m_nOffline, 2);
    EXPECT_EQ(check->m_nTotal, 20);
    EXPECT_EQ(check->m_list.GetItemText(6, 2), "-----");
    EXPECT_EQ(check->m_list.GetItemText(5, 2), check->m_strOnline);
    EXPECT_EQ(check->m_list.GetItemCount(), 20);
    // The end word goes out with the link's next tick after the pass.
    EXPECT_TRUE(WaitUntil([&] { return sim.CountWord(0xF00120) >= 1; }, 3000)); // and ended
    check->grab().save(QStringLiteral("review/line_check.png"));

    QTest::mouseClick(&check->m_btnExit, Qt::LeftButton);
    ASSERT_TRUE(WaitUntil([&] { return dlg.isVisible(); }, 2000));
    EXPECT_EQ(dlg.m_link.TimerInterval(TIMER_LINK_TICK), 30);
}

// The line check closed in the middle of its pass: the end word reaches the central
// unit at once, and no poll of the pass follows it.
TEST_F(StartupEndToEnd, LineCheckClosedDuringItsPassEndsTheOperation) {
    MessageBoxRecorder boxes;
    CMainDlg dlg;
    LogInWhenAsked();
    dlg.OnInitDialog();
    ASSERT_TRUE(WaitUntil([&] { return dlg.isVisible(); }, 20000));
    ASSERT_TRUE(WaitUntil([&] { return sim.CountWord(0xF00120) == 1; }, 2000)); // the first poll's end

    dlg.OnLineCheck();
    CLineCheckDlg* check = dlg.m_hLineCheckWnd;
    ASSERT_TRUE(check);
    sim.ClearFrames();
    QTest::mouseClick(&check->m_btnCheck, Qt::LeftButton);
    ASSERT_TRUE(
        WaitUntil([&] { return sim.CountWord(0xFA0003) == 1; }, 5000)); // the pass runs (200 ms a unit)
    QTest::mouseClick(&check->m_btnExit, Qt::LeftButton);
    ASSERT_TRUE(WaitUntil([&] { return sim.CountWord(0xF00120) == 1; }, 2000));
    EXPECT_FALSE(sim.InOperation());
    const QList<int> words = sim.Words();
    const qsizetype end = words.indexOf(0xF00120);
    ASSERT_TRUE(WaitUntil([&] { return dlg.isVisible(); }, 2000));
    testsupport::Spin(300); // ten ticks at 30 ms
    EXPECT_EQ(sim.Words().mid(end + 1), QList<int>{});
    EXPECT_LT(sim.CountWord(0xFA0014), 1); // the pass did not run on to unit 20
    EXPECT_EQ(words.first(), 0xF0010F);
}

TEST_F(StartupEndToEnd, NoCentralUnitThenGoOn) {
    MessageBoxRecorder boxes;
    sim.SetAnswering(false);
    CMainDlg dlg;
    int failures = 0;
    dlg.m_connectDlg.m_runLinkError = [&](CLinkErrorDlg& err) {
        ++failures;
        QTest::mouseClick(err.m_pGoOn, Qt::LeftButton);
        return err.result();
    };
    LogInWhenAsked();
    dlg.OnInitDialog();
    ASSERT_TRUE(WaitUntil([&] { return dlg.isVisible(); }, 20000));
    EXPECT_EQ(failures, 1);
    EXPECT_FALSE(dlg.m_connectDlg.isVisible());
    for (int n = 1; n <= 20; ++n)
        EXPECT_EQ(theApp.m_units[n - 1].online, 0);
}

} // namespace
