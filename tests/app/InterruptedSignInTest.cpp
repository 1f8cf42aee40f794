// Each way a sign-in can end, then the next start of the program. A child process runs
// a sign-in against the simulated central unit over a complete earlier result, and
// ends it: with its result stored; with its store failing (another program holds the
// meeting's database), which keeps the earlier result; killed (SIGKILL) while the
// units are polled; killed inside the store. Only a kill leaves the sign-in's mark, and
// the next start then says that the earlier result is kept and the sign-in can be run
// again; after every other end the start says nothing.
#include <QFile>
#include <QProcess>
#include <QTest>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <thread>

#include "app/LoginDlg.h"
#include "app/MainDlg.h"
#include "core/ConfApp.h"
#include "core/DbConnection.h"
#include "core/MeetingDb.h"
#include "core/UiText.h"
#include "link/ConferenceLink.h"
#include "link/LinkSerial.h"
#include "meeting/SignInDlg.h"
#include "platform/profile/Profile.h"
#include "platform/serial/SerialPorts.h"
#include "support/DbHolder.h"
#include "support/TestSupport.h"
#include "unitsim/CentralUnitSim.h"

using testsupport::MessageBoxRecorder;
using testsupport::ProgramDir;
using testsupport::WaitUntil;

namespace {

const QString kMeeting = QStringLiteral("第四次常委会");
const QString kSystemDb = QStringLiteral("/System/SystemData.mdb");
const QString kMeetingDb = QStringLiteral("/Data/") + kMeeting + QStringLiteral(".mdb");
const char* kChildDirVar = "SYSTEM_TEST_CHILD_PROGRAM_DIR";
const char* kChildEndVar = "SYSTEM_TEST_CHILD_SIGNIN_END";
constexpr int kUnits = 20;

enum class End { Stored, StoreFailed, KilledPolling, KilledInStore };

const char* EndName(End e) {
    switch (e) {
    case End::Stored:
        return "Stored";
    case End::StoreFailed:
        return "StoreFailed";
    case End::KilledPolling:
        return "KilledWhilePolling";
    case End::KilledInStore:
        return "KilledInsideTheStore";
    }
    return "";
}

[[maybe_unused]] void PrintTo(End e, std::ostream* os) {
    *os << EndName(e);
}

// The stored sign-in: the SignIn rows as "unit=sign", then the count of the Mottag row.
QStringList StoredSignIn() {
    QStringList out;
    CDbConnection conn;
    conn.Open(kMeetingDb);
    db::Recordset& rs = conn.Query(QStringLiteral("select CellNo, sign from SignIn order by id"));
    for (; !rs.IsEOF(); rs.MoveNext())
        out << rs.Text(QStringLiteral("CellNo")) + QStringLiteral("=") + rs.Text(QStringLiteral("sign"));
    conn.Close();
    CDbConnection system;
    system.Open(kSystemDb);
    db::Recordset& row =
        system.Query(QStringLiteral("select SignIn from Mottag where MeeName = ?"), {kMeeting});
    out << QStringLiteral("count=") +
               (row.IsEOF() ? QStringLiteral("<no row>") : row.Text(QStringLiteral("SignIn")));
    system.Close();
    return out;
}

QStringList ResultOf(const QList<int>& present, const QString& presentText, const QString& absentText) {
    QStringList out;
    for (int n = 1; n <= kUnits; ++n)
        out << QString::number(n) + QStringLiteral("=") + (present.contains(n) ? presentText : absentText);
    out << QStringLiteral("count=") + QString::number(present.size());
    return out;
}

class NoWindows : public ILinkHost {
public:
    void HideConnectDialog() override {}
    void HideMain() override {}
    void ShowMainCentered() override {}
};

// Kills this process as soon as another connection of it holds the write lock of the
// system database: the sign-in's store has begun and not ended.
class KillInsideTheStore {
public:
    explicit KillInsideTheStore(const QString& systemDb) : m_file(QFile::encodeName(systemDb)) {
        m_thread = std::thread([this] {
            sqlite3* db = nullptr;
            if (sqlite3_open_v2(m_file.constData(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
                return;
            while (!m_stop) {
                const int rc = sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
                if (rc == SQLITE_BUSY)
                    ::raise(SIGKILL);
                if (rc == SQLITE_OK)
                    sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
            sqlite3_close(db);
        });
    }
    ~KillInsideTheStore() {
        m_stop = true;
        m_thread.join();
    }

private:
    QByteArray m_file;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

} // namespace

// The child's part: runs only when the parent test starts this executable with the
// program directory and the way to end in the environment. It runs a sign-in in which
// units 1 to 8 sign in, says READY while the units are polled, then ends it as told
// (a kill comes from the parent, or from inside the store) and says DONE.
TEST(InterruptedSignInChild, RunsASignInAndEndsIt) {
    const QByteArray dirVar = qgetenv(kChildDirVar);
    if (dirVar.isEmpty())
        GTEST_SKIP() << "run by InterruptedSignIn as its child";
    const End end = End(qgetenv(kChildEndVar).toInt());
    theApp.ResetState();
    theApp.m_strAppDir = QString::fromLocal8Bit(dirVar);
    theApp.m_strIniFile = QStringLiteral("/System/Menu/menu.ini");
    MessageBoxRecorder boxes;
    serial::CloseAll();
    unitsim::CentralUnitSim sim;
    ASSERT_TRUE(sim.Open());
    sim.SetUnitCount(kUnits);
    ASSERT_TRUE(profile::WriteString(theApp.AppPath("/System/serial.ini"), "Ports", "COM1", sim.SlavePath()));
    NoWindows host;
    CConferenceLink link(&host);
    link.AttachBuffers();
    g_nLinkPort = 1;
    ASSERT_EQ(link.OpenPort(), 1);
    theApp.SetUnitCounts(kUnits, 1);
    link.SetTickPeriod(0);

    QWidget frame;
    frame.resize(1024, 741);
    CSignInDlg page;
    page.m_strMeetingName = kMeeting;
    page.m_strScreenWidth = QStringLiteral("1024");
    page.m_strScreenHeight = QStringLiteral("768");
    page.Create(&frame);
    frame.show();
    QTest::mouseClick(&page.m_btnStart, Qt::LeftButton);
    ASSERT_TRUE(WaitUntil([&] { return sim.SignInRunning(); }, 10000));
    for (int n = 1; n <= 8; ++n)
        ASSERT_TRUE(sim.SignIn(n)) << n;
    ASSERT_TRUE(WaitUntil([&] { return page.m_nSignedCount == 8 && page.m_btnEnd.isEnabled(); }, 10000));
    std::printf("READY\n");
    std::fflush(stdout);
    if (end == End::KilledPolling) {
        WaitUntil([] { return false; }, 60000); // killed long before
        return;
    }

    // Another program holds the meeting's database through the store.
    std::unique_ptr<testsupport::DbHolder> holder;
    if (end != End::Stored) {
        holder = std::make_unique<testsupport::DbHolder>(theApp.AppPath(kMeetingDb));
        ASSERT_TRUE(holder->Held());
    }
    std::unique_ptr<KillInsideTheStore> killer;
    if (end == End::KilledInStore)
        killer = std::make_unique<KillInsideTheStore>(theApp.AppPath(kSystemDb));
    QTest::mouseClick(&page.m_btnEnd, Qt::LeftButton);
    ASSERT_TRUE(WaitUntil([&] { return !page.m_bSignInRunning; }, 20000));
    killer.reset();
    holder.reset();
    std::printf("DONE\n");
    std::fflush(stdout);
}

namespace {

class InterruptedSignIn : public ::testing::TestWithParam<End> {};

} // namespace

TEST_P(InterruptedSignIn, TheNextStartSaysWhatTheEndLeft) {
    const End end = GetParam();
    ProgramDir pd;
    pd.UseLanguage();
    const QString present = ReadUiText("FrmManChe", "MsgScrView9");
    const QString absent = ReadUiText("FrmManChe", "MsgScrView10");
    // The earlier, complete sign-in: units 1 to 5 present.
    const QStringList earlier = ResultOf({1, 2, 3, 4, 5}, present, absent);
    {
        CDbConnection conn;
        conn.Open(kSystemDb);
        ASSERT_EQ(
            conn.Execute(QStringLiteral("insert into Mottag (MeeName, DueNum, SignIn, bSetLimit, insertdate) "
                                        "values (?, '20', '5', '2', '20260301090000')"),
                         {kMeeting}),
            1);
        // Nothing of the next start may reach a real port.
        ASSERT_EQ(conn.Execute(QStringLiteral("update sysbasicset set comlow = 1, comHigh = 1")), 1);
        conn.Close();
        ASSERT_EQ(CreateMeetingDatabase(kMeeting), MeetingDbResult::Created);
        CDbConnection meeting;
        meeting.Open(kMeetingDb);
        for (int n = 1; n <= kUnits; ++n)
            ASSERT_EQ(meeting.Execute(QStringLiteral("insert into SignIn (CellNo, sign) values (?, ?)"),
                                      {QString::number(n), n <= 5 ? present : absent}),
                      1);
        meeting.Close();
    }
    ASSERT_EQ(StoredSignIn(), earlier);

    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QString::fromLatin1(kChildDirVar), pd.Path());
    env.insert(QString::fromLatin1(kChildEndVar), QString::number(int(end)));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    child.setProcessEnvironment(env);
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_filter=InterruptedSignInChild.RunsASignInAndEndsIt")});
    ASSERT_TRUE(child.waitForStarted(testsupport::kStateWaitMs));
    QByteArray out;
    const auto said = [&](const char* word) {
        return WaitUntil(
                   [&] {
                       out += child.readAllStandardOutput();
                       return out.contains(word) || child.state() == QProcess::NotRunning;
                   },
                   60000) &&
               (out += child.readAllStandardOutput(), out.contains(word));
    };
    ASSERT_TRUE(said("READY\n")) << out.toStdString() << child.readAllStandardError().toStdString();
    // The sign-in runs: its mark lies beside the meeting's database.
    const QString markFile = pd.File(kMeetingDb) + QStringLiteral("-running");
    EXPECT_TRUE(QFile::exists(markFile));
    if (end == End::KilledPolling)
        ::kill(pid_t(child.processId()), SIGKILL);
    ASSERT_TRUE(child.waitForFinished(60000));
    out += child.readAllStandardOutput();
    const bool killed = end == End::KilledPolling || end == End::KilledInStore;
    if (killed) {
        ASSERT_EQ(child.exitStatus(), QProcess::CrashExit) << out.toStdString();
        EXPECT_FALSE(out.contains("DONE\n"));
    } else {
        ASSERT_EQ(child.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(child.exitCode(), 0) << out.toStdString() << child.readAllStandardError().toStdString();
        EXPECT_TRUE(out.contains("DONE\n")) << out.toStdString();
    }

    // What is stored: the new result, or the earlier one whole.
    EXPECT_EQ(StoredSignIn(),
              end == End::Stored ? ResultOf({1, 2, 3, 4, 5, 6, 7, 8}, present, absent) : earlier);
    EXPECT_EQ(QFile::exists(markFile), killed);

    // The next start: after the login, one notice after a kill, none otherwise.
    serial::CloseAll();
    ASSERT_TRUE(
        profile::WriteString(pd.File("/System/serial.ini"), "Ports", "COM1", pd.Path() + "/no-device"));
    MessageBoxRecorder boxes;
    {
        CMainDlg dlg;
        testsupport::OnModal<CLoginDlg>(
            [](CLoginDlg* login) { QTest::mouseClick(&login->m_btnLogin, Qt::LeftButton); });
        dlg.OnInitDialog();
        dlg.m_link.KillAllTimers();
        if (killed) {
            ASSERT_EQ(boxes.Count(), 1) << boxes.Texts().join(QStringLiteral(" | ")).toStdString();
            EXPECT_EQ(boxes.Boxes()[0].text,
                      ReadUiText("LinkState", "MsgInterruptedSignInKept").arg(kMeeting));
            EXPECT_EQ(boxes.Boxes()[0].caption, ReadUiText("FrmMain", "Msgclew"));
        } else {
            EXPECT_EQ(boxes.Count(), 0) << boxes.Texts().join(QStringLiteral(" | ")).toStdString();
        }
        dlg.m_connectDlg.hide();
    }
    serial::CloseAll();
    EXPECT_FALSE(QFile::exists(markFile));
}

INSTANTIATE_TEST_SUITE_P(Ends, InterruptedSignIn,
                         ::testing::Values(End::Stored, End::StoreFailed, End::KilledPolling,
                                           End::KilledInStore),
                         [](const ::testing::TestParamInfo<End>& info) {
                             return std::string(EndName(info.param));
                         });
