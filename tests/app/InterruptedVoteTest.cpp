// A vote cut short by the death of the program: a child process runs a vote against
// the simulated central unit and is killed (SIGKILL) while the vote runs; the next
// start of the program names the meeting and the motion whose stored result is partial.
// Also what the operator sees of the link's state on the main window.
#include <QFile>
#include <QProcess>
#include <QTest>
#include <csignal>
#include <cstdio>
#include <gtest/gtest.h>

#include "app/ChildProgram.h"
#include "app/MainDlg.h"
#include "controls/LinkDownMark.h"
#include "core/ConfApp.h"
#include "core/DbConnection.h"
#include "core/MeetingDb.h"
#include "core/UiText.h"
#include "link/ConferenceLink.h"
#include "link/LinkSerial.h"
#include "meeting/ProcedureMark.h"
#include "meeting/VoteDlg.h"
#include "platform/profile/Profile.h"
#include "platform/serial/SerialPorts.h"
#include "support/TestSupport.h"
#include "unitsim/CentralUnitSim.h"

using apptest::kChildDirVar;
using testsupport::MessageBoxRecorder;
using testsupport::ProgramDir;
using testsupport::WaitUntil;

namespace {

const QString kMeeting = QStringLiteral("第三次常委会");
const QString kMotion = QStringLiteral("选举%1主任"); // a "%1" in a name stays as it is

QString Result(const QString& column = QStringLiteral("result")) {
    CDbConnection conn;
    conn.Open(QStringLiteral("/Data/") + kMeeting + QStringLiteral(".mdb"));
    db::Recordset& rs = conn.Query(QStringLiteral("select * from Overture where OveName = ?"), {kMotion});
    const QString value = rs.IsEOF() ? QStringLiteral("<no row>") : rs.Text(column);
    conn.Close();
    return value;
}

} // namespace

// The child's part: runs only when the parent test starts this executable with the
// program directory in the environment. It starts the vote, lets units press keys,
// says READY once a partial result is stored, and waits to be killed.
TEST(InterruptedVoteChild, RunsAVoteUntilKilled) {
    const QByteArray dirVar = qgetenv(kChildDirVar);
    if (dirVar.isEmpty())
        GTEST_SKIP() << "run by InterruptedVote as its child";
    apptest::ChildProgram program;
    ASSERT_NO_FATAL_FAILURE(program.Start(dirVar, 20));
    unitsim::CentralUnitSim& sim = program.sim;
    theApp.m_bSignInDone = 1;

    QWidget frame;
    frame.resize(1024, 741);
    CVoteDlg page;
    page.m_strMeetingName = kMeeting;
    page.m_strMeetingDate = QStringLiteral("20260301090000");
    page.m_strScreenWidth = QStringLiteral("1024");
    page.m_strScreenHeight = QStringLiteral("768");
    page.Create(&frame);
    page.LoadMeetingCounts();
    frame.show();
    page.m_listMotions.SelectItem(0);
    page.OnMotionClick();
    page.OnVoteStart();
    ASSERT_EQ(page.m_bVoteRunning, 1);
    ASSERT_TRUE(WaitUntil([&] { return sim.Vote() == unitsim::VoteLayout::FiveKeyMulti; }, 10000));
    sim.PressKeys(1, 0x01);
    sim.PressKeys(2, 0x03);
    ASSERT_TRUE(WaitUntil([] { return Result() == QStringLiteral("2:1:0:0:0:"); }, 10000))
        << Result().toStdString();
    std::printf("READY\n");
    std::fflush(stdout);
    WaitUntil([] { return false; }, 60000); // killed long before
}

