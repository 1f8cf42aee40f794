// The hold-meeting frame: the meeting selection on opening, the banner and the secondary
// screen, the pages and their handles, the button column by system type, the refusals
// while a sign-in or a vote runs, the menu and the exit question.
#include <QAccessible>
#include <QApplication>
#include <QDir>
#include <QFontMetrics>
#include <QMenu>
#include <QTimer>
#include <gtest/gtest.h>

#include "controls/LinkDownMark.h"
#include "core/Built.h"
#include "core/UiText.h"
#include "meeting/HoldMeetingDlg.h"
#include "meeting/InsertShowDlg.h"
#include "meeting/MeetingFixture.h"
#include "meeting/TimedProgressDlg.h"
#include "platform/ui/OpenDocument.h"
#include "prep/PreMeetingDlg.h"
#include "support/DbHolder.h"

using namespace meetingtest;

namespace {

// Supplies two meetings, one with a banner and "Budget" without, and a way to open the frame with
// no modal loop. The frame runs its child dialogs through m_runModal, which lets a test answer or
// record each of them.
class HoldMeeting : public MeetingTest {
protected:
    void SetUp() override {
        // The base set-up comes first because the meetings and the banner are stored in what it
        // prepares.
        MeetingTest::SetUp();
        Meeting m;
        m.name = QStringLiteral("第一次全体会议");
        m.banner = WriteBanner(m.insertdate, "Opening session");
        AddMeeting(m);
        Meeting other;
        other.name = QStringLiteral("Budget");
        // A date of its own keeps this meeting apart from the first, whose default date also names
        // its banner.
        other.insertdate = QStringLiteral("20261222090000");
        AddMeeting(other);
    }

    // Opens the frame on the meeting: the selection is answered, the progress window
    // recorded (and finished at once).
    bool Open(CHoldMeetingDlg& dlg, const QString& meeting) {
        // The handler tells the dialogs apart by type. The selection is really answered, the
        // progress window only leaves its unit count, and any other dialog leaves its class name
        // and returns m_nextModalResult without running. It captures the fixture, so the frame
        // must not use it after the test has ended.
        dlg.m_runModal = [this, meeting](QDialog& d) {
            // An empty name means cancel: OnCancel() sets the result, which the comma expression
            // then reads.
            if (auto* select = qobject_cast<CMeetingSelectDlg*>(&d))
                return meeting.isEmpty() ? (select->OnCancel(), select->result())
                                         : PickMeeting(*select, meeting);
            if (auto* progress = qobject_cast<CTimedProgressDlg*>(&d)) {
                m_progressUnits << progress->m_nUnits;
                return int(ui::IDOK);
            }
            m_otherModals << d.metaObject()->className();
            return m_nextModalResult;
        };
        // Calls the initialisation directly, so the frame is set up but neither shown nor run;
        // false means that it gave up.
        return dlg.OnInitDialog();
    }

    // One entry for each progress window opened, holding the number of units it was given.
    QList<int> m_progressUnits;
    // Class names of the remaining modal dialogs in the order they were asked for; empty means
    // that no action got as far as opening one.
    QStringList m_otherModals;
    // What those recorded dialogs return to the frame.
    int m_nextModalResult = ui::IDOK;
};

// The screen window belongs to theApp, not to a frame, so frames opened one after another share
// it. It can be null before a frame has opened one.
CScreenDlg* Screen() {
    return theApp.m_pScreenWnd;
}

// Gives an empty name for a widget without an accessible interface, so a comparison fails instead
// of crashing.
QString AccessibleName(QWidget* w) {
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(w);
    return a ? a->text(QAccessible::Name) : QString();
}

} // namespace

