// A sign-in and a vote while the central unit stops answering but keeps its terminal
// open (a cable pulled behind the port), with the main window as the link's host over
// a real pseudo-terminal: the red plate and the lost notice come with the first pass
// that nobody answers, the end notice names the units silent in the final pass, the
// stored result keeps what was entered before, and "back" comes only with a reply.
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

#include "app/MainDlg.h"
#include "controls/LinkDownMark.h"
#include "core/ConfApp.h"
#include "core/DbConnection.h"
#include "core/MeetingDb.h"
#include "core/UiText.h"
#include "link/ConferenceLink.h"
#include "link/LinkSerial.h"
#include "meeting/SignInDlg.h"
#include "meeting/VoteDlg.h"
#include "platform/profile/Profile.h"
#include "platform/serial/SerialPorts.h"
#include "screen/ScreenDlg.h"
#include "support/LinkWords.h"
#include "support/TestSupport.h"
#include "unitsim/CentralUnitSim.h"

using testsupport::AllReplies;
using testsupport::Poll;
using testsupport::WaitUntil;

namespace {

constexpr int kUnits = 20;
const QString kMeeting = QStringLiteral("第二次会议");
const QString kMotion = QStringLiteral("预算报告");

QString Query1(const QString& db, const QString& sql, const QVariantList& args = {}) {
    CDbConnection conn;
    conn.Open(db);
    db::Recordset& rs = conn.Query(sql, args);
    const QString value = rs.IsEOF() ? QStringLiteral("<no row>") : rs.Text(rs.Columns().value(0));
    conn.Close();
    return value;
}

class SilentLine : public ::testing::Test {
protected:
    void SetUp() override {
        serial::CloseAll();
        g_nLinkPort = 0;
        pd.UseLanguage();
        QString error;
        ASSERT_TRUE(sim.Open(&error)) << error.toStdString();
        sim.SetUnitCount(kUnits);
        // The device path the search found; a failure of its port is repaired.
        const QString device = pd.Path() + QStringLiteral("/ttyUSB0");
        ASSERT_TRUE(sim.MakeLink(device));
        ASSERT_TRUE(profile::WriteString(pd.File("/System/serial.ini"), "Ports", "COM1", device));
        CDbConnection conn;
        conn.Open(QStringLiteral("/System/SystemData.mdb"));
        ASSERT_EQ(conn.Execute(QStringLiteral("insert into Mottag (MeeName, DueNum, SignIn, bSetLimit, "
                                              "\"limit\", insertdate) values (?, '20', '18', '2', '50', "
                                              "'20260301090000')"),
                               {kMeeting}),
                  1);
        conn.Close();
        ASSERT_EQ(CreateMeetingDatabase(kMeeting), MeetingDbResult::Created);

        dlg = std::make_unique<CMainDlg>();
        dlg->SetUpWindow();
        dlg->show();
        CConferenceLink& link = dlg->m_link;
        link.AttachBuffers();
        g_nLinkPort = 1;
        ASSERT_EQ(link.OpenPort(), 1);
        link.m_bPortInUse = 1;
        theApp.SetUnitCounts(kUnits, 1);
        theApp.m_nLinkMode = LINK_MODE_IDLE;
        link.SetTickPeriod(0); // the 30 ms tick
        frame.resize(1024, 741);
        frame.show();
    }
    void TearDown() override {
        if (dlg)
            dlg->m_link.KillAllTimers();
        signIn.reset();
        vote.reset();
        dlg.reset();
        if (theApp.m_pScreenWnd)
            theApp.m_pScreenWnd->hide();
        serial::CloseAll();
        g_nLinkPort = 0;
    }

    int Notices(const char* key) const {
        const QString text = ReadUiText("LinkState", key);
        int n = 0;
        for (const ui::MessageBoxRequest& b : boxes.Boxes())
            n += b.text == text ? 1 : 0;
        return n;
    }
    bool PlateShown() const { return dlg->m_pLinkDownMark->isVisible(); }
    // The box that starts with the headline, or an empty text.
    QString EndNotice(const char* headline) const {
        for (const ui::MessageBoxRequest& b : boxes.Boxes())
            if (b.text.startsWith(ReadUiText("LinkState", headline)))
                return b.text;
        return QString();
    }
    // Waits until the central unit has received n more polls of unit k.
    bool PolledAgain(int k, int n) {
        const int before = sim.CountWord(Poll(k));
        return WaitUntil([&] { return sim.CountWord(Poll(k)) >= before + n; }, 10000);
    }
    // The central unit goes silent: the plate and the lost notice follow, and the
    // polls go on reaching it.
    void GoSilentAndWaitForTheLoss() {
        const int lost = Notices("MsgLinkLost");
        sim.SetAnswering(false);
        ASSERT_TRUE(WaitUntil([&] { return PlateShown() && Notices("MsgLinkLost") == lost + 1; }, 10000))
            << boxes.Texts().join(QStringLiteral(" | ")).toStdString();
        EXPECT_EQ(theApp.m_bLinkDown, 1);
        EXPECT_FALSE(dlg->m_link.PortFailed());
        ASSERT_TRUE(PolledAgain(kUnits, 1));
    }