// The parent: an election with a complete earlier result is voted again in the child,
// which dies mid-vote; the next start names the meeting and the motion.
TEST(InterruptedVote, TheNextStartNamesTheMotionAfterAKillMidVote) {
    ProgramDir pd;
    pd.UseLanguage();
    {
        CDbConnection conn;
        conn.Open(QStringLiteral("/System/SystemData.mdb"));
        ASSERT_EQ(conn.Execute(QStringLiteral("insert into Mottag (MeeName, DueNum, SignIn, insertdate) "
                                              "values (?, '20', '20', '20260301090000')"),
                               {kMeeting}),
                  1);
        // Nothing of the next start may reach a real port.
        ASSERT_EQ(conn.Execute(QStringLiteral("update sysbasicset set comlow = 1, comHigh = 1")), 1);
        conn.Close();
        ASSERT_EQ(CreateMeetingDatabase(kMeeting), MeetingDbResult::Created);
        CDbConnection meeting;
        meeting.Open(QStringLiteral("/Data/") + kMeeting + QStringLiteral(".mdb"));
        ASSERT_EQ(
            meeting.Execute(QStringLiteral("insert into Overture (OveName, OveType, VoteState, insertdate, "
                                           "candidate, result, VoteTimelRes, VoteTimelValue, VoteDll) "
                                           "values (?, ?, ?, '20260301100000', ?, '5:5:2:4:1:', '2', "
                                           "'5', '2')"),
                            {kMotion, ReadUiText("Public", "VoteType5"), ReadUiText("FrmMeeVote", "DateYes"),
                             QStringLiteral("甲:乙:丙:丁:戊:")}),
            1);
        meeting.Close();
    }
    ASSERT_EQ(Result(), QStringLiteral("5:5:2:4:1:"));

    apptest::ChildRun run;
    ASSERT_NO_FATAL_FAILURE(run.Start(pd.Path(), "InterruptedVoteChild.RunsAVoteUntilKilled"));
    QProcess& child = run.process;
    ASSERT_TRUE(run.Said("READY\n")) << run.Told();
    // The vote runs: its mark lies beside the meeting's database.
    const QString markFile = pd.File(QStringLiteral("/Data/")) + kMeeting + QStringLiteral(".mdb-running");
    EXPECT_TRUE(QFile::exists(markFile));
    ::kill(pid_t(child.processId()), SIGKILL);
    ASSERT_TRUE(child.waitForFinished(testsupport::kStateWaitMs));
    EXPECT_EQ(child.exitStatus(), QProcess::CrashExit);
    // What the dead vote left looks final, and is partial.
    EXPECT_EQ(Result(), QStringLiteral("2:1:0:0:0:"));
    EXPECT_EQ(Result(QStringLiteral("VoteState")), ReadUiText("FrmMeeVote", "DateYes"));
    ASSERT_TRUE(QFile::exists(markFile));

    // The next start: after the login, before anything else, one message names them.
    apptest::StartThroughLogin(pd, [&](const MessageBoxRecorder& boxes) {
        ASSERT_EQ(boxes.Count(), 1) << boxes.Texts().join(QStringLiteral(" | ")).toStdString();
        const QString text = boxes.Boxes()[0].text;
        EXPECT_EQ(text, ReadUiText("LinkState", "MsgInterruptedVote").arg(kMeeting, kMotion));
        EXPECT_TRUE(text.contains(kMotion)) << text.toStdString();
        EXPECT_TRUE(text.contains(kMeeting)) << text.toStdString();
        EXPECT_EQ(boxes.Boxes()[0].caption, ReadUiText("FrmMain", "Msgclew"));
    });
    // Told once: the mark is gone, and a later start says nothing.
    EXPECT_FALSE(QFile::exists(markFile));
    EXPECT_TRUE(procmark::FindAll().isEmpty());
}