TEST_F(HoldMeeting, OpensTheChosenMeetingWithItsBannerOnTheSecondScreen) {
    SetScreen(QStringLiteral("1024*768"), QStringLiteral("8388608"),
              QStringLiteral("16777215")); // navy, white
    CHoldMeetingDlg dlg;
    ASSERT_TRUE(Open(dlg, QStringLiteral("第一次全体会议")));
    EXPECT_EQ(dlg.m_strMeetingName, QStringLiteral("第一次全体会议"));
    EXPECT_EQ(dlg.m_strMeetingDate, QStringLiteral("20261221090000"));
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("召开会议"));

    // The secondary screen: shown right of the 1280-pixel primary screen, on the
    // second monitor, with the banner on the settings' background.
    ASSERT_TRUE(Screen());
    EXPECT_TRUE(Screen()->isVisible());
    EXPECT_EQ(Screen()->geometry(), QRect(1280, 0, 1024, 768));
    EXPECT_EQ(Screen()->screen(), QGuiApplication::screens().value(1));
    // isVisibleTo asks about the panel's own state relative to the screen window: exactly one of
    // the two panels may be on view.
    EXPECT_TRUE(Screen()->m_wndText.isVisibleTo(Screen()));
    EXPECT_FALSE(Screen()->m_wndChart.isVisibleTo(Screen()));
    EXPECT_TRUE(Screen()->m_wndText.toPlainText().contains(QStringLiteral("Opening session")));
    // The setting is a decimal number with blue in the high byte: 8388608 is 0x800000, so blue is
    // 0x80 while green and red are 0, the QColor(0, 0, 0x80) found below.
    EXPECT_EQ(dlg.m_clrScreenBack, 0x800000u);
    EXPECT_EQ(dlg.m_clrScreenText, 0xFFFFFFu);
    EXPECT_EQ(Screen()->m_wndText.palette().color(QPalette::Base), QColor(0, 0, 0x80));

    // The pages got their host values and their handles.
    EXPECT_EQ(dlg.m_signInPage.m_strMeetingName, dlg.m_strMeetingName);
    EXPECT_EQ(dlg.m_signInPage.m_strScreenWidth, QStringLiteral("1024"));
    EXPECT_EQ(dlg.m_signInPage.m_strScreenHeight, QStringLiteral("768"));
    EXPECT_EQ(dlg.m_votePage.m_strMeetingDate, QStringLiteral("20261221090000"));
    EXPECT_EQ(dlg.m_docReaderPage.m_nScreenWidth, 1024);
    EXPECT_EQ(dlg.m_signInPage.parentWidget(), &dlg);
    // The buttons end at x = 20 + 150 = 170, so pages that start at 196 stay clear of the column.
    EXPECT_EQ(dlg.m_signInPage.geometry(), QRect(196, 22, 815, 676));
    EXPECT_EQ(dlg.m_docReaderPage.geometry(), QRect(196, 22, 818, 682));
    EXPECT_EQ(theApp.m_hSignInPage, &dlg.m_signInPage);
    EXPECT_EQ(theApp.m_hVotePage, &dlg.m_votePage);
    EXPECT_EQ(theApp.m_hDiscussionPage, nullptr); // voting-only layout

    // What the audience sees, for review.
    QDir().mkpath(QStringLiteral("review"));
    EXPECT_TRUE(Screen()->grab().save(QStringLiteral("review/hold_meeting_banner_screen.png")));
    // The frame is shown only now; the checks above hold after the initialisation alone.
    dlg.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
    EXPECT_TRUE(dlg.grab().save(QStringLiteral("review/hold_meeting_frame.png")));
}

TEST_F(HoldMeeting, AMeetingWithoutBannerClearsTheTextAndTheBannerItemShowsItAgain) {
    CHoldMeetingDlg dlg;
    ASSERT_TRUE(Open(dlg, QStringLiteral("第一次全体会议")));
    ASSERT_TRUE(Screen()->m_wndText.toPlainText().contains(QStringLiteral("Opening session")));

    // The first frame stays alive, and both write to the same screen window. Opening a meeting
    // without a banner must therefore empty the panel, or the audience would go on seeing the
    // first meeting's text.
    CHoldMeetingDlg second;
    ASSERT_TRUE(Open(second, QStringLiteral("Budget")));
    EXPECT_TRUE(Screen()->m_wndText.toPlainText().isEmpty());

    // The chart was on the screen meanwhile; the banner item brings the text panel back.
    Screen()->ShowChartPanel(1024, 768);
    // The command goes to the first frame, so its own banner has to return although the second
    // frame cleared the panel last.
    dlg.OnMenuCommand(CHoldMeetingDlg::ID_MENU_BANNER);
    EXPECT_TRUE(Screen()->m_wndText.isVisibleTo(Screen()));
    EXPECT_FALSE(Screen()->m_wndChart.isVisibleTo(Screen()));
    EXPECT_TRUE(Screen()->m_wndText.toPlainText().contains(QStringLiteral("Opening session")));
}

