// The preparation dialog: its page buttons and exit, the meeting handed to the other
// pages, every button reachable by its caption, and a banner written in the editor
// shown on the secondary screen.
#include <QAccessible>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <gtest/gtest.h>

#include "PrepTestUtil.h"
#include "core/Built.h"
#include "core/MeetingPaths.h"
#include "core/MottagSet.h"
#include "core/UiText.h"
#include "prep/PreMeetingDlg.h"
#include "prep/RichTextEditDlg.h"
#include "screen/ScreenDlg.h"
#include "support/DbHolder.h"
#include "support/TestSupport.h"

using namespace preptest;

namespace {

// Runs CPreMeetingDlg as a whole: layout, ways out, switching of pages, accessible names and a
// banner's way to the screen. A meeting is made on the meeting page, and a click on its row lets
// the other pages be opened for it. The fixture supplies a program directory, recorded message
// boxes and a fixed clock, while each test builds its own dialog. The helper here reads the name
// Qt reports to assistive tools, or an empty string if the widget has no accessible interface.
QString AccessibleName(QWidget* w) {
    QAccessibleInterface* acc = QAccessible::queryAccessibleInterface(w);
    return acc ? acc->text(QAccessible::Name) : QString();
}

// The dialog is a local of each test, so it is gone before the clock, the box recorder and the
// program directory are torn down.
struct PreMeeting : ::testing::Test {
    testsupport::ProgramDir program;
    testsupport::MessageBoxRecorder boxes;
    FixedClock clock{QDateTime(QDate(2026, 3, 5), QTime(9, 30, 0))};

    // The language has to be in use before a dialog is built, as the tests compare its captions
    // with the language file.
    void SetUp() override { program.UseLanguage(); }

    // Goes through New, the fields and Save. The meeting is stored but not clicked, so callers
    // that need the other pages must still click its row.
    static void MakeMeeting(CPreMeetingDlg& dlg, const QString& name) {
        CMeetingSetDlg& page = dlg.m_dlgMeeting;
        Click(page.m_btnNew);
        page.m_pName->setText(name);
        page.m_pDueNum->setText(QStringLiteral("10"));
        Click(page.m_btnSave);
    }
};

} // namespace

// Opened while another program holds the system database: the pages' reads of the
// opening give one message, and the dialog is usable once the file is free.
TEST_F(PreMeeting, OpeningOnAHeldSystemDatabaseGivesOneMessage) {
    auto holder =
        std::make_unique<testsupport::DbHolder>(program.File(QStringLiteral("/System/SystemData.mdb")));
    ASSERT_TRUE(holder->Held());
    auto dlg = std::make_unique<CPreMeetingDlg>();
    holder.reset();
    ASSERT_EQ(boxes.Count(), 1) << boxes.Texts().join(QStringLiteral(" | ")).toStdString();
    EXPECT_TRUE(boxes.Texts()[0].contains(ReadUiText("DbError", "ReasonBusy")))
        << boxes.Texts()[0].toStdString();
    // Later messages are shown again: each action has its own.
    boxes.Clear();
    MakeMeeting(*dlg, QStringLiteral("会议"));
    EXPECT_EQ(boxes.Count(), 0) << boxes.Texts().join(QStringLiteral(" | ")).toStdString();
    holder = std::make_unique<testsupport::DbHolder>(program.File(QStringLiteral("/System/SystemData.mdb")));
    dlg->m_dlgMeeting.RefreshList();
    EXPECT_EQ(boxes.Count(), 1);
}

TEST_F(PreMeeting, IsBuiltForItsCallers) {
    EXPECT_TRUE(IsBuilt<CPreMeetingDlg>());
}

// The meetings button is off because its page is showing, the other two because no meeting has
// been clicked. Exit alone is on.
TEST_F(PreMeeting, OpensOnTheMeetingPageWithEveryPageButtonOff) {
    CPreMeetingDlg dlg;
    dlg.show();
    EXPECT_EQ(dlg.size(), QSize(1024, 741));
    EXPECT_EQ(dlg.windowTitle(), ReadUiText("FrmMeeOut", "DlgName"));
    EXPECT_EQ(dlg.m_pArea->text(), ReadUiText("FrmMeeOut", "MsgClew1"));
    EXPECT_EQ(dlg.m_pPageTitle->text(), ReadUiText("FrmMeeOut", "MsgClew2"));
    EXPECT_EQ(dlg.CurrentPage(), &dlg.m_dlgMeeting);
    EXPECT_EQ(dlg.m_dlgMeeting.geometry(), QRect(205, 40, 810, 655));
    EXPECT_FALSE(dlg.m_btnMeetings.isEnabled());
    EXPECT_FALSE(dlg.m_btnMotions.isEnabled());
    EXPECT_FALSE(dlg.m_btnDelegates.isEnabled());
    EXPECT_TRUE(dlg.m_btnExit.isEnabled());
    EXPECT_EQ(dlg.m_btnMeetings.geometry(), QRect(20, 60, 150, 50));
    EXPECT_EQ(dlg.m_btnMotions.geometry(), QRect(20, 160, 150, 50));
    EXPECT_EQ(dlg.m_btnDelegates.geometry(), QRect(20, 260, 150, 50));
    EXPECT_EQ(dlg.m_btnExit.geometry(), QRect(20, 550, 150, 50));
    EXPECT_EQ(dlg.m_btnExit.m_crDisabled, 0x0101D8u);
    EXPECT_FALSE(dlg.Skin().isNull()) << "skin 190";
}