// A sign-in's mark names the meeting; a mark of a name that the folder cannot hold is
// not written, and the procedure goes on.
TEST(InterruptedVote, MarksOfASignInAndOfARefusedName) {
    ProgramDir pd;
    pd.UseLanguage();
    ASSERT_TRUE(procmark::Begin(kMeeting, procmark::Kind::SignIn));
    const QList<procmark::Mark> marks = procmark::FindAll();
    ASSERT_EQ(marks.size(), 1);
    EXPECT_EQ(marks[0].kind, procmark::Kind::SignIn);
    EXPECT_EQ(marks[0].meeting, kMeeting);
    EXPECT_EQ(procmark::Notice(marks[0]), ReadUiText("LinkState", "MsgInterruptedSignInKept").arg(kMeeting));
    procmark::End(kMeeting);
    EXPECT_TRUE(procmark::FindAll().isEmpty());
    EXPECT_FALSE(procmark::Begin(QStringLiteral("../outside"), procmark::Kind::Vote, kMotion));
    EXPECT_TRUE(procmark::FindAll().isEmpty());
}

// The operator is told when the port goes and when it is back; the main window shows
// the mark while it is down.
TEST(MainDlgLinkState, AMessageWhenThePortGoesAndWhenItIsBackAndAMarkWhileDown) {
    ProgramDir pd;
    pd.UseLanguage();
    MessageBoxRecorder boxes;
    CMainDlg dlg;
    dlg.SetUpWindow();
    dlg.show();
    ASSERT_TRUE(dlg.m_pLinkDownMark);
    EXPECT_FALSE(dlg.m_pLinkDownMark->isVisible());
    theApp.m_bLinkDown = 1;
    dlg.LinkStateChanged(true);
    ASSERT_TRUE(WaitUntil([&] { return boxes.Count() == 1; }));
    EXPECT_EQ(boxes.Boxes()[0].text, ReadUiText("LinkState", "MsgLinkLost"));
    EXPECT_EQ(boxes.Boxes()[0].caption, ReadUiText("FrmMain", "Msgclew"));
    EXPECT_TRUE(dlg.m_pLinkDownMark->isVisible());
    EXPECT_EQ(dlg.m_pLinkDownMark->text(), QStringLiteral("主机连接中断"));
    theApp.m_bLinkDown = 0;
    dlg.LinkStateChanged(false);
    ASSERT_TRUE(WaitUntil([&] { return boxes.Count() == 2; }));
    EXPECT_EQ(boxes.Boxes()[1].text, ReadUiText("LinkState", "MsgLinkBack"));
    EXPECT_FALSE(dlg.m_pLinkDownMark->isVisible());
    // The mark follows the link's flag by itself, too.
    theApp.m_bLinkDown = 1;
    EXPECT_TRUE(WaitUntil([&] { return dlg.m_pLinkDownMark->isVisible(); }, 2000));
    theApp.m_bLinkDown = 0;
    EXPECT_TRUE(WaitUntil([&] { return !dlg.m_pLinkDownMark->isVisible(); }, 2000));
    EXPECT_EQ(boxes.Count(), 2);
}

// A loose connector: the port goes and comes back again and again. Each change is
// told in one notice that does not wait for the operator (the earlier one is replaced),
// rather than in a growing stack of boxes that each hold the program in their own loop.
TEST(MainDlgLinkState, APortThatComesAndGoesLeavesOneNoticeThatDoesNotWait) {
    ProgramDir pd;
    pd.UseLanguage();
    MessageBoxRecorder boxes;
    CMainDlg dlg;
    dlg.SetUpWindow();
    dlg.show();
    for (int k = 0; k < 3; ++k) {
        for (const bool down : {true, false}) {
            theApp.m_bLinkDown = down ? 1 : 0;
            dlg.LinkStateChanged(down);
            const int n = 2 * k + (down ? 1 : 2);
            ASSERT_TRUE(WaitUntil([&] { return boxes.Count() == n; }));
            const ui::MessageBoxRequest& box = boxes.Boxes().last();
            EXPECT_EQ(box.text, ReadUiText("LinkState", down ? "MsgLinkLost" : "MsgLinkBack"));
            EXPECT_TRUE(box.flags & ui::MB_MODELESS) << n;
        }
    }
}