TEST_F(HoldMeeting, CancellingTheSelectionEndsTheFrameBeforeAnyPageExists) {
    CHoldMeetingDlg dlg;
    EXPECT_FALSE(Open(dlg, QString()));
    // Null handles tell the rest of the program that there is no page to talk to.
    EXPECT_EQ(theApp.m_hSignInPage, nullptr);
    EXPECT_EQ(theApp.m_hVotePage, nullptr);
    // The pages are members and exist as objects even here; the missing parent shows that they
    // were never attached to the frame.
    EXPECT_EQ(dlg.m_signInPage.parentWidget(), nullptr);
    // Either state will do: no screen window at all, or one that is hidden.
    EXPECT_FALSE(Screen() && Screen()->isVisible());

    // exec: IDCANCEL at once, without the modal loop.
    CHoldMeetingDlg again;
    again.m_runModal = [](QDialog& d) {
        auto* select = qobject_cast<CMeetingSelectDlg*>(&d);
        EXPECT_NE(select, nullptr);
        // Here the real Cancel button is clicked, so the path from the click to the dialog's
        // result is covered too.
        QTest::mouseClick(&select->m_btnCancel, Qt::LeftButton);
        return select->result();
    };
    EXPECT_EQ(again.exec(), int(ui::IDCANCEL));
    EXPECT_FALSE(again.isVisible());
}

TEST_F(HoldMeeting, SecondaryScreenSizeFromTheSettings) {
    struct Case {
        const char* scrSize;
        QSize expected;
    };
    // Sizes are written as width*height. An empty text, one without numbers and a size of zero all
    // fall back to 1024 x 768, so the screen window never ends up without an area.
    const Case cases[] = {
        {"800*600", {800, 600}},  {"1920*1080", {1920, 1080}}, {"", {1024, 768}},
        {"garbage", {1024, 768}}, {"*", {1024, 768}},          {"0*0", {1024, 768}},
    };
    for (const Case& c : cases) {
        SetScreen(QString::fromLatin1(c.scrSize), QStringLiteral("0"), QStringLiteral("255"));
        CHoldMeetingDlg dlg;
        ASSERT_TRUE(Open(dlg, QStringLiteral("Budget")));
        // Only the size follows the setting; the left edge stays at 1280, where the primary screen
        // ends.
        EXPECT_EQ(Screen()->geometry(), QRect(QPoint(1280, 0), c.expected)) << c.scrSize;
        EXPECT_EQ(dlg.m_signInPage.m_strScreenWidth, QString::number(c.expected.width())) << c.scrSize;
        EXPECT_EQ(dlg.m_clrScreenText, 0xFFu);
    }

    // No settings row at all: black on black, and still 1024 x 768.
    CDbConnection conn;
    conn.Open(QStringLiteral("/System/SystemData.mdb"));
    // Exactly one row must go, otherwise the frame below would still find settings and the test
    // would prove nothing.
    ASSERT_EQ(conn.Execute(QStringLiteral("delete from sysbasicset")), 1);
    conn.Close();
    CHoldMeetingDlg dlg;
    ASSERT_TRUE(Open(dlg, QStringLiteral("Budget")));
    EXPECT_EQ(Screen()->geometry(), QRect(1280, 0, 1024, 768));
    EXPECT_EQ(dlg.m_clrScreenBack, 0u);
    EXPECT_EQ(dlg.m_clrScreenText, 0u);
}

