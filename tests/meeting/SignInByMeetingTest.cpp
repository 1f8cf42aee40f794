// The sign-in as it belongs to its meeting and its delegates: the vote of another
// meeting waits for that meeting's sign-in; a delegate is found by the value of its
// unit number, one rule picking the delegate of a unit on the page and in the audience
// lists; a refresh that cannot read the delegates keeps the names it had.
#include <QFile>
#include <QLineEdit>
#include <gtest/gtest.h>

#include "core/UiText.h"
#include "meeting/HoldMeetingDlg.h"
#include "meeting/MeetingFixture.h"
#include "meeting/SignInDlg.h"
#include "meeting/TimedProgressDlg.h"

using namespace meetingtest;

namespace {

const QString kPresent = QStringLiteral("已到");
const QString kAbsent = QStringLiteral("未到");

// Fires a timer of the page that must be armed.
void Fire(CSignInDlg& page, int id) {
    ASSERT_TRUE(page.m_timers.IsActive(id)) << "timer " << id;
    page.OnTimer(id);
}

// The rest of a sign-in once started: the given units answer, the final pass is done
// at once.
void FinishSignIn(CSignInDlg& page, std::initializer_list<int> units) {
    if (page.m_timers.IsActive(CSignInDlg::TIMER_SIGNIN_SUPPLEMENT))
        Fire(page, CSignInDlg::TIMER_SIGNIN_SUPPLEMENT);
    else
        Fire(page, CSignInDlg::TIMER_SIGNIN_START);
    Fire(page, CSignInDlg::TIMER_SIGNIN_OPEN);
    for (int n : units)
        theApp.m_units[size_t(n - 1)].signedIn = 1;
    Fire(page, CSignInDlg::TIMER_SIGNIN_REFRESH);
    page.OnSignInEnd();
    theApp.m_bSignInPollDone = 1;
    Fire(page, CSignInDlg::TIMER_SIGNIN_FINAL);
    Fire(page, CSignInDlg::TIMER_SIGNIN_CLOSE);
    theApp.m_bNewCommand = 0;
}

void RunSignIn(CSignInDlg& page, std::initializer_list<int> units) {
    page.OnSignInStart();
    FinishSignIn(page, units);
}

void AddMotion(const QString& meeting, const QString& name) {
    CDbConnection conn;
    conn.Open(MeetingDb(meeting));
    ASSERT_EQ(conn.Execute(QStringLiteral("insert into Overture (OveName, OveType, VoteBase, VoteAbet, "
                                          "VoteAbetValue, VoteTimelRes, VoteTimelValue, Unit, ViewPer, "
                                          "ViewPass, VoteDll, ytText, VoteState, insertdate) values "
                                          "(?, ?, '应到人数', '超过', '50', '2', '5', '2', '1', '1', '1', "
                                          "'本议案', '未表决', '20260101120001')"),
                           {name, ReadUiText("Public", "VoteType1")}),
              1);
}

class SignInByMeeting : public MeetingTest {
protected:
    void SetUp() override {
        MeetingTest::SetUp();
        for (const char* name : {"Plenary", "Budget"}) {
            Meeting m;
            m.name = QString::fromUtf8(name);
            m.insertdate = m.name == QLatin1String("Plenary") ? QStringLiteral("20261221090000")
                                                              : QStringLiteral("20261222090000");
            AddMeeting(m);
            AddMotion(m.name, QStringLiteral("议案"));
        }
    }

    // Opens a hold-meeting frame on the meeting (the progress window finished at once).
    static void Open(CHoldMeetingDlg& dlg, const QString& meeting) {
        dlg.m_runModal = [meeting](QDialog& d) {
            if (auto* select = qobject_cast<CMeetingSelectDlg*>(&d))
                return PickMeeting(*select, meeting);
            return int(ui::IDOK);
        };
        ASSERT_TRUE(dlg.OnInitDialog());
        dlg.show();
    }

