// The post-meeting dialog: meetings in ID order, the read-only record, the view switch
// with its titles and buttons, the values handed to the pages, the pages emptied when
// another meeting is chosen, and the ways out.
#include <QAccessible>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>

#include "ExportReader.h"
#include "PostFixture.h"
#include "core/ExcelList.h"
#include "post/PostMeetingDlg.h"

using namespace posttest;

namespace {

using V = CPostMeetingDlg;

// Runs the post-meeting dialog on three stored meetings, clicking it as an operator would.
// Choosing a meeting fills the read-only record and the values for the sign-in and vote pages; the
// view buttons then decide which view is on screen, and each page fills its lists only when its
// own buttons are clicked. Tests therefore go in a fixed order: select a meeting, switch the view,
// then work the page. The second meeting differs from the first in address, dates, counts,
// delegates and motions, so values left over from the first show up.
class PostMeeting : public PostFixture {
protected:
    void SetUp() override {
        PostFixture::SetUp();
        // Added after the first: the combo keeps ID order, not name order.
        AddMeeting(m_second, QStringLiteral("上海"), QStringLiteral("not a date"), QStringLiteral("2026/4/1"),
                   QStringLiteral("3"), QStringLiteral("2"));
        // The database has to exist before the delegate and the motion below are written to it. If
        // this fails, SetUp returns with m_dlg still null and the test body does not run.
        ASSERT_EQ(CreateMeetingDatabase(m_second), MeetingDbResult::Created);
        // One delegate only, while the meeting stores 3 expected and 2 present: a test can tell
        // the stored counts from the number of listed rows.
        AddDelegate(m_second, {"9", "周九", "男", "汉", "九厂", "", "", "", "", "B9"}, Present());
        AddMotion(m_second, QStringLiteral("第二次议案"), VoteType(1), Voted(),
                  QStringLiteral("2:3:2:2:0:0:0:66.67%:0.00%:0.00%:通过:"),
                  QStringLiteral("2026/04/01/-09:00:00"));
        // Added last although its name sorts before the B meeting, so a combo sorted by name would
        // fail the order test. No database is created for it here.
        AddMeeting(QStringLiteral("A 会议"), QString(), QString(), QString(), QString(), QString());
        // Built after the three meetings are stored, so they are there when the dialog reads its
        // list.
        m_dlg = std::make_unique<CPostMeetingDlg>();
        m_dlg->show();
    }
    // The dialog goes before the base fixture cleans up, so nothing it works on is taken away
    // while it is still alive.
    void TearDown() override {
        m_dlg.reset();
        PostFixture::TearDown();
    }

    QString Key(const char* key) const { return T("FrmMdisposal", key); }
    void Select(const QString& name) {
        const int i = m_dlg->m_comboMeeting->findText(name);
        // A failed ASSERT leaves only this helper; the calling test goes on with whatever meeting
        // was chosen before.
        ASSERT_GE(i, 0) << name.toStdString();
        m_dlg->m_comboMeeting->setCurrentIndex(i);
        // QComboBox emits activated only for a choice made by the user, not for setCurrentIndex,
        // so the signal is sent by hand.
        emit m_dlg->m_comboMeeting->activated(i);
    }
    // The view on screen as the table of switches describes it.
    void ExpectView(V::View view) {
        const bool record = view == V::ViewRecord;
        // isVisible is true only when the ancestors are visible too, so these checks depend on the
        // show() in SetUp.
        EXPECT_EQ(m_dlg->m_pFrame->isVisible(), record);
        EXPECT_EQ(m_dlg->m_comboMeeting->isVisible(), record);
        EXPECT_EQ(m_dlg->m_pAddress->isVisible(), record);
        EXPECT_EQ(m_dlg->m_pDateStart->isVisible(), record);
        EXPECT_EQ(m_dlg->m_pExpected->isVisible(), record);
        EXPECT_FALSE(m_dlg->m_pParticipants->isVisible()) << "never shown";
        EXPECT_EQ(m_dlg->m_signQueryPage.isVisible(), view == V::ViewSignQuery);
        EXPECT_EQ(m_dlg->m_voteQueryPage.isVisible(), view == V::ViewVoteQuery);
        // Indexed by the value of the view, so the order here has to follow the V::View enum; a
        // reordered enum would pair views with the wrong titles.
        const char* titles[] = {"MsgClew3", "MsgClew1", "MsgClew2"};
        EXPECT_EQ(m_dlg->m_staticViewTitle->text(), Key(titles[view]));
        // The button of the view on screen is the disabled one; the other two stay enabled.
        EXPECT_EQ(m_dlg->m_btnRecord.isEnabled(), view != V::ViewRecord);
        EXPECT_EQ(m_dlg->m_btnSignQuery.isEnabled(), view != V::ViewSignQuery);
        EXPECT_EQ(m_dlg->m_btnVoteQuery.isEnabled(), view != V::ViewVoteQuery);
    }