TEST_F(HoldMeeting, ButtonColumnBySystemType) {
    using Id = int;
    struct Case {
        const char* type;
        CHoldMeetingDlg::Layout layout;
        std::vector<std::pair<Id, QRect>> places;
        bool discussVisible;
        bool progress;
    };
    // Types 0 and 2 share one layout, 1 and 3 the other. With the discussion button the column
    // steps by 80 pixels (50, 130, 210, 290, 370); without it the rest move up and step by 100
    // (50, 150, 250, 350). Button 1080 stays at 550 in both. One place is enough for types 2 and
    // 3, because it differs between the layouts: 1077 is at 370 or 350, and 1074 at 130 or 50.
    const std::vector<Case> cases = {
        {"0",
         CHoldMeetingDlg::Layout::Discussion,
         {{1075, {20, 50, 150, 50}},
          {1074, {20, 130, 150, 50}},
          {1076, {20, 210, 150, 50}},
          {1276, {20, 290, 150, 50}},
          {1077, {20, 370, 150, 50}},
          {1080, {20, 550, 150, 50}}},
         true,
         true},
        {"2", CHoldMeetingDlg::Layout::Discussion, {{1077, {20, 370, 150, 50}}}, true, true},
        {"1",
         CHoldMeetingDlg::Layout::VotingOnly,
         {{1074, {20, 50, 150, 50}},
          {1076, {20, 150, 150, 50}},
          {1276, {20, 250, 150, 50}},
          {1077, {20, 350, 150, 50}},
          {1080, {20, 550, 150, 50}}},
         false,
         false},
        {"3", CHoldMeetingDlg::Layout::VotingOnly, {{1074, {20, 50, 150, 50}}}, false, false},
    };
    for (const Case& c : cases) {
        theApp.m_strSystemType = QString::fromLatin1(c.type);
        // Type and unit count are set before the frame opens, since the layout and the progress
        // window are settled during opening.
        theApp.SetUnitCounts(250, 1);
        // The list belongs to the fixture and would otherwise still hold the 250 of an earlier
        // case.
        m_progressUnits.clear();
        CHoldMeetingDlg dlg;
        ASSERT_TRUE(Open(dlg, QStringLiteral("Budget")));
        // isVisible() is true only when the frame is shown as well. The block after the loop never
        // shows its frame and asks isVisibleTo instead.
        dlg.show();
        EXPECT_EQ(dlg.CurrentLayout(), c.layout) << c.type;
        for (const auto& [id, rect] : c.places)
            EXPECT_EQ(dlg.Button(id)->geometry(), rect) << c.type << " " << id;
        EXPECT_EQ(dlg.m_btnDiscuss.isVisible(), c.discussVisible) << c.type;
        EXPECT_TRUE(dlg.m_btnDocReader.isVisible()) << c.type;
        EXPECT_TRUE(dlg.m_btnMenu.isVisible());
        // Only the discussion layout opens the progress window, once and with the full unit count.
        EXPECT_EQ(m_progressUnits, c.progress ? QList<int>{250} : QList<int>{}) << c.type;
        EXPECT_EQ(theApp.m_hDiscussionPage.data(), c.discussVisible ? &dlg.m_discussPage : nullptr) << c.type;
        // The page on view: its button is the disabled one.
        if (c.layout == CHoldMeetingDlg::Layout::VotingOnly || !IsBuilt<CDiscussDlg>()) {
            EXPECT_EQ(dlg.CurrentPage(), CHoldMeetingDlg::Page::SignIn) << c.type;
            EXPECT_TRUE(dlg.m_signInPage.isVisible()) << c.type;
            EXPECT_FALSE(dlg.m_btnSignIn.isEnabled()) << c.type;
        } else {
            EXPECT_EQ(dlg.CurrentPage(), CHoldMeetingDlg::Page::Discussion) << c.type;
            EXPECT_TRUE(dlg.m_discussPage.isVisible()) << c.type;
            EXPECT_FALSE(dlg.m_btnDiscuss.isEnabled()) << c.type;
        }
        // Pages not in the build keep their buttons disabled.
        EXPECT_EQ(dlg.m_btnVote.isEnabled(), IsBuilt<CVoteDlg>()) << c.type;
        EXPECT_EQ(dlg.m_btnDocReader.isEnabled(), IsBuilt<CDocReaderDlg>()) << c.type;
        EXPECT_EQ(dlg.m_btnInsertView.isEnabled(), IsBuilt<CInsertShowDlg>()) << c.type;
        EXPECT_TRUE(dlg.m_btnExit.isEnabled());
    }

    // Another type: no page, the template places.
    theApp.m_strSystemType = QStringLiteral("7");
    CHoldMeetingDlg dlg;
    ASSERT_TRUE(Open(dlg, QStringLiteral("Budget")));
    // An unknown type still opens the frame, and the exit button stays in its place, so the
    // operator can leave.
    EXPECT_EQ(dlg.CurrentPage(), CHoldMeetingDlg::Page::None);
    EXPECT_FALSE(dlg.m_signInPage.isVisibleTo(&dlg));
    EXPECT_FALSE(dlg.m_btnDocReader.isVisibleTo(&dlg));
    EXPECT_EQ(dlg.m_btnExit.geometry(), QRect(20, 550, 150, 50));
}