    // Starts the vote on the first motion of the frame's voting page; true when it
    // started (the frame is then left with the vote running), false when it was refused
    // for want of a sign-in.
    bool TryVote(CHoldMeetingDlg& dlg) {
        boxes.Clear();
        CVoteDlg& vote = dlg.m_votePage;
        vote.m_listMotions.SelectItem(0);
        vote.OnMotionClick();
        vote.OnVoteStart();
        const bool started = vote.m_bVoteRunning == 1;
        if (!started) {
            EXPECT_EQ(boxes.Texts(), QStringList{ReadUiText("FrmMeeVote", "MsgLogFirst")});
        }
        theApp.m_bNewCommand = 0;
        return started;
    }
};

// A sign-in page of a meeting without its frame.
class SignInDelegates : public MeetingTest {
protected:
    void SetUp() override {
        MeetingTest::SetUp();
        Meeting m;
        m.name = kMeeting;
        AddMeeting(m);
    }
    std::unique_ptr<CSignInDlg> MakePage(int units) {
        theApp.SetUnitCounts(units, 1);
        auto page = std::make_unique<CSignInDlg>();
        page->m_strMeetingName = kMeeting;
        page->m_strScreenWidth = QStringLiteral("1024");
        page->m_strScreenHeight = QStringLiteral("768");
        page->Create(&host);
        host.show();
        return page;
    }
    static QString NameInList(CSignInDlg& page, int unit) {
        return page.m_listStatus.GetItemText((unit - 1) % 19, 3 * ((unit - 1) / 19) + 2);
    }
    QString SignOf(const QString& name) const {
        return Query1(MeetingDb(kMeeting), QStringLiteral("select sign from Employees where EmpName = ?"),
                      {name});
    }

    const QString kMeeting = QStringLiteral("Plenary");
    QWidget host;
};

} // namespace

TEST_F(SignInByMeeting, AVoteInASecondMeetingWaitsForThatMeetingsSignIn) {
    {
        CHoldMeetingDlg first;
        Open(first, QStringLiteral("Plenary"));
        EXPECT_FALSE(TryVote(first)) << "no sign-in yet";
        RunSignIn(first.m_signInPage, {1, 2, 3});
        EXPECT_TRUE(TryVote(first));
    }
    {
        // The sign-in of the first meeting does not open the vote of the second.
        CHoldMeetingDlg second;
        Open(second, QStringLiteral("Budget"));
        EXPECT_EQ(theApp.m_bSignInDone, 0);
        EXPECT_FALSE(TryVote(second));
        RunSignIn(second.m_signInPage, {1});
        // A supplementary sign-in closes the vote until it has ended.
        second.m_signInPage.OnSupplement();
        EXPECT_FALSE(TryVote(second));
        FinishSignIn(second.m_signInPage, {2});
        EXPECT_TRUE(TryVote(second));
    }
    {
        // Back to the first meeting: the last sign-in was the second meeting's.
        CHoldMeetingDlg first;
        Open(first, QStringLiteral("Plenary"));
        EXPECT_FALSE(TryVote(first));
        RunSignIn(first.m_signInPage, {2});
    }
    {
        // Opened again with nothing in between, a meeting keeps its ended sign-in.
        CHoldMeetingDlg first;
        Open(first, QStringLiteral("Plenary"));
        EXPECT_TRUE(TryVote(first));
    }
}