    testsupport::ProgramDir pd;
    testsupport::MessageBoxRecorder boxes;
    unitsim::CentralUnitSim sim;
    std::unique_ptr<CMainDlg> dlg;
    QWidget frame;
    std::unique_ptr<CSignInDlg> signIn;
    std::unique_ptr<CVoteDlg> vote;
};

} // namespace

TEST_F(SilentLine, ASignInKeepsWhoSignedInAndIsBackOnlyWithAReply) {
    signIn = std::make_unique<CSignInDlg>();
    signIn->m_strMeetingName = kMeeting;
    signIn->m_strScreenWidth = QStringLiteral("1024");
    signIn->m_strScreenHeight = QStringLiteral("768");
    signIn->Create(&frame);
    signIn->show();
    QTest::mouseClick(&signIn->m_btnStart, Qt::LeftButton);
    ASSERT_TRUE(WaitUntil([&] { return sim.SignInRunning(); }, 5000));
    const QList<int> signing = {1, 2, 3, 5, 8, 13, 19, 20};
    for (int n : signing)
        ASSERT_TRUE(sim.SignIn(n)) << n;
    ASSERT_TRUE(
        WaitUntil([&] { return signIn->m_nSignedCount == 8 && signIn->m_btnEnd.isEnabled(); }, 10000));
    EXPECT_FALSE(PlateShown());
    EXPECT_EQ(boxes.Count(), 0);

    GoSilentAndWaitForTheLoss();
    EXPECT_EQ(signIn->m_nSignedCount, 8);

    QTest::mouseClick(&signIn->m_btnEnd, Qt::LeftButton);
    ASSERT_TRUE(WaitUntil([&] { return !signIn->m_bSignInRunning; }, 15000));
    const QString notice = EndNotice("MsgSignInLost");
    ASSERT_FALSE(notice.isEmpty()) << boxes.Texts().join(QStringLiteral(" | ")).toStdString();
    EXPECT_TRUE(notice.contains(ReadUiText("LinkState", "MsgSilentUnits") + QStringLiteral("\n1-20\n")))
        << notice.toStdString();
    const QString db = QStringLiteral("/Data/") + kMeeting + QStringLiteral(".mdb");
    for (int n = 1; n <= kUnits; ++n)
        EXPECT_EQ(
            Query1(db, QStringLiteral("select sign from SignIn where CellNo = ?"), {QString::number(n)}),
            ReadUiText("FrmManChe", signing.contains(n) ? "MsgScrView9" : "MsgScrView10"))
            << n;
    EXPECT_EQ(Query1(QStringLiteral("/System/SystemData.mdb"),
                     QStringLiteral("select SignIn from Mottag where MeeName = ?"), {kMeeting}),
              QStringLiteral("8"));
    EXPECT_TRUE(PlateShown());

    // The central unit could answer again, but nothing asks it: still down.
    sim.SetAnswering(true);
    testsupport::Spin(LINK_ONE_SHOT_MS + kUnits * LINK_TICK_FAST_MS);
    EXPECT_EQ(theApp.m_bLinkDown, 1);
    EXPECT_EQ(Notices("MsgLinkBack"), 0);
    // A supplementary sign-in polls: back with the first reply, and the plate goes.
    const uint64_t replies = AllReplies();
    QTest::mouseClick(&signIn->m_btnSupplement, Qt::LeftButton);
    ASSERT_TRUE(WaitUntil([&] { return Notices("MsgLinkBack") == 1 && !PlateShown(); }, 10000));
    EXPECT_GT(AllReplies(), replies);
    EXPECT_EQ(Notices("MsgLinkLost"), 1);
}