TEST_F(HoldMeeting, PageSwitchingAndTheButtonThatMarksThePage) {
    theApp.m_strSystemType = QStringLiteral("1");
    CHoldMeetingDlg dlg;
    ASSERT_TRUE(Open(dlg, QStringLiteral("Budget")));
    dlg.show();
    // The vote page is tried only when it is built, because its button is disabled otherwise and
    // would swallow the click.
    if (IsBuilt<CVoteDlg>()) {
        QTest::mouseClick(&dlg.m_btnVote, Qt::LeftButton);
        EXPECT_EQ(dlg.CurrentPage(), CHoldMeetingDlg::Page::Vote);
        EXPECT_TRUE(dlg.m_votePage.isVisible());
        EXPECT_FALSE(dlg.m_signInPage.isVisible());
        EXPECT_FALSE(dlg.m_btnVote.isEnabled());
        EXPECT_TRUE(dlg.m_btnSignIn.isEnabled());
    }
    // A page not in the build cannot be reached.
    dlg.OnDocReader();
    EXPECT_EQ(dlg.m_docReaderPage.isVisible(), IsBuilt<CDocReaderDlg>());
    dlg.OnSignIn();
    EXPECT_EQ(dlg.CurrentPage(), CHoldMeetingDlg::Page::SignIn);
    EXPECT_TRUE(dlg.m_signInPage.isVisible());
    EXPECT_FALSE(dlg.m_votePage.isVisible());
    EXPECT_FALSE(dlg.m_docReaderPage.isVisible());
    EXPECT_FALSE(dlg.m_btnSignIn.isEnabled());
    // Switching between pages, or failing to, never brings up a message.
    EXPECT_EQ(boxes.Count(), 0);
}

TEST_F(HoldMeeting, EveryActionIsRefusedWhileASignInOrAVoteRuns) {
    // Type 0 is the layout that has the discussion button, one of the actions tried below.
    theApp.m_strSystemType = QStringLiteral("0");
    theApp.SetUnitCounts(1, 1);
    CHoldMeetingDlg dlg;
    ASSERT_TRUE(Open(dlg, QStringLiteral("Budget")));
    dlg.show();
    const CHoldMeetingDlg::Page before = dlg.CurrentPage();
    const QString signInErr = QStringLiteral("正在签到，请先结束签到！");
    const QString voteErr = QStringLiteral("正在表决，请先结束表决！");

    // Points at the flag inside the page, so one loop can raise and lower either of them.
    struct Run {
        int32_t* flag;
        QString message;
    };
    for (const Run& run :
         {Run{&dlg.m_signInPage.m_bSignInRunning, signInErr}, Run{&dlg.m_votePage.m_bVoteRunning, voteErr}}) {
        *run.flag = 1;
        boxes.Clear();
        const std::function<void()> actions[] = {
            [&] { dlg.OnSignIn(); },    [&] { dlg.OnDiscuss(); },    [&] { dlg.OnVote(); },
            [&] { dlg.OnDocReader(); }, [&] { dlg.OnMenuButton(); }, [&] { dlg.OnInsertView(); },
            [&] { dlg.OnExit(); },      [&] { dlg.close(); },
        };
        for (const auto& action : actions)
            action();
        // Eight actions and eight boxes: each is refused once, and none asks its own question as
        // well, such as the one on exit.
        ASSERT_EQ(boxes.Count(), 8);
        for (const auto& box : boxes.Boxes()) {
            EXPECT_EQ(box.text, run.message);
            EXPECT_EQ(box.caption, QStringLiteral("提示"));
            EXPECT_EQ(box.flags, ui::MB_OK | ui::MB_ICONINFORMATION);
        }
        // Neither OnExit() nor close() may have ended the frame.
        EXPECT_TRUE(dlg.isVisible());
        EXPECT_EQ(dlg.CurrentPage(), before);
        // No insert display or other dialog was opened behind the refusal.
        EXPECT_TRUE(m_otherModals.isEmpty());
        *run.flag = 0;
    }
    // A running sign-in is named first when both run.
    dlg.m_signInPage.m_bSignInRunning = 1;
    dlg.m_votePage.m_bVoteRunning = 1;
    boxes.Clear();
    // One box only: the sign-in is reported, and the vote is not mentioned in a second message.
    dlg.OnExit();
    EXPECT_EQ(boxes.Texts(), QStringList{signInErr});
}