    QString m_second = QStringLiteral("B 第二次会议");
    // Held by pointer because the dialog has to be constructed in the middle of SetUp and
    // destroyed before the base TearDown.
    std::unique_ptr<CPostMeetingDlg> m_dlg;
};

TEST_F(PostMeeting, MeetingsInIdOrderAndNoViewButtonBeforeAChoice) {
    QStringList names;
    for (int i = 0; i < m_dlg->m_comboMeeting->count(); ++i)
        names << m_dlg->m_comboMeeting->itemText(i);
    EXPECT_EQ(names, (QStringList{m_meeting, m_second, QStringLiteral("A 会议")}));
    EXPECT_FALSE(m_dlg->m_btnRecord.isEnabled());
    EXPECT_FALSE(m_dlg->m_btnSignQuery.isEnabled());
    EXPECT_FALSE(m_dlg->m_btnVoteQuery.isEnabled());
    EXPECT_TRUE(m_dlg->m_btnExit.isEnabled());
    // Before a choice the title comes from a key of its own, not from the three MsgClew keys that
    // ExpectView checks.
    EXPECT_EQ(m_dlg->m_staticViewTitle->text(), Key("IDC_MDISPOSAL_SIGN"));
    EXPECT_EQ(m_dlg->windowTitle(), Key("DlgName"));
    EXPECT_EQ(m_dlg->size(), QSize(1024, 741));

    Select(m_meeting);
    // Still disabled after the choice, because the record is the view already on screen.
    EXPECT_FALSE(m_dlg->m_btnRecord.isEnabled());
    EXPECT_TRUE(m_dlg->m_btnSignQuery.isEnabled());
    EXPECT_TRUE(m_dlg->m_btnVoteQuery.isEnabled());
}

TEST_F(PostMeeting, RecordFieldsShowTheMeetingAndStoreNothing) {
    Select(m_meeting);
    EXPECT_EQ(m_dlg->m_pAddress->text(), QStringLiteral("北京会议中心"));
    EXPECT_EQ(m_dlg->m_pDateStart->date(), QDate(2026, 3, 5));
    EXPECT_EQ(m_dlg->m_pDateEnd->date(), QDate(2026, 3, 8));
    EXPECT_EQ(m_dlg->m_pExpected->text(), QStringLiteral("6"));
    // The counts are kept as text, and the same 6 and 4 are expected in the fields of the sign-in
    // page.
    EXPECT_EQ(m_dlg->m_strExpected, QStringLiteral("6"));
    EXPECT_EQ(m_dlg->m_strPresent, QStringLiteral("4"));

    // A start that is no date shows an empty picker; "yyyy/M/d" is read.
    Select(m_second);
    // Trimmed, so a picker that shows only blanks counts as empty.
    EXPECT_EQ(m_dlg->m_pDateStart->text().trimmed(), QString());
    EXPECT_EQ(m_dlg->m_pDateEnd->date(), QDate(2026, 4, 1));
    EXPECT_EQ(m_dlg->m_pAddress->text(), QStringLiteral("上海"));

    // Typed into the fields and left: the database keeps its values.
    m_dlg->m_pAddress->setText(QStringLiteral("改过的地址"));
    m_dlg->m_pExpected->setText(QStringLiteral("99"));
    m_dlg->m_pDateEnd->setDate(QDate(2030, 1, 1));
    Click(m_dlg->m_btnExit);
    // A separate record set reads the row back, so the check does not rest on what the dialog
    // holds in memory.
    CMottagSet set;
    set.SetDbPath(QStringLiteral("/System/SystemData.mdb"));
    ASSERT_TRUE(set.Load(m_second));
    EXPECT_EQ(set.m_strMeeAddr, QStringLiteral("上海"));
    EXPECT_EQ(set.m_strDueNum, QStringLiteral("3"));
    // The unpadded month and day show that the stored text was not rewritten in another date
    // format either.
    EXPECT_EQ(set.m_strDateEnd, QStringLiteral("2026/4/1"));
}

TEST_F(PostMeeting, ViewSwitchesAndReturnFromEitherPage) {
    Select(m_meeting);
    // Pairs an action with the view it must lead to. The steps build on each other: none clicks
    // the button of the view already shown, since that button is disabled.
    struct Step {
        std::function<void()> act;
        V::View view;
    } steps[] = {
        {[&] { Click(m_dlg->m_btnSignQuery); }, V::ViewSignQuery},
        {[&] { Click(m_dlg->m_btnVoteQuery); }, V::ViewVoteQuery},
        {[&] { Click(m_dlg->m_btnRecord); }, V::ViewRecord},
        {[&] { Click(m_dlg->m_btnVoteQuery); }, V::ViewVoteQuery},
        {[&] { Click(m_dlg->m_voteQueryPage.m_btnReturn); }, V::ViewRecord},
        {[&] { Click(m_dlg->m_btnSignQuery); }, V::ViewSignQuery},
        {[&] { Click(m_dlg->m_signQueryPage.m_btnReturn); }, V::ViewRecord},
    };
    for (size_t i = 0; i < std::size(steps); ++i) {
        // ExpectView reports the same lines for every step; the trace adds the index of the step
        // that failed.
        SCOPED_TRACE(i);
        steps[i].act();
        EXPECT_EQ(m_dlg->CurrentView(), steps[i].view);
        ExpectView(steps[i].view);
    }
    // Both pages take the same place: 200 + 816 = 1016 and 40 + 655 = 695, inside the 1024 x 741
    // dialog.
    EXPECT_EQ(m_dlg->m_signQueryPage.geometry(), QRect(200, 40, 816, 655));
    EXPECT_EQ(m_dlg->m_voteQueryPage.geometry(), QRect(200, 40, 816, 655));
}

TEST_F(PostMeeting, PagesGetTheMeetingAndItsCounts) {
    Select(m_meeting);
    Click(m_dlg->m_btnSignQuery);
    CSignQueryDlg& sign = m_dlg->m_signQueryPage;
    EXPECT_EQ(sign.m_strMeetingName, m_meeting);
    EXPECT_EQ(sign.m_pExpected->text(), QStringLiteral("6"));
    EXPECT_EQ(sign.m_pPresent->text(), QStringLiteral("4"));
    // Showing the page hands over name and counts only; this click is what lists the 6 delegates.
    Click(sign.m_btnExpected);
    EXPECT_EQ(sign.m_listDelegates.GetItemCount(), 6);

    Click(m_dlg->m_btnVoteQuery);
    CVoteQueryDlg& vote = m_dlg->m_voteQueryPage;
    EXPECT_EQ(vote.m_strMeetingName, m_meeting);
    EXPECT_EQ(vote.m_strDbPath, DbPath(m_meeting));
    // No kind is preselected, so the vote page lists nothing until the operator picks one.
    EXPECT_EQ(vote.ResultKind(), CVoteQueryDlg::KindNone);
}

TEST_F(PostMeeting, AnotherMeetingEmptiesBothPages) {
    Select(m_meeting);
    Click(m_dlg->m_btnSignQuery);
    Click(m_dlg->m_signQueryPage.m_btnExpected);
    Click(m_dlg->m_btnVoteQuery);
    CVoteQueryDlg& vote = m_dlg->m_voteQueryPage;
    // The result names count from 0 and the kinds from 1, so entry 0 is the name of KindVote.
    const int kind = vote.m_pComboKind->findText(vote.m_strResultName[0]);
    vote.m_pComboKind->setCurrentIndex(kind);
    emit vote.m_pComboKind->textActivated(vote.m_strResultName[0]);
    Click(vote.m_btnShowAll);
    // Rows must be there first, or the checks for empty lists further down would prove nothing.
    ASSERT_EQ(vote.ListOf(CVoteQueryDlg::KindVote)->GetItemCount(), 3);

    // The same meeting again keeps the lists.
    Click(m_dlg->m_btnRecord);
    Select(m_meeting);
    EXPECT_EQ(vote.ListOf(CVoteQueryDlg::KindVote)->GetItemCount(), 3);
    EXPECT_EQ(m_dlg->m_signQueryPage.m_listDelegates.GetItemCount(), 6);

    // Another meeting: no row of the first stays under the second's name.
    Select(m_second);
    Click(m_dlg->m_btnSignQuery);
    // The view switch does not query the delegates. The counts below already belong to the second
    // meeting while its list is still empty.
    EXPECT_EQ(m_dlg->m_signQueryPage.m_listDelegates.GetItemCount(), 0);
    EXPECT_EQ(m_dlg->m_signQueryPage.m_pExpected->text(), QStringLiteral("3"));
    EXPECT_EQ(m_dlg->m_signQueryPage.m_pPresent->text(), QStringLiteral("2"));
    Click(m_dlg->m_signQueryPage.m_btnPresent);
    ASSERT_EQ(m_dlg->m_signQueryPage.m_listDelegates.GetItemCount(), 1);
    EXPECT_EQ(m_dlg->m_signQueryPage.m_listDelegates.GetItemText(0, 1), QStringLiteral("周九"));
    Click(m_dlg->m_btnVoteQuery);
    // The second meeting has a voted motion, yet all four lists are empty: its motions are not
    // listed until a kind is chosen and a show button clicked.
    for (int k = CVoteQueryDlg::KindVote; k <= CVoteQueryDlg::KindPoll; ++k)
        EXPECT_EQ(vote.ListOf(k)->GetItemCount(), 0);
}

TEST_F(PostMeeting, SignInAndVoteOfAMeetingFoundAndExported) {
    if (!wbtest::HaveOpenpyxl())
        GTEST_SKIP() << "python3-openpyxl is not installed for /usr/bin/python3";
    SetQueryListExport(&ExportList);
    Select(m_second);
    Click(m_dlg->m_btnSignQuery);
    Click(m_dlg->m_signQueryPage.m_btnPresent);
    const QString signPath = m_dir.File(QStringLiteral("/signin.xlsx"));
    // The answer has to be queued before the click, because the file name is asked for while the
    // click is handled.
    m_files.AnswerNext(signPath);
    Click(m_dlg->m_signQueryPage.m_btnExport);
    EXPECT_EQ(ReadExport(signPath).rows, Trimmed({m_dlg->m_signQueryPage.Titles(),
                                                  {"9", "周九", "男", "汉", "九厂", "", "", "", "", "B9"}}));

    Click(m_dlg->m_signQueryPage.m_btnReturn);
    Click(m_dlg->m_btnVoteQuery);
    CVoteQueryDlg& vote = m_dlg->m_voteQueryPage;
    vote.m_pComboKind->setCurrentIndex(vote.m_pComboKind->findText(vote.m_strResultName[0]));
    emit vote.m_pComboKind->textActivated(vote.m_strResultName[0]);
    Click(vote.m_btnShowVoted);
    const QString votePath = m_dir.File(QStringLiteral("/votes.xlsx"));
    m_files.AnswerNext(votePath);
    Click(vote.m_btnExport);
    // From the stored "2:3:2:2:0:0:0:66.67%:0.00%:0.00%:通过:" the items after the leading 2 fill
    // the six count cells, 3 2 2 0 0 0, and the eleventh gives 通过. The leading 2 and the three
    // percentages are not listed; the first cell is the row number.
    EXPECT_EQ(ReadExport(votePath).rows, (QList<QStringList>{vote.HeadingsOf(1),
                                                             {"1", "第二次议案", "3", "2", "2", "0", "0", "0",
                                                              "通过", "2026/04/01/-09:00:00"}}));
    EXPECT_EQ(m_boxes.Count(), 0) << m_boxes.Texts().join(QStringLiteral("|")).toStdString();
}

TEST_F(PostMeeting, EndsWithCancelFromExitAndCloseBoxAndIgnoresEnterAndEscape) {
    for (int way = 0; way < 2; ++way) {
        CPostMeetingDlg dlg;
        // exec() blocks in its own event loop, so the input is queued beforehand and runs once
        // that loop is going. With dlg as context the call is dropped if the dialog is gone.
        QTimer::singleShot(0, &dlg, [&] {
            // A plain QDialog is rejected by Escape; this one has to stay open until one of the
            // two ways out below is taken.
            QTest::keyClick(&dlg, Qt::Key_Escape);
            QTest::keyClick(dlg.m_comboMeeting, Qt::Key_Return);
            EXPECT_TRUE(dlg.isVisible()) << "Enter and Escape do nothing";
            if (way == 0)
                QTest::mouseClick(&dlg.m_btnExit, Qt::LeftButton);
            else
                dlg.close();
        });
        EXPECT_EQ(dlg.exec(), ui::IDCANCEL) << way;
    }
}

TEST_F(PostMeeting, ControlsCarryNames) {
    std::vector<QWidget*> widgets{&m_dlg->m_btnRecord, &m_dlg->m_btnSignQuery, &m_dlg->m_btnVoteQuery,
                                  &m_dlg->m_btnExit,   m_dlg->m_comboMeeting,  m_dlg->m_pAddress,
                                  m_dlg->m_pDateStart, m_dlg->m_pDateEnd,      m_dlg->m_pExpected};
    for (QWidget* w : widgets) {
        // The accessible name is what a screen reader announces, so an empty one would leave the
        // control unidentified.
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(w);
        ASSERT_NE(a, nullptr);
        EXPECT_FALSE(a->text(QAccessible::Name).isEmpty()) << w->objectName().toStdString();
    }
    EXPECT_EQ(m_dlg->m_btnRecord.text(), Key("IDC_MOOTNOTE_BUTTON"));
    EXPECT_EQ(m_dlg->m_btnExit.text(), Key("IDCANCEL"));
}

} // namespace
