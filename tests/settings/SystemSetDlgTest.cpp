// The settings dialog: the pages of each system type, the page buttons and indicators,
// the ways out (always ui::IDOK), the keys it swallows, and the names assistive
// technology finds.
#include <QAbstractSpinBox>
#include <QAccessible>
#include <QComboBox>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include "controls/DialogHelpers.h"
#include "core/Built.h"
#include "core/ConfApp.h"
#include "core/UiText.h"
#include "settings/BasicSetDlg.h"
#include "settings/SettingsSupport.h"
#include "settings/SystemSetDlg.h"
#include "support/TestSupport.h"

using settingstest::Click;
using settingstest::SystemType;
using settingstest::Type;
using D = CSystemSetDlg;

namespace {

// Looks the expected text up at run time, so the checks follow the interface texts in use and not
// wording fixed here. Texts of other sections, such as Frmbasicset, go to ReadUiText directly.
QString Text(const char* key) {
    return ReadUiText("FrmSysset", key);
}

// Members are built in order before SetUp and destroyed in reverse after TearDown, so the recorder
// gives the message box handler back before ProgramDir resets theApp.
struct SettingsDialog : ::testing::Test {
    testsupport::ProgramDir program;
    testsupport::MessageBoxRecorder boxes;
    // The counts have to be set here, after the members exist: the constructor of ProgramDir
    // resets theApp.
    void SetUp() override { theApp.SetUnitCounts(60, 1); }
    void TearDown() override { theApp.SetUnitCounts(0, 0); }
};

TEST_F(SettingsDialog, TextsButtonsAndTheBasicPageOnScreen) {
    // Declared before the dialog, so the type is in place while the dialog is built and goes back
    // only after the dialog is destroyed. The other tests keep the same order.
    SystemType type{QStringLiteral("0")};
    CSystemSetDlg dlg;
    EXPECT_EQ(dlg.size(), QSize(1024, 741));
    EXPECT_EQ(dlg.windowTitle(), Text("DlgName"));
    EXPECT_EQ(dlg.m_pHeading->text(), Text("IDC_STATIC_SYSSET"));
    EXPECT_EQ(dlg.m_pStatus->text(), Text("MsgClew1"));
    EXPECT_EQ(dlg.m_strMsgCaption, ReadUiText("FrmSysset", "MsgClew"));
    // Two empty strings would also compare equal, so the caption must have some text as well.
    EXPECT_FALSE(dlg.m_strMsgCaption.isEmpty());
    const struct {
        CRoundButton* button;
        const char* key;
        QRect place;
    } buttons[] = {
        {&dlg.m_btnBasic, "IDC_BASIC_SETUP", {20, 60, 150, 50}},
        {&dlg.m_btnVideo, "IDC_VIDEO_SETUP", {20, 160, 150, 50}},
        {&dlg.m_btnSeat, "IDC_AROOM_SETUP", {20, 260, 150, 50}},
        {&dlg.m_btnExit, "IDC_SYSTEM_EXIT", {20, 550, 150, 50}},
    };
    for (const auto& b : buttons) {
        EXPECT_EQ(b.button->GetText(), Text(b.key)) << b.key;
        EXPECT_EQ(b.button->geometry(), b.place) << b.key;
        // 13 * 96 / 72 is 17.33, which gives 17 whole pixels. The number holds only at the fixed
        // 96 dpi that the test main sets.
        EXPECT_EQ(b.button->FontObject()->pixelSize(), 17) << b.key; // 13 pt at 96 dpi
        EXPECT_EQ(b.button->m_crFace, 0x616161u);
        EXPECT_EQ(b.button->m_crHover, 0x3E3E3Eu);
        // The low byte is the red part: 0x0101D8 is red 0xD8 with green 1 and blue 1.
        EXPECT_EQ(b.button->m_crDisabled, 0x0101D8u);
        EXPECT_EQ(b.button->m_crTextDisabled, 0xFFFFFFu);
    }
    // The page on screen has its button disabled (red) and its indicator shown.
    EXPECT_FALSE(dlg.m_btnBasic.isEnabled());
    EXPECT_TRUE(dlg.m_btnExit.isEnabled());
    // The dialog is never shown in this test, so isVisible() would be false for every child.
    // isVisibleTo() tells whether the child would appear once the dialog does.
    EXPECT_TRUE(dlg.Indicator(D::PageBasic)->isVisibleTo(&dlg));
    EXPECT_FALSE(dlg.Indicator(D::PageVideo)->isVisibleTo(&dlg));
    EXPECT_FALSE(dlg.Indicator(D::PageSeat)->isVisibleTo(&dlg));
    EXPECT_FALSE(dlg.Indicator(D::PageBasic)->pixmap().isNull());
    EXPECT_EQ(dlg.Indicator(D::PageBasic)->pixmap().size(), QSize(25, 25));
    EXPECT_FALSE(dlg.Skin().isNull());
    EXPECT_EQ(dlg.m_basicPage.parentWidget(), &dlg);
    EXPECT_TRUE(dlg.m_basicPage.isVisibleTo(&dlg));
    EXPECT_EQ(dlg.CurrentPage(), D::PageBasic);
}

TEST_F(SettingsDialog, PagesOfEachSystemType) {
    // The odd values pin down how the type is read: an empty text and "x9" give the full set of
    // pages just as "0" does, while "-1" gives the basic page alone.
    const struct {
        const char* type;
        bool full; // the video and seat pages belong to the type
    } cases[] = {{"0", true},  {"2", true},  {"", true},   {"1", false},
                 {"3", false}, {"4", false}, {"x9", true}, {"-1", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        SystemType type{QString::fromLatin1(c.type)};
        CSystemSetDlg dlg;
        // A page is expected only if the type has it and the build contains it. The seat page is
        // made of a canvas and a toolbar, so both must be built.
        const bool video = c.full && IsBuilt<CVideoSetDlg>();
        const bool seats = c.full && IsBuilt<CSeatCanvasDlg>() && IsBuilt<CSeatToolDlg>();
        EXPECT_TRUE(dlg.HasPage(D::PageBasic));
        EXPECT_EQ(dlg.HasPage(D::PageVideo), video);
        EXPECT_EQ(dlg.HasPage(D::PageSeat), seats);
        EXPECT_EQ(dlg.m_btnVideo.isVisibleTo(&dlg), video);
        EXPECT_EQ(dlg.m_btnSeat.isVisibleTo(&dlg), seats);
        EXPECT_TRUE(dlg.m_btnBasic.isVisibleTo(&dlg));
        EXPECT_TRUE(dlg.m_basicPage.isVisibleTo(&dlg));
        // The place depends on the type alone, not on what is built: a full type keeps x = 205 and
        // ends at 205 + 810 = 1015, the others start at 250 and end at 250 + 770 = 1020.
        EXPECT_EQ(dlg.m_basicPage.geometry(), c.full ? QRect(205, 40, 810, 660) : QRect(250, 40, 770, 660));
        // A page that was not created stays out of the dialog.
        if (!video) {
            // The page objects are members of the dialog whatever the type, so absence shows in
            // the parent and not in a missing object.
            EXPECT_NE(dlg.m_videoPage.parentWidget(), &dlg);
        }
        if (!seats) {
            EXPECT_NE(dlg.m_seatCanvas.parentWidget(), &dlg);
            EXPECT_NE(dlg.m_seatTool.parentWidget(), &dlg);
            // The handle is set only along with the seat page; PageSwitching checks the opposite
            // case, where it points at m_seatCanvas.
            EXPECT_TRUE(dlg.m_hSeatCanvas.isNull());
        }
    }
}

TEST_F(SettingsDialog, PageButtonsOfMissingPagesDoNothing) {
    SystemType type{QStringLiteral("1")};
    CSystemSetDlg dlg;
    // The handlers are called directly because the buttons of these pages are hidden for type "1"
    // and could not be clicked.
    dlg.OnVideoPage();
    dlg.OnSeatPage();
    EXPECT_EQ(dlg.CurrentPage(), D::PageBasic);
    EXPECT_TRUE(dlg.m_basicPage.isVisibleTo(&dlg));
    EXPECT_EQ(dlg.m_pStatus->text(), Text("MsgClew1"));
    EXPECT_TRUE(dlg.Indicator(D::PageBasic)->isVisibleTo(&dlg));
    EXPECT_EQ(boxes.Count(), 0);
}

// After a new unit count the seat pages come on screen where they exist; voting-only
// systems (and a build without the seat editor) keep the basic page.
TEST_F(SettingsDialog, AcceptedUnitCountShowsTheSeatPagesOnlyWhereTheyExist) {
    const bool seatsBuilt = IsBuilt<CSeatCanvasDlg>() && IsBuilt<CSeatToolDlg>();
    for (const char* t : {"0", "1", "2", "3"}) {
        SCOPED_TRACE(t);
        SystemType type{QString::fromLatin1(t)};
        // Types "0" and "2" have the seat pages, "1" and "3" do not, so the loop meets both
        // outcomes twice when the seat editor is built.
        const bool seats = seatsBuilt && (t[0] == '0' || t[0] == '2');
        CSystemSetDlg dlg;
        dlg.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
        // The recorder belongs to the fixture and lives through all four rounds; without this,
        // Texts() would still hold the boxes of the earlier types.
        boxes.Clear();
        // Without a custom seat layout the seat toolbar offers to switch it on.
        if (seats) {
            // Answers are used first in, first out. The confirmation box comes first and would
            // take the IDNO meant for the seat layout question if no IDOK stood before it. Without
            // seat pages nothing is queued, and the recorder answers the confirmation by itself.
            boxes.AnswerNext(ui::IDOK);
            boxes.AnswerNext(ui::IDNO);
        }
        Type(dlg.m_basicPage.Edit(CBasicSetDlg::IDC_UNIT_COUNT), "42");
        Click(&dlg.m_basicPage.m_btnUnitOk);
        QStringList expected = {ReadUiText("Frmbasicset", "Set_OK")};
        if (seats)
            expected << ReadUiText("Frmfound", "MsgNewSeatClew");
        EXPECT_EQ(boxes.Texts(), expected);
        EXPECT_EQ(theApp.m_nUnitCount, 42);
        EXPECT_EQ(dlg.CurrentPage(), seats ? D::PageSeat : D::PageBasic);
        EXPECT_EQ(dlg.m_basicPage.isVisible(), !seats);
        // Leaves through the regular exit, so the window is gone before the next type's dialog is
        // built.
        dlg.OnExit();
    }
}

TEST_F(SettingsDialog, ExitAndCloseBoxEndWithIdokAndEnterOrEscapeDoNothing) {
    SystemType type{QStringLiteral("0")};
    {
        CSystemSetDlg dlg;
        dlg.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
        // A plain QDialog rejects on Escape and presses its default button on Enter, so the dialog
        // has to swallow these keys itself to stay open.
        QTest::keyClick(&dlg, Qt::Key_Escape);
        QTest::keyClick(&dlg, Qt::Key_Return);
        // Keys that the field leaves unhandled are passed on to its parents, so they are tried
        // from inside the page too.
        QTest::keyClick(dlg.m_basicPage.Edit(CBasicSetDlg::IDC_UNIT_COUNT), Qt::Key_Escape);
        QTest::keyClick(dlg.m_basicPage.Edit(CBasicSetDlg::IDC_UNIT_COUNT), Qt::Key_Enter);
        EXPECT_TRUE(dlg.isVisible());
        EXPECT_TRUE(dlg.m_basicPage.isVisible());
        Click(&dlg.m_btnExit);
        EXPECT_FALSE(dlg.isVisible());
        EXPECT_EQ(dlg.result(), ui::IDOK);
    }
    {
        CSystemSetDlg dlg;
        dlg.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
        // A plain QDialog ends as Rejected when its window is closed; here the caller must get
        // ui::IDOK this way too.
        EXPECT_TRUE(dlg.close());
        EXPECT_EQ(dlg.result(), ui::IDOK);
    }
    {
        // Modal, as the main window runs it.
        CSystemSetDlg dlg;
        // The timer is set before exec() blocks and fires once exec() runs its event loop. With
        // dlg as the context, the call is dropped if the dialog is gone by then.
        QTimer::singleShot(0, &dlg, [&] { dlg.m_btnExit.click(); });
        EXPECT_EQ(dlg.exec(), ui::IDOK);
    }
    EXPECT_EQ(boxes.Count(), 0);
}

// The page switch of the three buttons. It needs the video page and the seat editor.
TEST_F(SettingsDialog, PageSwitching) {
    // The steps below click through all three pages, so one missing part is enough to skip the
    // test.
    if (!IsBuilt<CVideoSetDlg>() || !IsBuilt<CSeatCanvasDlg>() || !IsBuilt<CSeatToolDlg>())
        GTEST_SKIP() << "the video page or the seat editor is not in this build";
    SystemType type{QStringLiteral("0")};
    CSystemSetDlg dlg;
    dlg.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
    EXPECT_EQ(dlg.m_hSeatCanvas.data(), &dlg.m_seatCanvas);
    EXPECT_EQ(dlg.m_videoPage.geometry(), QRect(205, 40, 810, 672));
    // The canvas and the toolbar share the seat page without a gap: the canvas ends at 40 + 550 =
    // 590, where the toolbar starts.
    EXPECT_EQ(dlg.m_seatCanvas.geometry(), QRect(205, 40, 810, 550));
    EXPECT_EQ(dlg.m_seatTool.geometry(), QRect(205, 590, 810, 106));
    // Starting from the basic page, the six steps make each change between two different pages
    // once, in both directions. They end on the basic page, which the unit count entry below
    // needs.
    const struct {
        CRoundButton* button;
        D::Page page;
        const char* status;
    } steps[] = {
        {&dlg.m_btnVideo, D::PageVideo, "MsgClew2"}, {&dlg.m_btnSeat, D::PageSeat, "MsgClew3"},
        {&dlg.m_btnBasic, D::PageBasic, "MsgClew1"}, {&dlg.m_btnSeat, D::PageSeat, "MsgClew3"},
        {&dlg.m_btnVideo, D::PageVideo, "MsgClew2"}, {&dlg.m_btnBasic, D::PageBasic, "MsgClew1"},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.status);
        Click(s.button);
        EXPECT_EQ(dlg.CurrentPage(), s.page);
        EXPECT_EQ(dlg.m_pStatus->text(), Text(s.status));
        EXPECT_EQ(dlg.m_basicPage.isVisible(), s.page == D::PageBasic);
        EXPECT_EQ(dlg.m_videoPage.isVisible(), s.page == D::PageVideo);
        EXPECT_EQ(dlg.m_seatCanvas.isVisible(), s.page == D::PageSeat);
        EXPECT_EQ(dlg.m_seatTool.isVisible(), s.page == D::PageSeat);
        // The button of the current page is disabled, so each step must go to another page; a
        // click on the disabled button would do nothing.
        EXPECT_EQ(dlg.m_btnBasic.isEnabled(), s.page != D::PageBasic);
        EXPECT_EQ(dlg.m_btnVideo.isEnabled(), s.page != D::PageVideo);
        EXPECT_EQ(dlg.m_btnSeat.isEnabled(), s.page != D::PageSeat);
        for (D::Page p : {D::PageBasic, D::PageVideo, D::PageSeat})
            EXPECT_EQ(dlg.Indicator(p)->isVisible(), p == s.page);
    }
    // A new unit count brings the seat pages; the status line and indicator stay. The
    // seat toolbar asks whether to switch the custom layout on.
    boxes.AnswerNext(ui::IDOK);
    boxes.AnswerNext(ui::IDNO);
    Type(dlg.m_basicPage.Edit(CBasicSetDlg::IDC_UNIT_COUNT), "12");
    Click(&dlg.m_basicPage.m_btnUnitOk);
    EXPECT_EQ(dlg.CurrentPage(), D::PageSeat);
    EXPECT_TRUE(dlg.m_seatCanvas.isVisible());
    EXPECT_FALSE(dlg.m_basicPage.isVisible());
    EXPECT_EQ(dlg.m_pStatus->text(), Text("MsgClew1"));
    EXPECT_TRUE(dlg.Indicator(D::PageBasic)->isVisible());
}

// While the seats are being moved, only the seat button works. It needs the seat editor.
TEST_F(SettingsDialog, MoveModeRefusesTheOtherPagesAndTheExit) {
    if (!IsBuilt<CSeatCanvasDlg>() || !IsBuilt<CSeatToolDlg>())
        GTEST_SKIP() << "the seat editor is not in this build";
    SystemType type{QStringLiteral("2")};
    CSystemSetDlg dlg;
    dlg.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
    Click(&dlg.m_btnSeat);
    // Sets the flag directly in place of starting a move with the toolbar; the dialog reads it
    // when a page change or an exit is asked for.
    dlg.m_seatTool.m_bMoveMode = 1;
    // Each refusal shows one box: the basic page, the exit and the close box make three, and the
    // video page adds the fourth where it is built.
    dlg.OnBasicPage();
    dlg.OnVideoPage();
    dlg.OnExit();
    // A false result means that the close event was refused and the window stays open.
    EXPECT_FALSE(dlg.close());
    // The video button refuses only where the video page exists.
    EXPECT_EQ(boxes.Count(), IsBuilt<CVideoSetDlg>() ? 4 : 3);
    // These boxes have only an OK button, so the recorder answers them without queued answers.
    for (const auto& b : boxes.Boxes()) {
        EXPECT_EQ(b.text, Text("MsgErrClew"));
        EXPECT_EQ(b.caption, dlg.m_strMsgCaption);
        EXPECT_EQ(b.flags, ui::MB_OK | ui::MB_ICONINFORMATION);
    }
    EXPECT_TRUE(dlg.isVisible());
    EXPECT_EQ(dlg.CurrentPage(), D::PageSeat);
    // With the flag cleared the same exit goes through, which shows that the flag alone held it
    // back.
    dlg.m_seatTool.m_bMoveMode = 0;
    dlg.OnExit();
    EXPECT_EQ(dlg.result(), ui::IDOK);
}

TEST_F(SettingsDialog, ShownCentredOnThePrimaryScreen) {
    SystemType type{QStringLiteral("1")};
    CSystemSetDlg dlg;
    // The position can be checked only once the window is shown. The expected point is (128, 141):
    // 1024 - 741 = 283, and the integer division drops the half.
    dlg.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
    // The primary screen of the test platform is 1280 x 1024.
    EXPECT_EQ(dlg.pos(), QPoint((1280 - 1024) / 2, (1024 - 741) / 2));
}

TEST_F(SettingsDialog, EveryControlIsNamedByItsCaptionOrLabel) {
    SystemType type{QStringLiteral("0")};
    CSystemSetDlg dlg;
    dlg.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
    for (CRoundButton* b : {&dlg.m_btnBasic, &dlg.m_btnVideo, &dlg.m_btnSeat, &dlg.m_btnExit})
        EXPECT_TRUE(settingstest::AccessibleNames(b).contains(b->GetText())) << b->objectName().toStdString();
    EXPECT_TRUE(settingstest::AccessibleNames(dlg.m_pStatus).contains(Text("MsgClew1")));
    EXPECT_TRUE(settingstest::AccessibleNames(dlg.m_pHeading).contains(Text("IDC_STATIC_SYSSET")));
    EXPECT_TRUE(settingstest::AccessibleNames(dlg.Indicator(D::PageBasic)).contains(Text("IDC_BASIC_SETUP")));
    // The window itself is found by its title.
    EXPECT_TRUE(settingstest::AccessibleNames(&dlg).contains(Text("DlgName")));

    // Every field, list and spin box of every page is named by its label (without the
    // label's colon), a list not by its entry; the highest port, labelled "到", also by
    // its group ("到 – 串口范围设置").
    QHash<QWidget*, QLabel*> labelOf;
    for (QLabel* label : dlg.findChildren<QLabel*>())
        if (label->buddy())
            labelOf.insert(label->buddy(), label);
    int fields = 0;
    for (QWidget* w : dlg.findChildren<QWidget*>()) {
        const bool field = qobject_cast<QComboBox*>(w) || qobject_cast<QAbstractSpinBox*>(w) ||
                           (qobject_cast<QLineEdit*>(w) && !qobject_cast<QComboBox*>(w->parentWidget()) &&
                            !qobject_cast<QAbstractSpinBox*>(w->parentWidget()));
        if (!field)
            continue;
        ++fields;
        SCOPED_TRACE((w->parentWidget()->objectName() + QLatin1Char('/') + w->objectName()).toStdString());
        QLabel* label = labelOf.value(w);
        ASSERT_NE(label, nullptr) << "a field without a label";
        const QString name = QAccessible::queryAccessibleInterface(w)->text(QAccessible::Name);
        const QString labelName = LabelAsName(label->text());
        ASSERT_FALSE(labelName.isEmpty());
        if (w->objectName() == QStringLiteral("IDC_%1").arg(int(CBasicSetDlg::IDC_COM_HIGH)))
            EXPECT_EQ(name, NameInGroup(labelName, ReadUiText("Frmbasicset", "IDC_COMSET_STATIC")));
        else
            EXPECT_EQ(name, labelName);
        if (auto* combo = qobject_cast<QComboBox*>(w))
            EXPECT_NE(name, combo->currentText());
    }
    // The basic page's 13 edits and 3 lists, the video page's list and edit, the seat
    // toolbar's 3 spin boxes.
    EXPECT_EQ(fields, 21);
}

} // namespace