TEST_F(HoldMeeting, ExitAsksAndOnlyYesLeaves) {
    CHoldMeetingDlg dlg;
    ASSERT_TRUE(Open(dlg, QStringLiteral("Budget")));
    dlg.show();
    // No dialog result used here is -1, so the value shows whether finished was emitted at all.
    int finished = -1;
    QObject::connect(&dlg, &QDialog::finished, [&](int r) { finished = r; });

    // The answer has to be queued before the click, because the box opens and is answered inside
    // it.
    boxes.AnswerNext(ui::IDNO);
    QTest::mouseClick(&dlg.m_btnExit, Qt::LeftButton);
    ASSERT_EQ(boxes.Count(), 1);
    EXPECT_EQ(boxes.Boxes()[0].text, QStringLiteral("确定要退出本次会议吗？"));
    EXPECT_EQ(boxes.Boxes()[0].flags, ui::MB_YESNO | ui::MB_ICONINFORMATION);
    EXPECT_TRUE(dlg.isVisible());
    EXPECT_EQ(finished, -1);

    // The close command asks the same.
    boxes.AnswerNext(ui::IDNO);
    dlg.close();
    EXPECT_EQ(boxes.Count(), 2);
    EXPECT_TRUE(dlg.isVisible());

    // After a sign-in has finished the same click asks and Yes leaves with IDCANCEL.
    dlg.m_signInPage.m_bSignInRunning = 0;
    boxes.AnswerNext(ui::IDYES);
    QTest::mouseClick(&dlg.m_btnExit, Qt::LeftButton);
    // Leaving on Yes still ends with IDCANCEL; a caller cannot take that code for a refusal to
    // leave.
    EXPECT_EQ(finished, int(ui::IDCANCEL));
    EXPECT_FALSE(dlg.isVisible());
}

TEST_F(HoldMeeting, ThePageHandlesGoWithTheFrame) {
    {
        CHoldMeetingDlg dlg;
        ASSERT_TRUE(Open(dlg, QStringLiteral("Budget")));
        // Checked inside the block so that the null handles after it mean something: they were set
        // and then cleared.
        ASSERT_EQ(theApp.m_hSignInPage, &dlg.m_signInPage);
    }
    EXPECT_EQ(theApp.m_hSignInPage, nullptr);
    EXPECT_EQ(theApp.m_hVotePage, nullptr);
    EXPECT_EQ(theApp.m_hDiscussionPage, nullptr);

    // exec: cleared when the modal run ends, before the frame object goes.
    theApp.m_strSystemType = QStringLiteral("0");
    // The progress window belongs to the discussion layout, so type 0 is needed for this run to
    // pass through it.
    theApp.SetUnitCounts(1, 1);
    CHoldMeetingDlg dlg;
    dlg.m_runModal = [&](QDialog& d) {
        if (auto* select = qobject_cast<CMeetingSelectDlg*>(&d))
            return PickMeeting(*select, QStringLiteral("Budget"));
        // The progress window runs for real (50 steps of 10 ms); the frame's own loop
        // comes next, and there the operator leaves.
        const int result = d.exec();
        // The timer is set after the progress window's loop has ended. Set earlier, it would fire
        // inside that loop and leave a frame that is not yet running.
        QTimer::singleShot(0, &dlg, [&] {
            // The handle is still valid while the frame runs, so the null found after exec() comes
            // from the end of the run.
            EXPECT_EQ(theApp.m_hDiscussionPage, &dlg.m_discussPage);
            boxes.AnswerNext(ui::IDYES);
            dlg.OnExit();
        });
        return result;
    };
    EXPECT_EQ(dlg.exec(), int(ui::IDCANCEL));
    EXPECT_EQ(theApp.m_hSignInPage, nullptr);
    EXPECT_EQ(theApp.m_hDiscussionPage, nullptr);
}

TEST_F(HoldMeeting, MenuItemsAndWhereTheMenuOpens) {
    CHoldMeetingDlg dlg;
    ASSERT_TRUE(Open(dlg, QStringLiteral("Budget")));
    dlg.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));

    // BuildMenu() hands over the menu, and the caller has to delete it.
    std::unique_ptr<QMenu> menu(dlg.BuildMenu());
    const QList<QAction*> items = menu->actions();
    ASSERT_EQ(items.size(), 3);
    EXPECT_EQ(items[0]->text(), QStringLiteral("会前准备"));
    EXPECT_EQ(items[1]->text(), QStringLiteral("会议横幅"));
    EXPECT_EQ(items[2]->text(), QStringLiteral("帮助"));
    // The command id travels in the action's data.
    EXPECT_EQ(items[0]->data().toInt(), CHoldMeetingDlg::ID_MENU_PREMEETING);
    // The preparation dialog only once it is in the build.
    EXPECT_EQ(items[0]->isEnabled(), IsBuilt<CPreMeetingDlg>());
    EXPECT_TRUE(items[1]->isEnabled());

    // The popup: its top-left corner at the window's left edge, 100 pixels above the
    // bottom edge; escaping it runs nothing.
    QPoint shownAt;
    // The timer is started before the click because the popup runs a loop of its own: the click
    // returns only when something closes the menu.
    QTimer::singleShot(50, [&] {
        QWidget* popup = QApplication::activePopupWidget();
        ASSERT_NE(popup, nullptr);
        shownAt = popup->pos();
        popup->close();
    });
    QTest::mouseClick(&dlg.m_btnMenu, Qt::LeftButton, {}, QPoint(56, 56));
    const QRect frame = dlg.frameGeometry();
    EXPECT_EQ(shownAt.x(), frame.left());
    // QRect::bottom() is the last row inside the rectangle, one less than the edge. With top 0 and
    // height 741 it gives 740, so the edge is 741 and the menu opens at 641.
    EXPECT_EQ(shownAt.y(), frame.bottom() + 1 - 100);
    EXPECT_TRUE(m_otherModals.isEmpty());
}

