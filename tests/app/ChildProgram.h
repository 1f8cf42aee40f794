#pragma once
// A procedure run in a child process (this test executable again, running one test of
// its own) against the simulated central unit, then the next start of the program in
// the parent, through the login.
#include <QByteArray>
#include <QCoreApplication>
#include <QProcess>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <utility>

#include "app/LoginDlg.h"
#include "app/MainDlg.h"
#include "core/ConfApp.h"
#include "link/ConferenceLink.h"
#include "link/LinkSerial.h"
#include "platform/profile/Profile.h"
#include "platform/serial/SerialPorts.h"
#include "support/TestSupport.h"
#include "unitsim/CentralUnitSim.h"

namespace apptest {

// The program directory the parent hands to its child.
inline const char* kChildDirVar = "SYSTEM_TEST_CHILD_PROGRAM_DIR";

class NoWindows : public ILinkHost {
public:
    void HideConnectDialog() override {}
    void HideMain() override {}
    void ShowMainCentered() override {}
};

// The child's program: the parent's program directory, a simulated central unit with
// the given units on COM1 and the link open on it, ticking at once.
struct ChildProgram {
    // Sets it up (fatal failures stop it: call under ASSERT_NO_FATAL_FAILURE).
    void Start(const QByteArray& programDir, int units) {
        theApp.ResetState();
        theApp.m_strAppDir = QString::fromLocal8Bit(programDir);
        theApp.m_strIniFile = QStringLiteral("/System/Menu/menu.ini");
        serial::CloseAll();
        ASSERT_TRUE(sim.Open());
        sim.SetUnitCount(units);
        ASSERT_TRUE(
            profile::WriteString(theApp.AppPath("/System/serial.ini"), "Ports", "COM1", sim.SlavePath()));
        link.AttachBuffers();
        g_nLinkPort = 1;
        ASSERT_EQ(link.OpenPort(), 1);
        theApp.SetUnitCounts(units, 1);
        link.SetTickPeriod(0);
    }

    testsupport::MessageBoxRecorder boxes;
    unitsim::CentralUnitSim sim;
    NoWindows host;
    CConferenceLink link{&host};
};

// The parent's side of a child: starts it and reads what it says.
struct ChildRun {
    // Starts this executable running only the test `filter`, offscreen, with the
    // program directory and the given variables in its environment.
    void Start(const QString& programDir, const char* filter,
               const QList<std::pair<QString, QString>>& vars = {}) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QString::fromLatin1(kChildDirVar), programDir);
        for (const auto& [name, value] : vars)
            env.insert(name, value);
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        process.setProcessEnvironment(env);
        process.setProcessChannelMode(QProcess::SeparateChannels);
        process.start(QCoreApplication::applicationFilePath(),
                      {QStringLiteral("--gtest_filter=") + QString::fromLatin1(filter)});
        ASSERT_TRUE(process.waitForStarted(testsupport::kStateWaitMs));
    }
    // Waits until the child has said the word or has ended; whether it said it.
    bool Said(const char* word) {
        return testsupport::WaitUntil(
                   [&] {
                       out += process.readAllStandardOutput();
                       return out.contains(word) || process.state() == QProcess::NotRunning;
                   },
                   60000) &&
               (out += process.readAllStandardOutput(), out.contains(word));
    }
    // What the child said on both channels, for a failure's message.
    std::string Told() { return out.toStdString() + process.readAllStandardError().toStdString(); }

    QProcess process;
    QByteArray out;
};

// The next start of the program in the parent: through the login, with COM1 at a
// device that is not there. `check` sees the message boxes of the start once the main
// window is up, before it goes.
inline void StartThroughLogin(const testsupport::ProgramDir& pd,
                              const std::function<void(const testsupport::MessageBoxRecorder&)>& check) {
    serial::CloseAll();
    ASSERT_TRUE(
        profile::WriteString(pd.File("/System/serial.ini"), "Ports", "COM1", pd.Path() + "/no-device"));
    testsupport::MessageBoxRecorder boxes;
    {
        CMainDlg dlg;
        testsupport::OnModal<CLoginDlg>(
            [](CLoginDlg* login) { QTest::mouseClick(&login->m_btnLogin, Qt::LeftButton); });
        dlg.OnInitDialog();
        dlg.m_link.KillAllTimers();
        check(boxes);
        dlg.m_connectDlg.hide();
    }
    serial::CloseAll();
}

} // namespace apptest