// QDialog by itself ends with Rejected on Escape or close. Here the Exit button, close, Escape and
// Return must all give IDOK, so a caller sees one result whichever way was taken.
TEST_F(PreMeeting, EveryWayOutEndsWithOk) {
    const std::function<void(CPreMeetingDlg*)> ways[] = {
        [](CPreMeetingDlg* d) { d->m_btnExit.click(); },
        [](CPreMeetingDlg* d) { d->close(); },
        [](CPreMeetingDlg* d) { QTest::keyClick(&d->m_btnExit, Qt::Key_Escape); },
        [](CPreMeetingDlg* d) { QTest::keyClick(d, Qt::Key_Return); },
    };
    for (const auto& way : ways) {
        // A new dialog for each way, so no result is carried over; the handler is set before exec,
        // which blocks until the dialog ends.
        CPreMeetingDlg dlg;
        testsupport::OnModal<CPreMeetingDlg>(way);
        EXPECT_EQ(dlg.exec(), ui::IDOK);
    }
}

TEST_F(PreMeeting, KeysInsideAPageAreSwallowed) {
    CPreMeetingDlg dlg;
    dlg.show();
    // New enables the name field, which could not take keys while disabled.
    Click(dlg.m_dlgMeeting.m_btnNew);
    QTest::keyClick(dlg.m_dlgMeeting.m_pName, Qt::Key_Escape);
    QTest::keyClick(dlg.m_dlgMeeting.m_pName, Qt::Key_Return);
    EXPECT_TRUE(dlg.isVisible());
    // Still 0, so neither key has finished the dialog with a result.
    EXPECT_EQ(dlg.result(), 0);
}

// Walks from the meeting page to the delegate page and back. The clicked meeting stays in force on
// the way back, so the delegates button is on again without a second click.
TEST_F(PreMeeting, ClickedMeetingGoesToTheDelegatePage) {
    CPreMeetingDlg dlg;
    CDelegateDlg& delegates = dlg.m_dlgDelegate;
    dlg.show();
    EXPECT_FALSE(delegates.isVisible());
    MakeMeeting(dlg, QStringLiteral("A"));
    // Saved, but not clicked: the page buttons wait.
    EXPECT_FALSE(dlg.m_btnDelegates.isEnabled());
    ClickRow(dlg.m_dlgMeeting.m_list, 0);
    EXPECT_TRUE(dlg.m_btnDelegates.isEnabled());
    EXPECT_FALSE(dlg.m_btnMeetings.isEnabled());

    Click(dlg.m_btnDelegates);
    EXPECT_EQ(delegates.m_strMeetingName, QStringLiteral("A"));
    EXPECT_EQ(dlg.CurrentPage(), &delegates);
    EXPECT_EQ(delegates.geometry(), CPreMeetingDlg::kPageRect);
    EXPECT_FALSE(dlg.m_dlgMeeting.isVisible());
    EXPECT_EQ(dlg.m_pPageTitle->text(), ReadUiText("FrmMeeOut", "MsgClew4"));
    EXPECT_TRUE(dlg.m_btnMeetings.isEnabled());
    EXPECT_FALSE(dlg.m_btnDelegates.isEnabled());

    Click(dlg.m_btnMeetings);
    EXPECT_EQ(dlg.CurrentPage(), &dlg.m_dlgMeeting);
    EXPECT_EQ(dlg.m_pPageTitle->text(), ReadUiText("FrmMeeOut", "MsgClew2"));
    EXPECT_FALSE(dlg.m_btnMeetings.isEnabled());
    EXPECT_TRUE(dlg.m_btnDelegates.isEnabled());

    // A new meeting begun: the page buttons wait for the next click.
    Click(dlg.m_dlgMeeting.m_btnNew);
    EXPECT_FALSE(dlg.m_btnDelegates.isEnabled());
    // Cancel does not bring the earlier choice back; the row has to be clicked again.
    Click(dlg.m_dlgMeeting.m_btnCancel);
    EXPECT_FALSE(dlg.m_btnDelegates.isEnabled());
}