TEST_F(HoldMeeting, HelpOpensTheManualBesideTheProgram) {
    CHoldMeetingDlg dlg;
    ASSERT_TRUE(Open(dlg, QStringLiteral("Budget")));
    QStringList opened;
    // Takes the place of the real viewer: it notes the path and reports success.
    const ui::OpenDocumentHandler previous = ui::SetOpenDocumentHandler([&](const QString& path) {
        opened << path;
        return true;
    });
    const QString manual = dir.File(QStringLiteral("/电脑管理软件使用说明书.pdf"));
    // The first call must find no file, whatever the program directory holds; help then opens
    // nothing and shows no message.
    QFile::remove(manual);
    dlg.OnMenuCommand(CHoldMeetingDlg::ID_MENU_HELP);
    EXPECT_TRUE(opened.isEmpty());
    // A bare PDF header will do, since the handler never reads the file.
    testsupport::WriteFile(manual, "%PDF-1.4\n");
    dlg.OnMenuCommand(CHoldMeetingDlg::ID_MENU_HELP);
    EXPECT_EQ(opened, QStringList{manual});
    EXPECT_EQ(boxes.Count(), 0);
    // The handler refers to the local list, so it must not outlive the test.
    ui::SetOpenDocumentHandler(previous);
}

TEST_F(HoldMeeting, AfterThePreparationAMeetingThatIsGoneClosesTheFrame) {
    if (!IsBuilt<CPreMeetingDlg>())
        GTEST_SKIP() << "the preparation dialog is not in the build";
    CHoldMeetingDlg dlg;
    ASSERT_TRUE(Open(dlg, QStringLiteral("Budget")));
    dlg.show();
    int finished = -1;
    QObject::connect(&dlg, &QDialog::finished, [&](int r) { finished = r; });

    // Kept: the frame stays.
    dlg.OnMenuCommand(CHoldMeetingDlg::ID_MENU_PREMEETING);
    EXPECT_EQ(m_otherModals, QStringList{QStringLiteral("CPreMeetingDlg")});
    EXPECT_EQ(finished, -1);
    EXPECT_EQ(boxes.Count(), 0);

    // The system database held by another program as the preparation closes: whether
    // the meeting is still there cannot be told, so one message and the frame stays.
    {
        std::unique_ptr<testsupport::DbHolder> holder;
        const auto runModal = dlg.m_runModal;
        dlg.m_runModal = [&](QDialog& d) {
            const int r = runModal(d);
            holder =
                std::make_unique<testsupport::DbHolder>(dir.File(QStringLiteral("/System/SystemData.mdb")));
            return r;
        };
        dlg.OnMenuCommand(CHoldMeetingDlg::ID_MENU_PREMEETING);
        dlg.m_runModal = runModal;
        ASSERT_TRUE(holder && holder->Held());
    }
    ASSERT_EQ(boxes.Count(), 1) << boxes.Texts().join(QStringLiteral(" | ")).toStdString();
    EXPECT_TRUE(boxes.Texts()[0].contains(ReadUiText("DbError", "ReasonBusy")))
        << boxes.Texts()[0].toStdString();
    EXPECT_EQ(finished, -1);
    boxes.Clear();

    // Renamed while the preparation was open: the frame says so and closes.
    CDbConnection conn;
    conn.Open(QStringLiteral("/System/SystemData.mdb"));
    ASSERT_EQ(conn.Execute(QStringLiteral("update Mottag set MeeName = 'Budget 2' where MeeName = 'Budget'")),
              1);
    conn.Close();
    dlg.OnMenuCommand(CHoldMeetingDlg::ID_MENU_PREMEETING);
    EXPECT_EQ(boxes.Texts(), QStringList{QStringLiteral("本次会议已在会前准备中改名或删除，会议将关闭。")});
    EXPECT_EQ(finished, int(ui::IDCANCEL));
}