TEST_F(SilentLine, AVoteKeepsItsKeysAndTheEndNoticeCountsOnlyTheFinalPass) {
    theApp.m_bSignInDone = 1;
    {
        CDbConnection conn;
        conn.Open(QStringLiteral("/Data/") + kMeeting + QStringLiteral(".mdb"));
        ASSERT_EQ(
            conn.Execute(QStringLiteral("insert into Overture (OveName, OveType, VoteBase, VoteAbet, "
                                        "VoteAbetValue, VoteTimelRes, VoteTimelValue, Unit, ViewPer, "
                                        "ViewPass, VoteDll, ytText, VoteState, insertdate) values "
                                        "(?, ?, '应到人数', '超过', '50', '2', '5', '2', '1', '1', '1', "
                                        "'本议案', '未表决', '20260301100000')"),
                         {kMotion, ReadUiText("Public", "VoteType1")}),
            1);
        conn.Close();
    }
    vote = std::make_unique<CVoteDlg>();
    vote->m_strMeetingName = kMeeting;
    vote->m_strMeetingDate = QStringLiteral("20260301090000");
    vote->m_strScreenWidth = QStringLiteral("1024");
    vote->m_strScreenHeight = QStringLiteral("768");
    vote->Create(&frame);
    vote->LoadMeetingCounts();
    vote->show();
    vote->m_listMotions.SelectItem(0);
    vote->OnMotionClick();
    QTest::mouseClick(&vote->m_btnVoteStart, Qt::LeftButton);
    ASSERT_EQ(vote->m_bVoteRunning, 1);
    ASSERT_TRUE(WaitUntil([&] { return sim.Vote() == unitsim::VoteLayout::ThreeKey; }, 5000));
    for (int u = 1; u <= 10; ++u)
        ASSERT_TRUE(sim.PressKeys(u, u <= 6 ? 0x01 : u <= 9 ? 0x02 : 0x04)) << u;
    // E 20, S 18: 6 for, 3 against, 1 abstain, 8 not voted.
    const QString entered = QStringLiteral("2:20:18:6:3:1:8:30.00%:15.00%:5.00%:本议案未获通过:");
    const QString db = QStringLiteral("/Data/") + kMeeting + QStringLiteral(".mdb");
    const QString resultSql = QStringLiteral("select result from Overture where OveName = ?");
    ASSERT_TRUE(WaitUntil([&] { return Query1(db, resultSql, {kMotion}) == entered; }, 10000));

    GoSilentAndWaitForTheLoss();

    // The central unit goes away and a terminal that reads but never answers opens in
    // its place: the port is written to again, the link stays down.
    sim.Unplug();
    ASSERT_TRUE(WaitUntil([&] { return dlg->m_link.PortFailed(); }));
    ASSERT_TRUE(sim.Plug());
    ASSERT_TRUE(WaitUntil([&] { return !dlg->m_link.PortFailed(); }, 5000));
    ASSERT_TRUE(PolledAgain(kUnits, 2));
    EXPECT_EQ(theApp.m_bLinkDown, 1);
    EXPECT_TRUE(PlateShown());
    EXPECT_EQ(Notices("MsgLinkBack"), 0);
    EXPECT_EQ(Notices("MsgLinkLost"), 1);

    // It answers again: back with its first reply.
    const uint64_t replies = AllReplies();
    sim.SetAnswering(true);
    ASSERT_TRUE(WaitUntil([&] { return Notices("MsgLinkBack") == 1 && !PlateShown(); }, 10000));
    EXPECT_GT(AllReplies(), replies);

    // The stop word: the central unit falls silent, and unit 17's reply to the running
    // pass comes in late, after the stop word and before the final pass.
    QObject::connect(&sim, &unitsim::CentralUnitSim::commandReceived, &sim, [&](int word) {
        if (word != LINK_CMD_VOTE_STOP)
            return;
        sim.SetAnswering(false);
        sim.SendFrame(LINK_FRAME_REPLY, LINK_STATUS_ENABLED, 17);
    });
    const uint32_t replies17 = theApp.m_unitReplies[16];
    QTest::mouseClick(&vote->m_btnVoteEnd, Qt::LeftButton);
    ASSERT_TRUE(WaitUntil([&] { return vote->m_phase == CVoteDlg::Phase::Idle; }, 15000));
    EXPECT_GT(theApp.m_unitReplies[16], replies17); // the late reply was read
    const QString notice = EndNotice("MsgVoteLost");
    ASSERT_FALSE(notice.isEmpty()) << boxes.Texts().join(QStringLiteral(" | ")).toStdString();
    EXPECT_TRUE(notice.contains(ReadUiText("LinkState", "MsgSilentUnits") + QStringLiteral("\n1-20\n")))
        << notice.toStdString();
    EXPECT_EQ(Query1(db, resultSql, {kMotion}), entered);
    // The final pass nobody answered is a loss again.
    EXPECT_TRUE(WaitUntil([&] { return PlateShown() && Notices("MsgLinkLost") == 2; }, 5000));
}