TEST_F(PreMeeting, EveryButtonIsReachableByItsCaption) {
    CPreMeetingDlg dlg;
    dlg.show();
    QList<QAbstractButton*> buttons;
    // findChildren searches the whole tree, so buttons on pages not currently shown are included.
    for (CRoundButton* b : dlg.findChildren<CRoundButton*>())
        buttons << b;
    for (QCheckBox* b : dlg.findChildren<QCheckBox*>())
        buttons << b;
    // Keeps the loop below from passing on an empty or nearly empty list.
    ASSERT_GE(buttons.size(), 10);
    for (QAbstractButton* b : buttons) {
        const QString name = AccessibleName(b);
        EXPECT_FALSE(name.isEmpty()) << b->objectName().toStdString();
        // The caption, or a fuller name that holds it.
        const auto* round = qobject_cast<CRoundButton*>(b);
        const QString caption = round ? round->GetText() : b->text();
        EXPECT_FALSE(caption.isEmpty()) << b->objectName().toStdString();
        EXPECT_TRUE(name.contains(caption)) << b->objectName().toStdString() << ": " << name.toStdString();
    }
    EXPECT_EQ(AccessibleName(&dlg.m_btnExit), ReadUiText("FrmMeeOut", "IDC_MEEFITOUT_EXIT"));
    EXPECT_EQ(AccessibleName(&dlg.m_dlgMeeting.m_btnBanner), ReadUiText("FrmMeeset", "IDC_MEEBANNER_BUTTON"));
    // The fields by their labels.
    EXPECT_EQ(AccessibleName(dlg.m_dlgMeeting.m_pName), ReadUiText("FrmMeeset", "IDC_STATIC_MEENAME"));
}

// Takes a banner from the editor through the file and the meeting's record to the screen window,
// and checks that text, size and colour survive.
TEST_F(PreMeeting, BannerWrittenInTheEditorShowsOnTheSecondaryScreen) {
    CPreMeetingDlg dlg;
    dlg.show();
    MakeMeeting(dlg, QStringLiteral("第一次代表大会"));
    ClickRow(dlg.m_dlgMeeting.m_list, 0);
    testsupport::OnModal<CRichTextEditDlg>([&](CRichTextEditDlg* editor) {
        // Appends at the end, so the meeting's name the editor started with stays in front of the
        // new words.
        QTextCursor c(editor->m_edit.document());
        c.movePosition(QTextCursor::End);
        c.insertText(QStringLiteral("隆重开幕"));
        editor->m_toolBar.Action(CRichTextEditDlg::ID_FILE_SAVE)->trigger();
        boxes.AnswerNext(ui::IDYES);
        editor->close();
    });
    Click(dlg.m_dlgMeeting.m_btnBanner);

    // What the hold-meeting dialog does with the meeting's banner.
    CMottagSet rs;
    rs.SetDbPath(QStringLiteral("/System/SystemData.mdb"));
    // Loaded after the editor has closed, so the record already holds the banner path written by
    // the save.
    ASSERT_TRUE(rs.Load(QStringLiteral("第一次代表大会")));
    QString rel;
    // Gives a path relative to the program directory, which AppPath completes before the file is
    // loaded.
    ASSERT_TRUE(MeetingBannerPath(rs.m_strbannerPath, &rel));
    CScreenDlg* screen = CScreenDlg::CreateScreenWindow();
    screen->show();
    screen->PlaceOnSecondMonitor(1024, 768);
    screen->ShowTextPanel();
    screen->LoadRtfFile(theApp.AppPath(rel));
    EXPECT_EQ(screen->m_wndText.toPlainText(), QStringLiteral("\n\n\n第一次代表大会隆重开幕"));
    // The second monitor of the test's display layout begins at x = 1280.
    EXPECT_EQ(screen->geometry().topLeft(), QPoint(1280, 0));
    QTextCursor c(screen->m_wndText.document());
    // charFormat describes the character before the cursor. Positions 0 to 2 are the three line
    // breaks, so position 4 asks about the first character of the meeting's name, at 3.
    c.setPosition(4);
    EXPECT_EQ(c.charFormat().fontPointSize(), 45.0);
    EXPECT_EQ(c.charFormat().foreground().color(), QColor(255, 255, 255));
    screen->hide();
}