// Another program takes the meeting's database between the selection and the pages:
// the pages' reads of the opening give one message, not one each.
TEST_F(HoldMeeting, PagesThatCannotReadTheMeetingGiveOneMessage) {
    theApp.m_strSystemType = QStringLiteral("0"); // every page, the discussion page too
    theApp.SetUnitCounts(4, 1);
    AddDelegate(QStringLiteral("Budget"), QStringLiteral("1"), QStringLiteral("代表一"));
    std::unique_ptr<testsupport::DbHolder> holder;
    CHoldMeetingDlg dlg;
    dlg.m_runModal = [&](QDialog& d) {
        if (auto* select = qobject_cast<CMeetingSelectDlg*>(&d)) {
            const int r = PickMeeting(*select, QStringLiteral("Budget"));
            holder = std::make_unique<testsupport::DbHolder>(dir.File(MeetingDb(QStringLiteral("Budget"))));
            return r;
        }
        return int(ui::IDOK);
    };
    ASSERT_TRUE(dlg.OnInitDialog());
    ASSERT_TRUE(holder && holder->Held());
    holder.reset();
    ASSERT_EQ(boxes.Count(), 1) << boxes.Texts().join(QStringLiteral(" | ")).toStdString();
    EXPECT_TRUE(boxes.Texts()[0].contains(dir.File(MeetingDb(QStringLiteral("Budget")))))
        << boxes.Texts()[0].toStdString();
}

TEST_F(HoldMeeting, EveryButtonOfTheColumnIsNamedForAssistiveTechnology) {
    theApp.m_strSystemType = QStringLiteral("0");
    theApp.SetUnitCounts(1, 1);
    // The language is chosen before the frame is built, so that the names and the title come from
    // the English texts.
    dir.UseLanguage(QStringLiteral("/System/Menu/menu_e.ini"));
    CHoldMeetingDlg dlg;
    ASSERT_TRUE(Open(dlg, QStringLiteral("Budget")));
    dlg.show();
    const std::pair<QWidget*, const char*> expected[] = {
        {&dlg.m_btnDiscuss, "Discussion"},
        {&dlg.m_btnSignIn, "Sign-in"},
        {&dlg.m_btnVote, "Voting"},
        {&dlg.m_btnDocReader, "Document reader"},
        {&dlg.m_btnInsertView, "Insert display"},
        {&dlg.m_btnExit, "Exit"},
        {&dlg.m_btnMenu, "Menu"},
    };
    // Each button has to report its name through the accessibility interface, which is what a
    // screen reader gets.
    for (const auto& [w, name] : expected)
        EXPECT_EQ(AccessibleName(w), QString::fromLatin1(name));
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Hold meeting"));
}

// While the port to the central unit is down, the frame shows the mark below its
// button column, clear of every button; it goes when the port is back.
TEST_F(HoldMeeting, TheLinkDownMarkShowsWhileThePortIsDown) {
    CHoldMeetingDlg dlg;
    ASSERT_TRUE(Open(dlg, QStringLiteral("第一次全体会议")));
    dlg.show();
    ASSERT_TRUE(dlg.m_pLinkDownMark);
    EXPECT_FALSE(dlg.m_pLinkDownMark->isVisible());
    theApp.m_bLinkDown = 1;
    ASSERT_TRUE(testsupport::WaitUntil([&] { return dlg.m_pLinkDownMark->isVisible(); }, 2000));
    const QRect mark = dlg.m_pLinkDownMark->geometry();
    EXPECT_TRUE(dlg.rect().contains(mark));
    for (int id : {CHoldMeetingDlg::IDC_SIGNIN, CHoldMeetingDlg::IDC_VOTE, CHoldMeetingDlg::IDC_INSERTVIEW,
                   CHoldMeetingDlg::IDC_EXIT, CHoldMeetingDlg::IDC_DISCUSS})
        if (dlg.Button(id)->isVisible())
            EXPECT_FALSE(dlg.Button(id)->geometry().intersects(mark)) << id;
    EXPECT_FALSE(dlg.m_signInPage.geometry().intersects(mark));
    // The text fits the plate.
    const QFontMetrics fm(dlg.m_pLinkDownMark->font());
    EXPECT_LE(
        fm.boundingRect(mark.adjusted(6, 4, -6, -4), Qt::TextWordWrap, dlg.m_pLinkDownMark->text()).height(),
        mark.height() - 8);
    theApp.m_bLinkDown = 0;
    EXPECT_TRUE(testsupport::WaitUntil([&] { return !dlg.m_pLinkDownMark->isVisible(); }, 2000));
}