TEST_F(SignInDelegates, AUnitNumberIsReadByItsValueAndTheFirstRowIsTheDelegate) {
    struct Row {
        const char* cellNo;
        const char* name;
    };
    // Unit 7 written "07", unit 8 " 8", unit 9 twice (the first row is its delegate),
    // unit 3 once as "3" and once as "003".
    for (const Row& r : {Row{"07", "Seven"}, Row{" 8", "Eight"}, Row{"9", "Nine"}, Row{"09", "Nine again"},
                         Row{"3", "Three"}, Row{"003", "Three again"}, Row{"x", "Nobody"}})
        AddDelegate(kMeeting, QString::fromLatin1(r.cellNo), QString::fromLatin1(r.name));
    auto page = MakePage(20);
    page->FillStatusList();
    EXPECT_EQ(NameInList(*page, 7), QStringLiteral("Seven"));
    EXPECT_EQ(NameInList(*page, 8), QStringLiteral("Eight"));
    EXPECT_EQ(NameInList(*page, 9), QStringLiteral("Nine"));
    EXPECT_EQ(NameInList(*page, 3), QStringLiteral("Three"));

    // The sign-in gives every row of a unit its state.
    RunSignIn(*page, {7, 9});
    EXPECT_EQ(SignOf(QStringLiteral("Seven")), kPresent);
    EXPECT_EQ(SignOf(QStringLiteral("Nine")), kPresent);
    EXPECT_EQ(SignOf(QStringLiteral("Nine again")), kPresent);
    EXPECT_EQ(SignOf(QStringLiteral("Eight")), kAbsent);
    EXPECT_EQ(SignOf(QStringLiteral("Three again")), kAbsent);
    EXPECT_EQ(SignOf(QStringLiteral("Nobody")), QString());

    // The audience lists name the same delegates as the page.
    page->OnPresentList();
    EXPECT_EQ(page->m_presentNames, (QStringList{QStringLiteral("Seven"), QStringLiteral("Nine")}));
    page->OnAbsentList();
    EXPECT_EQ(page->m_absentNames.value(2), QStringLiteral("Three"));
    EXPECT_EQ(page->m_absentNames.value(6), QStringLiteral("Eight"));

    // A single unit signed in afterwards: its "08" row too.
    page->m_pUnitEdit->setText(QStringLiteral("8"));
    page->OnSignOneUnit();
    theApp.m_units[7].online = 1;
    Fire(*page, CSignInDlg::TIMER_SIGNIN_UNIT);
    EXPECT_EQ(SignOf(QStringLiteral("Eight")), kPresent);
    EXPECT_EQ(boxes.Count(), 0);
}

TEST_F(SignInDelegates, ARefreshThatCannotReadTheDelegatesKeepsTheirNames) {
    AddDelegate(kMeeting, QStringLiteral("1"), QStringLiteral("代表一"));
    AddDelegate(kMeeting, QStringLiteral("2"), QStringLiteral("代表二"));
    auto page = MakePage(20);
    page->OnSignInStart();
    Fire(*page, CSignInDlg::TIMER_SIGNIN_START);
    Fire(*page, CSignInDlg::TIMER_SIGNIN_OPEN);
    theApp.m_units[1].signedIn = 1;
    Fire(*page, CSignInDlg::TIMER_SIGNIN_REFRESH);
    ASSERT_EQ(NameInList(*page, 1), QStringLiteral("代表一"));

    // The meeting's database goes away while the sign-in runs.
    ASSERT_TRUE(QFile::rename(dir.File(MeetingDb(kMeeting)), dir.File(QStringLiteral("/Data/moved.mdb"))));
    theApp.m_units[0].signedIn = 1;
    Fire(*page, CSignInDlg::TIMER_SIGNIN_REFRESH);
    Fire(*page, CSignInDlg::TIMER_SIGNIN_REFRESH);
    EXPECT_EQ(boxes.Count(), 1); // told once
    EXPECT_EQ(NameInList(*page, 1), QStringLiteral("代表一"));
    EXPECT_EQ(NameInList(*page, 2), QStringLiteral("代表二"));
    EXPECT_EQ(page->m_listStatus.GetItemText(0, 3), QStringLiteral("已签到")); // the states go on
    EXPECT_EQ(page->m_strUnitName[1], QStringLiteral("代表二"));

    // Back again: the next refresh reads it as it is now.
    ASSERT_TRUE(QFile::rename(dir.File(QStringLiteral("/Data/moved.mdb")), dir.File(MeetingDb(kMeeting))));
    AddDelegate(kMeeting, QStringLiteral("3"), QStringLiteral("代表三"));
    Fire(*page, CSignInDlg::TIMER_SIGNIN_REFRESH);
    EXPECT_EQ(NameInList(*page, 3), QStringLiteral("代表三"));
    page->m_timers.KillAll();
}
