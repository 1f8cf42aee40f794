// The basic-settings page: each group's accepted and refused values and what they store
// and change in the running program, the digit filters, the secondary screen's size,
// colours and toggle, the password change, the key scores, and the names assistive
// technology finds.
#include <QAccessible>
#include <QCheckBox>
#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include "app/LoginDlg.h"
#include "controls/DialogHelpers.h"
#include "core/ConfApp.h"
#include "core/DbConnection.h"
#include "core/Password.h"
#include "core/UiText.h"
#include "platform/text/TextNum.h"
#include "screen/ScreenDlg.h"
#include "settings/BasicSetDlg.h"
#include "settings/SettingsSupport.h"
#include "support/TestSupport.h"

using settingstest::Click;
using settingstest::StoredRow;
using settingstest::Type;
using D = CBasicSetDlg;

namespace {

// Expected texts come from the language file under the page's own section, so the tests compare
// keys and stay valid when the wording is changed there.
QString Text(const char* key) {
    return ReadUiText("Frmbasicset", key);
}

// Changes the settings row behind the page's back, which is how the tests prepare stored values
// that the page itself would not write. The column name goes into the statement as text and the
// value is bound, so a null QVariant stores a database null. The connection is local and ends with
// the function, because database connections are exclusive and the page needs its own. A failed
// ASSERT here leaves this helper, not the calling test.
void StoreColumn(const QString& assignment, const QVariant& value) {
    CDbConnection conn;
    conn.Open("/System/SystemData.mdb");
    ASSERT_EQ(conn.Execute("update sysbasicset set " + assignment + " = ? where Tag = 'tag'", {value}), 1);
}

// Chooses an entry as the operator does: the keyboard on the closed list (each step
// is a confirmed choice of its own, so the entry is reached from the first one).
void Choose(QComboBox* combo, int index) {
    combo->setFocus();
    // Home makes entry 0 the starting point whatever was chosen before. Choosing entry 3 therefore
    // passes through entries 1 and 2, and the page stores those on the way; the last step is the
    // one that stays.
    QTest::keyClick(combo, Qt::Key_Home);
    for (int i = 0; i < index; ++i)
        QTest::keyClick(combo, Qt::Key_Down);
}

// Members are built in the order they are declared and destroyed in reverse: the program folder,
// the message recorder and the system type are in place before the page exists, and the page is
// gone before they are. The screen window is a plain pointer that the fixture hides but does not
// delete.
struct BasicPage : ::testing::Test {
    testsupport::ProgramDir program;
    testsupport::MessageBoxRecorder boxes;
    // Type 0 is one of the types without voting-only units, so those two controls are hidden in
    // the tests that use this fixture.
    settingstest::SystemType type{QStringLiteral("0")};
    CScreenDlg* screen = CScreenDlg::CreateScreenWindow();
    CBasicSetDlg page;

    void SetUp() override {
        // The toggle tests count on a hidden screen: the first click on m_btnScreen must show it,
        // the second must hide it.
        screen->hide();
        // What the main window set at start-up from the delivered row (60 units, 1 chair).
        theApp.SetUnitCounts(60, 1);
        page.Create(nullptr);
        page.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));
    }
    void TearDown() override {
        // theApp is global and outlives the fixture, so the counts are put back to zero and the
        // next test does not inherit them.
        theApp.SetUnitCounts(0, 0);
        screen->hide();
    }
    QLineEdit* Edit(int id) { return page.Edit(id); }
    CRoundButton* Button(int id) { return page.Button(id); }
};

// ---- Texts and layout ------------------------------------------------------------------

TEST_F(BasicPage, TextsFromTheLanguageFileAndTheTemplate) {
    EXPECT_EQ(page.Label(D::IDC_TITLE_UNITS)->text(), Text("IDC_CELLNUM_STATIC"));
    EXPECT_EQ(page.Label(D::IDC_TITLE_CHAIRS)->text(), Text("IDC_STATIC_CIN"));
    EXPECT_EQ(page.Label(D::IDC_TITLE_VOTE)->text(), Text("IDC_STATIC_BLT"));
    EXPECT_EQ(page.Label(D::IDC_LABEL_KEY5)->text(), Text("IDC_STATIC_KEY5"));
    // The two count labels read the language file as well (the template's are in one
    // language only).
    EXPECT_EQ(page.Label(D::IDC_LABEL_UNITS)->text(), Text("IDC_STATIC_UNITNUM"));
    EXPECT_EQ(page.Label(D::IDC_LABEL_VOTEONLY)->text(), Text("IDC_STATIC_VOTEONLY"));
    // The two line breaks belong to the preview's text and push the caption down to its third
    // line.
    EXPECT_EQ(page.m_pPreview->text(), "\n\n" + Text("IDC_STATIC_COLOR"));
    EXPECT_EQ(page.m_pScoresDefault->text(), Text("IDC_SETMARK_DEF"));
    EXPECT_EQ(page.m_pShowPass->text(), Text("IDC_DEFVPASS_CHECK"));
    for (int id : {D::IDC_SCORES_OK, D::IDC_PASS_OK, D::IDC_PORT_OK, D::IDC_CHAIR_OK, D::IDC_UNIT_OK})
        EXPECT_EQ(Button(id)->GetText(), Text("BtnOk")) << id;
    for (int id : {D::IDC_SCORES_CANCEL, D::IDC_PASS_CANCEL})
        EXPECT_EQ(Button(id)->GetText(), Text("BtnCancel")) << id;
    EXPECT_EQ(page.m_btnScreen.GetText(), Text("BtnClew1"));
    EXPECT_EQ(page.m_btnUnitOk.m_crFace, 0x616161u);
    EXPECT_EQ(page.m_btnUnitOk.m_crDisabled, 0x0101D8u);
    // 11 points are 11 * 96 / 72 = 14.67 pixels, rounded to 15.
    EXPECT_EQ(page.m_btnUnitOk.FontObject()->pixelSize(), 15); // 11 pt at 96 dpi
    QStringList sizes;
    for (int i = 0; i < page.m_comboScreenSize.count(); ++i)
        sizes << page.m_comboScreenSize.itemText(i);
    EXPECT_EQ(sizes, QStringList({"1024*768", "1280*720", "1366*768", "1920*1080"}));
    // The tests expect a primary screen 1280 pixels wide; this value is also the x position at
    // which the secondary screen is expected further down.
    EXPECT_EQ(page.m_nScreenX, 1280); // the primary screen's width
}

// Uses TEST with a suite name of its own, since GoogleTest does not let TEST and TEST_F share a
// suite, and since the system type must be set anew before each page is created. Type 7 stands for
// an unknown type and behaves like those without voting-only units.
TEST(BasicPageLayout, VotingOnlyUnitsOnlyForTypesTwoAndThree) {
    testsupport::ProgramDir program;
    const struct {
        const char* type;
        bool voteOnly;
    } cases[] = {{"0", false}, {"1", false}, {"2", true}, {"3", true}, {"7", false}};
    for (const auto& c : cases) {
        settingstest::SystemType type{QString::fromLatin1(c.type)};
        CBasicSetDlg page;
        page.Create(nullptr);
        // The page is not shown here, so isVisible would be false for every control. isVisibleTo
        // tells whether the control would appear if the page were shown.
        EXPECT_EQ(page.Label(D::IDC_LABEL_VOTEONLY)->isVisibleTo(&page), c.voteOnly) << c.type;
        EXPECT_EQ(page.Edit(D::IDC_VOTEONLY_COUNT)->isVisibleTo(&page), c.voteOnly) << c.type;
        // Without the voting-only field the OK button stands at a fixed place in its row; with the
        // field it has to stand elsewhere. The exact second position is left open.
        if (!c.voteOnly)
            EXPECT_EQ(page.m_btnUnitOk.geometry(), QRect(350, 68, 150, 27)) << c.type;
        else
            EXPECT_NE(page.m_btnUnitOk.geometry(), QRect(350, 68, 150, 27)) << c.type;
    }
}

// These are the values of the delivered database row. Later tests use them as their starting
// point, for example 60 units, ports 1 to 8 and white text on black.
TEST_F(BasicPage, LoadsTheDeliveredRow) {
    EXPECT_EQ(Edit(D::IDC_UNIT_COUNT)->text(), "60");
    EXPECT_EQ(Edit(D::IDC_CHAIR_COUNT)->text(), "1");
    EXPECT_EQ(Edit(D::IDC_COM_LOW)->text(), "1");
    EXPECT_EQ(Edit(D::IDC_COM_HIGH)->text(), "8");
    EXPECT_EQ(page.m_comboScreenSize.currentText(), "1024*768");
    EXPECT_EQ(page.m_strScreenWidth, "1024");
    EXPECT_EQ(page.m_strScreenHeight, "768");
    EXPECT_EQ(page.m_crScreenBack, 0u);
    EXPECT_EQ(page.m_crScreenText, 0xFFFFFFu);
    EXPECT_EQ(page.m_comboTextColor.GetSelectedColor(), 0xFFFFFFu);
    EXPECT_TRUE(page.m_pShowPercent->isChecked());
    EXPECT_TRUE(page.m_pShowPass->isChecked());
    const char* scores[] = {"0", "25", "50", "75", "100"};
    const int ids[] = {D::IDC_SCORE1, D::IDC_SCORE2, D::IDC_SCORE3, D::IDC_SCORE4, D::IDC_SCORE5};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(Edit(ids[i])->text(), scores[i]);
    for (int id : {D::IDC_OLD_PASS, D::IDC_NEW_PASS, D::IDC_CONFIRM_PASS})
        EXPECT_EQ(Edit(id)->echoMode(), QLineEdit::Password) << id;
}

// The row is altered before Create, because Create loads it. Each altered column holds something
// the controls cannot show directly or that is incomplete.
TEST(BasicPageLoad, StoredValuesOutsideTheListsAndAMissingSize) {
    testsupport::ProgramDir program;
    settingstest::SystemType type{QStringLiteral("1")};
    StoreColumn("ScrSize", QVariant());
    StoreColumn("ScrColor", "16711680");   // blue
    StoreColumn("ScrTextColor", "123456"); // not one of the sixteen
    // The check boxes are stored as 1 for on and 2 for off, not as 1 and 0, so 2 must clear the
    // box.
    StoreColumn("per", 2);
    StoreColumn("mark", "10:20:");
    CBasicSetDlg page;
    page.Create(nullptr);
    EXPECT_EQ(page.m_comboScreenSize.currentText(), "1024*768");
    EXPECT_EQ(page.m_strScreenWidth, "1024");
    // A COLORREF keeps blue in its high byte: 16711680 is 255 * 65536, which is 0xFF0000 and
    // therefore blue, not red.
    EXPECT_EQ(page.m_crScreenBack, 0xFF0000u);
    EXPECT_EQ(page.m_comboBackColor.GetSelectedColor(), 0xFF0000u);
    // The page keeps the stored colour even though the list has no such entry. The page's value
    // and the list's selection may therefore differ, and code that needs the colour must take it
    // from the page's member.
    EXPECT_EQ(page.m_crScreenText, 123456u);
    EXPECT_EQ(page.m_comboTextColor.GetSelectedColor(), 0u); // the list keeps its black
    EXPECT_FALSE(page.m_pShowPercent->isChecked());
    EXPECT_EQ(page.Edit(D::IDC_SCORE1)->text(), "10");
    EXPECT_EQ(page.Edit(D::IDC_SCORE2)->text(), "20");
    EXPECT_EQ(page.Edit(D::IDC_SCORE3)->text(), "0");
    EXPECT_EQ(page.Edit(D::IDC_SCORE5)->text(), "0");
    // A size that is not in the list selects nothing and stands for the default size.
    StoreColumn("ScrSize", "800x600");
    // LoadValues can be called again on a live page and replaces what the first load set. The
    // selection goes to -1, while the width and height fall back to 1024 and 768, so they stay
    // usable numbers.
    page.LoadValues();
    EXPECT_EQ(page.m_comboScreenSize.currentIndex(), -1);
    EXPECT_EQ(page.m_strScreenWidth, "1024");
    EXPECT_EQ(page.m_strScreenHeight, "768");
}

// Each score is ended by a colon, so a field counts once its colon is reached. In "a:5x: 7:" the
// three fields give 0, 5 and 7, and scores four and five keep their earlier 1. The parser does not
// check the range: -5 and 200 pass through, and the check belongs to the OK button.
TEST(MarkScores, ParsingTable) {
    const struct {
        const char* mark;
        int before[5];
        int after[5];
    } cases[] = {
        {"0:25:50:75:100:", {0, 0, 0, 0, 0}, {0, 25, 50, 75, 100}},
        {"10:20:", {0, 0, 0, 0, 0}, {10, 20, 0, 0, 0}},
        {"10:20:", {9, 9, 9, 9, 9}, {10, 20, 9, 9, 9}}, // scores without a field keep theirs
        {"10:20", {0, 0, 0, 0, 0}, {10, 0, 0, 0, 0}},   // text after the last colon is ignored
        {"a:5x: 7:", {1, 1, 1, 1, 1}, {0, 5, 7, 1, 1}}, // read as _wtoi reads
        {"::3:", {4, 4, 4, 4, 4}, {0, 0, 3, 4, 4}},
        {"1:2:3:4:5:6:7:", {0, 0, 0, 0, 0}, {1, 2, 3, 4, 5}}, // further fields are dropped
        {"", {8, 8, 8, 8, 8}, {8, 8, 8, 8, 8}},
        {"-5:200:", {0, 0, 0, 0, 0}, {-5, 200, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        int scores[5];
        // ParseMarkScores changes the array in place and leaves scores without a field alone, so
        // the array is filled first to make untouched entries visible.
        std::copy(std::begin(c.before), std::end(c.before), scores);
        CBasicSetDlg::ParseMarkScores(QString::fromLatin1(c.mark), scores);
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(scores[i], c.after[i]) << c.mark << " score " << i + 1;
    }
    const int defaults[5] = {0, 25, 50, 75, 100};
    // The closing colon is needed for reading the text back: without it the parser would drop the
    // last score, as the case "10:20" shows.
    EXPECT_EQ(CBasicSetDlg::MarkText(defaults), "0:25:50:75:100:");
}

// ---- Digit filters -----------------------------------------------------------------------

TEST_F(BasicPage, DigitFieldsKeepOnlyDigitsAsTypedOrPasted) {
    // The voting-only field is hidden under this fixture's system type but filters its input all
    // the same. Type replaces the old content, which is why the second round gives "34" and not
    // "1234".
    for (int id : {D::IDC_UNIT_COUNT, D::IDC_VOTEONLY_COUNT, D::IDC_CHAIR_COUNT}) {
        Type(Edit(id), "1a2");
        EXPECT_EQ(Edit(id)->text(), "12") << id;
        Type(Edit(id), " -+3x4");
        EXPECT_EQ(Edit(id)->text(), "34") << id;
    }
    for (int id : {D::IDC_COM_LOW, D::IDC_COM_HIGH}) {
        Type(Edit(id), "a-9");
        EXPECT_EQ(Edit(id)->text(), "9") << id;
    }
    // A paste in the middle: the letters go, the cursor stays behind what was pasted.
    QLineEdit* units = Edit(D::IDC_UNIT_COUNT);
    Type(units, "5");
    units->setCursorPosition(0);
    // The raw text is "x25" with the cursor at 2. Removing the x gives "25" and must move the
    // cursor back by one, to 1; a filter that merely set the text again would leave the cursor at
    // the end, at 2.
    units->insert("x2");
    EXPECT_EQ(units->text(), "25");
    EXPECT_EQ(units->cursorPosition(), 1);
    // Three characters are enough for 250 but still let 999 be typed, so the length limit does not
    // replace the range check on OK.
    EXPECT_EQ(units->maxLength(), 3);
    EXPECT_EQ(Edit(D::IDC_COM_LOW)->maxLength(), 2);
}

// ---- Unit and chair counts ---------------------------------------------------------------

TEST_F(BasicPage, UnitCountAcceptedAndRefused) {
    // The accepted range is 1 to 250. The cases build on each other: the count stays 60 through
    // the first three, becomes 250, then 1, and the refused 999 must leave that 1 in place. An
    // empty field is refused like 0.
    const struct {
        const char* typed;
        bool accepted;
    } cases[] = {{"0", false}, {"251", false}, {"", false}, {"250", true}, {"1", true}, {"999", false}};
    int expected = 60;
    for (const auto& c : cases) {
        boxes.Clear();
        Type(Edit(D::IDC_UNIT_COUNT), c.typed);
        Click(&page.m_btnUnitOk);
        if (c.accepted)
            expected = text::WToI(QString::fromLatin1(c.typed));
        ASSERT_EQ(boxes.Count(), 1) << c.typed;
        EXPECT_EQ(boxes.Texts()[0], Text(c.accepted ? "Set_OK" : "Setcell_Clew")) << c.typed;
        EXPECT_EQ(boxes.Boxes()[0].caption, Text("clew"));
        EXPECT_EQ(boxes.Boxes()[0].flags, ui::MB_OK | ui::MB_ICONINFORMATION);
        // The running program and the database row are compared with the same number, so a case
        // fails if one of them is changed without the other.
        EXPECT_EQ(theApp.m_nUnitCount, expected) << c.typed;
        EXPECT_EQ(StoredRow().m_strcellnum, QString::number(expected)) << c.typed;
    }
}

TEST_F(BasicPage, UnitCountThatCannotBeStoredChangesNothingAndIsNotReportedAsSet) {
    CDbConnection holder; // connections are exclusive: the page's write fails
    holder.Open("/System/SystemData.mdb");
    ASSERT_TRUE(holder.IsOpen());
    Type(Edit(D::IDC_UNIT_COUNT), "100");
    Click(&page.m_btnUnitOk);
    EXPECT_FALSE(boxes.Texts().contains(Text("Set_OK")));
    EXPECT_EQ(boxes.Count(), 1); // the connection's error
    // The running count may change only after the write has succeeded; otherwise the program would
    // work with 100 units while the database still says 60.
    EXPECT_EQ(theApp.m_nUnitCount, 60);
    // The holder must be closed first, because StoredRow has to reach the same exclusive database.
    holder.Close();
    EXPECT_EQ(StoredRow().m_strcellnum, "60");
}

TEST_F(BasicPage, AcceptedUnitCountCallsTheFrameAndClampsTheRunningChairCount) {
    // The page's own chair field still shows 1; the 40 exists just in the running program.
    // Confirming 30 units must bring it down to 30, as there cannot be more chairs than units.
    theApp.SetUnitCounts(60, 40);
    int calls = 0;
    page.m_fnUnitCountChanged = [&] { ++calls; };
    Type(Edit(D::IDC_UNIT_COUNT), "30");
    Click(&page.m_btnUnitOk);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(theApp.m_nUnitCount, 30);
    EXPECT_EQ(theApp.m_nChairCount, 30);
    // 300 is above the limit, so the count is refused and the callback must not run a second time.
    Type(Edit(D::IDC_UNIT_COUNT), "300");
    Click(&page.m_btnUnitOk);
    EXPECT_EQ(calls, 1);
}

TEST_F(BasicPage, ALowerUnitCountBringsTheStoredChairCountDownWithIt) {
    StoreColumn("cinnum", 40);
    theApp.SetUnitCounts(60, 40);
    Type(Edit(D::IDC_CHAIR_COUNT), "40");
    Type(Edit(D::IDC_UNIT_COUNT), "30");
    Click(&page.m_btnUnitOk);
    EXPECT_EQ(StoredRow().m_strcellnum, "30");
    EXPECT_EQ(StoredRow().m_strcinnum, "30");
    EXPECT_EQ(theApp.m_nChairCount, 30);
    EXPECT_EQ(Edit(D::IDC_CHAIR_COUNT)->text(), "30");
    // A count above the chairs leaves them as they are.
    Type(Edit(D::IDC_UNIT_COUNT), "50");
    Click(&page.m_btnUnitOk);
    EXPECT_EQ(StoredRow().m_strcellnum, "50");
    EXPECT_EQ(StoredRow().m_strcinnum, "30");
    EXPECT_EQ(Edit(D::IDC_CHAIR_COUNT)->text(), "30");
    Type(Edit(D::IDC_CHAIR_COUNT), "4");
    Click(&page.m_btnChairOk);
    Type(Edit(D::IDC_UNIT_COUNT), "20");
    Click(&page.m_btnUnitOk);
    EXPECT_EQ(StoredRow().m_strcinnum, "4");
    EXPECT_EQ(theApp.m_nChairCount, 4);
}

TEST_F(BasicPage, ChairCountAgainstTheConfirmedUnitCount) {
    // Confirming 10 fixes the limit for the whole table. The message box this click causes is
    // dropped by the Clear at the start of the first case.
    Type(Edit(D::IDC_UNIT_COUNT), "10");
    Click(&page.m_btnUnitOk);
    ASSERT_EQ(theApp.m_nUnitCount, 10);
    // The limit is the confirmed count in theApp, not the text in the unit field. With 20 typed,
    // 15 chairs are refused because 15 is above 10; with 5 typed, 7 chairs are accepted because 7
    // is not above 10. Values below 1 and values above the limit have different messages, and
    // success is silent, unlike for the unit count.
    const struct {
        const char* units; // typed in the unit field, not confirmed
        const char* chairs;
        const char* message; // nullptr: accepted, no message
    } cases[] = {
        {"10", "10", nullptr},      {"10", "11", "SetCin_clew2"}, {"10", "0", "SetCin_clew1"},
        {"10", "", "SetCin_clew1"}, {"20", "15", "SetCin_clew2"}, {"5", "7", nullptr},
        {"10", "1", nullptr},
    };
    int expected = 1;
    for (const auto& c : cases) {
        boxes.Clear();
        Type(Edit(D::IDC_UNIT_COUNT), c.units);
        Type(Edit(D::IDC_CHAIR_COUNT), c.chairs);
        Click(&page.m_btnChairOk);
        if (c.message) {
            ASSERT_EQ(boxes.Count(), 1) << c.units << "/" << c.chairs;
            EXPECT_EQ(boxes.Texts()[0], Text(c.message)) << c.units << "/" << c.chairs;
        } else {
            EXPECT_EQ(boxes.Count(), 0) << c.units << "/" << c.chairs;
            expected = text::WToI(QString::fromLatin1(c.chairs));
        }
        EXPECT_EQ(theApp.m_nChairCount, expected) << c.units << "/" << c.chairs;
        EXPECT_EQ(StoredRow().m_strcinnum, QString::number(expected)) << c.units << "/" << c.chairs;
        // Confirming the chairs must not take over the number that was typed in the unit field but
        // not confirmed.
        EXPECT_EQ(theApp.m_nUnitCount, 10);
    }
}

// ---- Serial ports ------------------------------------------------------------------------

TEST_F(BasicPage, PortRange) {
    const struct {
        const char *low, *high;
        const char* message; // nullptr: stored without a message
        const char *shownLow, *shownHigh, *storedLow, *storedHigh;
    } cases[] = {
        // A refusal leaves the fields as typed (a second OK is refused again) and stores nothing.
        {"5", "3", "Setcom_clew", "5", "3", "1", "8"},
        {"3", "3", nullptr, "3", "3", "3", "3"},
        {"", "4", "Setcom_empty", "", "4", "3", "3"},
        {"2", "", "Setcom_empty", "2", "", "3", "3"},
        {"2", "12", nullptr, "2", "12", "2", "12"},
        // Ports start at COM1.
        {"0", "0", "Setcom_range", "0", "0", "2", "12"},
        {"0", "5", "Setcom_range", "0", "5", "2", "12"},
        {"00", "7", "Setcom_range", "00", "7", "2", "12"},
        {"99", "99", nullptr, "99", "99", "99", "99"},
        // The fields take two digits: a third one typed is not taken.
        {"100", "123", nullptr, "10", "12", "10", "12"},
        {"1", "1", nullptr, "1", "1", "1", "1"},
    };
    for (const auto& c : cases) {
        boxes.Clear();
        Type(Edit(D::IDC_COM_LOW), c.low);
        Type(Edit(D::IDC_COM_HIGH), c.high);
        Click(&page.m_btnPortOk);
        const std::string at = std::string(c.low) + " to " + c.high;
        if (c.message) {
            ASSERT_EQ(boxes.Count(), 1) << at;
            EXPECT_EQ(boxes.Texts()[0], Text(c.message).arg(99)) << at;
            EXPECT_FALSE(boxes.Texts()[0].isEmpty()) << at;
        } else {
            EXPECT_EQ(boxes.Count(), 0) << at;
        }
        EXPECT_EQ(Edit(D::IDC_COM_LOW)->text(), c.shownLow) << at;
        EXPECT_EQ(Edit(D::IDC_COM_HIGH)->text(), c.shownHigh) << at;
        const CSysBasicSet row = StoredRow();
        EXPECT_EQ(row.m_strcomlow, c.storedLow) << at;
        EXPECT_EQ(row.m_strcomHigh, c.storedHigh) << at;
        // The refused range once more: still refused.
        if (c.message) {
            boxes.Clear();
            Click(&page.m_btnPortOk);
            EXPECT_EQ(boxes.Count(), 1) << at;
            EXPECT_EQ(StoredRow().m_strcomlow, c.storedLow) << at;
        }
    }
    // The refusal names the range the fields take: 1 to the largest number of their digits.
    for (int id : {D::IDC_COM_LOW, D::IDC_COM_HIGH})
        EXPECT_EQ(Edit(id)->maxLength(), 2);
    boxes.Clear();
    Type(Edit(D::IDC_COM_LOW), "0");
    Type(Edit(D::IDC_COM_HIGH), "99");
    Click(&page.m_btnPortOk);
    ASSERT_EQ(boxes.Count(), 1);
    EXPECT_EQ(boxes.Texts()[0], QStringLiteral("串口号必须在 1 到 99 之间！"));
}

// ---- Secondary screen --------------------------------------------------------------------

TEST_F(BasicPage, ScreenSizeMovesTheHiddenScreenAndTheToggleShowsItThere) {
    Choose(&page.m_comboScreenSize, 3); // 1920*1080
    EXPECT_EQ(StoredRow().m_strScrSize, "1920*1080");
    EXPECT_FALSE(screen->isVisible());
    // The hidden screen is already moved and resized, so the toggle later has to show it but not
    // to place it anew. It starts at x 1280, directly to the right of the primary screen.
    EXPECT_EQ(screen->geometry(), QRect(1280, 0, 1920, 1080));
    // The text window's position is relative to the screen window, so it starts at 0, 0 and must
    // grow along with it.
    EXPECT_EQ(screen->m_wndText.geometry(), QRect(0, 0, 1920, 1080));
    EXPECT_EQ(page.m_strScreenWidth, "1920");
    EXPECT_EQ(page.m_strScreenHeight, "1080");

    Click(&page.m_btnScreen);
    EXPECT_TRUE(screen->isVisible());
    EXPECT_EQ(screen->geometry(), QRect(1280, 0, 1920, 1080));
    EXPECT_EQ(page.m_btnScreen.GetText(), Text("BtnClew2"));
    EXPECT_EQ(page.m_btnScreen.accessibleName(), Text("BtnClew2"));
    // The window has to be on display before the next line can ask which monitor it is on.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(screen));
    EXPECT_EQ(screen->screen()->geometry(), QRect(1280, 0, 1920, 1080)); // on the second monitor

    Choose(&page.m_comboScreenSize, 1); // 1280*720, while shown
    EXPECT_EQ(screen->geometry(), QRect(1280, 0, 1280, 720));
    EXPECT_TRUE(screen->isVisible());

    Click(&page.m_btnScreen);
    EXPECT_FALSE(screen->isVisible());
    EXPECT_EQ(page.m_btnScreen.GetText(), Text("BtnClew1"));
    EXPECT_EQ(boxes.Count(), 0);
}

TEST_F(BasicPage, ScreenSizeThatCannotBeStoredKeepsTheScreenAndTheList) {
    // Gives the screen window a known size that agrees with the stored row, so an unwanted change
    // is noticed below.
    screen->PlaceOnSecondMonitor(1024, 768);
    CDbConnection holder;
    holder.Open("/System/SystemData.mdb");
    // While the holder is open, each step down is refused and the list returns to its first entry,
    // so the three key presses are three failed attempts from the same place.
    Choose(&page.m_comboScreenSize, 3);
    EXPECT_EQ(page.m_comboScreenSize.currentText(), "1024*768");
    EXPECT_EQ(screen->geometry().size(), QSize(1024, 768));
    EXPECT_EQ(page.m_strScreenWidth, "1024");
    holder.Close();
    EXPECT_EQ(StoredRow().m_strScrSize, "1024*768");
}

TEST_F(BasicPage, BackgroundColourStoredAsItsColorrefDecimalAndShownAtOnce) {
    // The screen is shown first, because the new colour must reach a screen that is already
    // visible.
    Click(&page.m_btnScreen);
    Choose(&page.m_comboBackColor, 12); // blue, COLORREF 0xFF0000
    EXPECT_EQ(StoredRow().m_strScrColor, "16711680");
    EXPECT_EQ(page.m_crScreenBack, 0xFF0000u);
    EXPECT_EQ(screen->m_wndText.GetBackgroundColor(), 0xFF0000u);
    EXPECT_EQ(page.m_pPreview->palette().color(QPalette::Window), QColor(0, 0, 255));
    // The palette alone does not prove that the colour is painted, so a pixel near the top right
    // corner, three pixels from the edges, is read from a picture of the preview.
    EXPECT_EQ(page.m_pPreview->grab().toImage().pixelColor(page.m_pPreview->width() - 3, 3),
              QColor(0, 0, 255));

    Choose(&page.m_comboBackColor, 15); // white
    EXPECT_EQ(StoredRow().m_strScrColor, "16777215");
    // The toggle colours the screen with the page's background.
    Click(&page.m_btnScreen);
    // The screen is hidden at this point and is given black behind the page's back. When the next
    // click shows it, it must get the page's white again.
    screen->SetTextBackColor(0x000000);
    Click(&page.m_btnScreen);
    EXPECT_EQ(screen->m_wndText.GetBackgroundColor(), 0xFFFFFFu);
}

TEST_F(BasicPage, TextColourChangesOnlyThePreview) {
    // Green is a marker that neither the page nor this test chooses later: if the text colour
    // reached the screen's background, it would be gone.
    screen->SetTextBackColor(0x00FF00);
    Choose(&page.m_comboTextColor, 9); // red, COLORREF 0x0000FF
    // Red is the low byte of a COLORREF, so pure red is stored as 255.
    EXPECT_EQ(StoredRow().m_strScrTextColor, "255");
    EXPECT_EQ(page.m_crScreenText, 0x0000FFu);
    EXPECT_EQ(page.m_pPreview->palette().color(QPalette::WindowText), QColor(255, 0, 0));
    EXPECT_EQ(screen->m_wndText.GetBackgroundColor(), 0x00FF00u);
    EXPECT_EQ(StoredRow().m_strScrColor, "0");
}

TEST_F(BasicPage, ColourThatCannotBeStoredKeepsTheOldOne) {
    CDbConnection holder;
    holder.Open("/System/SystemData.mdb");
    Choose(&page.m_comboBackColor, 12);
    EXPECT_EQ(page.m_comboBackColor.GetSelectedColor(), 0u);
    EXPECT_EQ(page.m_crScreenBack, 0u);
    // The list starts on white. Home tries black, the write fails and the list goes back to white,
    // so the page's value and the list must both still be white after the remaining keys.
    Choose(&page.m_comboTextColor, 9);
    EXPECT_EQ(page.m_comboTextColor.GetSelectedColor(), 0xFFFFFFu);
    holder.Close();
    EXPECT_EQ(StoredRow().m_strScrColor, "0");
    EXPECT_EQ(StoredRow().m_strScrTextColor, "16777215");
}

// ---- Password ----------------------------------------------------------------------------

struct PasswordFields {
    // The three fields belong to the page; this struct just points at them and must not outlive
    // it.
    QLineEdit *old, *fresh, *repeat;
    void Fill(const QString& o, const QString& n, const QString& r) {
        Type(old, o);
        Type(fresh, n);
        Type(repeat, r);
    }
    QStringList Texts() const { return {old->text(), fresh->text(), repeat->text()}; }
};

// The login dialog accepts the password (it ends with Accepted) or refuses it.
bool LoginAccepts(const QString& typed) {
    // A recorder of its own catches the login's message boxes, so a refusal here does not mix with
    // the boxes the calling test counts.
    testsupport::MessageBoxRecorder boxes;
    CLoginDlg login;
    login.show();
    QTest::keyClicks(login.m_pPassword, typed);
    // The handler is called directly and the dialog is not run modally, so the result can be read
    // as soon as it returns.
    login.OnLogin();
    return login.result() == QDialog::Accepted && boxes.Count() == 0;
}

// The page checks in a fixed order: an empty new password or repetition, then a difference between
// the two, then the old password. The first attempts show it: "x" is a wrong old password from the
// start, but it is reported only when the other two fields are filled and equal. What is cleared
// depends on the check that failed.
TEST_F(BasicPage, PasswordChangeSequence) {
    PasswordFields f{Edit(D::IDC_OLD_PASS), Edit(D::IDC_NEW_PASS), Edit(D::IDC_CONFIRM_PASS)};
    ASSERT_EQ(StoredRow().m_strUserPass, ""); // the delivered database has no password

    // Empty new password or repetition: refused, nothing cleared.
    f.Fill("", "", "abc");
    Click(&page.m_btnPassOk);
    EXPECT_EQ(boxes.Texts().value(0), Text("SetPass_cell3"));
    EXPECT_EQ(f.Texts(), QStringList({"", "", "abc"}));
    boxes.Clear();
    f.Fill("x", "abc", "");
    Click(&page.m_btnPassOk);
    EXPECT_EQ(boxes.Texts().value(0), Text("SetPass_cell3"));
    EXPECT_EQ(f.Texts(), QStringList({"x", "abc", ""}));

    // New and repetition differ: those two cleared, the old one kept.
    boxes.Clear();
    f.Fill("x", "abc", "abd");
    Click(&page.m_btnPassOk);
    EXPECT_EQ(boxes.Texts().value(0), Text("SetPass_clew"));
    EXPECT_EQ(f.Texts(), QStringList({"x", "", ""}));

    // The stored password is empty: a non-empty old one is wrong, all cleared.
    boxes.Clear();
    f.Fill("x", "abc", "abc");
    Click(&page.m_btnPassOk);
    EXPECT_EQ(boxes.Texts().value(0), Text("SetPass_cell1"));
    EXPECT_EQ(f.Texts(), QStringList({"", "", ""}));
    EXPECT_EQ(StoredRow().m_strUserPass, "");

    // An empty stored password is changed with an empty old field; stored hashed.
    boxes.Clear();
    f.Fill("", "Abc 1", "Abc 1");
    Click(&page.m_btnPassOk);
    EXPECT_EQ(boxes.Texts(), QStringList({Text("SetPass_cell2")}));
    EXPECT_EQ(f.Texts(), QStringList({"", "", ""}));
    // After a change the page's own copies of the passwords must be emptied too, not just the edit
    // fields.
    EXPECT_TRUE(page.m_strOldPass.isEmpty() && page.m_strNewPass.isEmpty() &&
                page.m_strConfirmPass.isEmpty());
    QString stored = StoredRow().m_strUserPass;
    // The row must hold a hash that does not contain the typed text, yet Verify must accept that
    // text against it.
    EXPECT_TRUE(password::IsHashed(stored)) << stored.toStdString();
    EXPECT_FALSE(stored.contains("Abc 1"));
    EXPECT_EQ(password::Verify("Abc 1", stored), password::Check::Right);

    // Now the old field must hold it.
    boxes.Clear();
    // Differs from the stored password only in the case of its first letter and must be refused,
    // with the stored hash left exactly as it was.
    f.Fill("abc 1", "n", "n");
    Click(&page.m_btnPassOk);
    EXPECT_EQ(boxes.Texts().value(0), Text("SetPass_cell1"));
    EXPECT_EQ(StoredRow().m_strUserPass, stored);
    boxes.Clear();
    f.Fill("Abc 1", "Neu", "Neu");
    Click(&page.m_btnPassOk);
    EXPECT_EQ(boxes.Texts(), QStringList({Text("SetPass_cell2")}));
    stored = StoredRow().m_strUserPass;
    EXPECT_EQ(password::Verify("Neu", stored), password::Check::Right);
    EXPECT_EQ(password::Verify("Abc 1", stored), password::Check::Wrong);

    // The login takes the new password and only it.
    EXPECT_TRUE(LoginAccepts("Neu"));
    EXPECT_FALSE(LoginAccepts("Abc 1"));

    // Cancel clears all three.
    f.Fill("a", "b", "c");
    Click(&page.m_btnPassCancel);
    EXPECT_EQ(f.Texts(), QStringList({"", "", ""}));
}

TEST_F(BasicPage, PlainStoredPasswordIsReplacedByTheHashOfTheNewOne) {
    // A row may still hold a password in plain text. The page must accept it as the old password,
    // and the change must leave a hash in its place.
    StoreColumn("UserPass", "old pw");
    PasswordFields f{Edit(D::IDC_OLD_PASS), Edit(D::IDC_NEW_PASS), Edit(D::IDC_CONFIRM_PASS)};
    f.Fill("old PW", "next", "next"); // plain values compare exactly
    Click(&page.m_btnPassOk);
    EXPECT_EQ(boxes.Texts().value(0), Text("SetPass_cell1"));
    EXPECT_EQ(StoredRow().m_strUserPass, "old pw");
    boxes.Clear();
    f.Fill("old pw", "next", "next");
    Click(&page.m_btnPassOk);
    EXPECT_EQ(boxes.Texts(), QStringList({Text("SetPass_cell2")}));
    const QString stored = StoredRow().m_strUserPass;
    EXPECT_TRUE(password::IsHashed(stored));
    EXPECT_EQ(password::Verify("next", stored), password::Check::Right);
    EXPECT_TRUE(LoginAccepts("next"));
    EXPECT_FALSE(LoginAccepts("old pw"));
}

// ---- Key scores and vote defaults --------------------------------------------------------

TEST_F(BasicPage, ScoresRefusedOutsideZeroToHundredOrNotWhole) {
    const int ids[] = {D::IDC_SCORE1, D::IDC_SCORE2, D::IDC_SCORE3, D::IDC_SCORE4, D::IDC_SCORE5};
    // OK is stricter than the parser: "7x" and "1.5" would be read as 7 and 1 by _wtoi, but here
    // they are refused, and so is an empty field.
    for (const char* bad : {"101", "-1", "", "1.5", "7x", "100000"}) {
        // The first and the last field are tried, so a check that stops too early or starts too
        // late is noticed.
        for (int field : {0, 4}) {
            boxes.Clear();
            // The other scores are valid and differ from the stored ones, so a partial save would
            // change the row.
            for (int i = 0; i < 5; ++i)
                Type(Edit(ids[i]), "10");
            Type(Edit(ids[field]), bad);
            Click(&page.m_btnScoresOk);
            EXPECT_EQ(boxes.Texts(), QStringList({Text("SetMarkErr")})) << bad << " in " << field;
            EXPECT_EQ(StoredRow().m_strmark, "0:25:50:75:100:") << bad;
        }
    }
}

TEST_F(BasicPage, ScoresAndVoteDefaultsStoredInOneUpdate) {
    const int ids[] = {D::IDC_SCORE1, D::IDC_SCORE2, D::IDC_SCORE3, D::IDC_SCORE4, D::IDC_SCORE5};
    // A leading blank and a plus sign are accepted as whole numbers, and the row gets the plain
    // number: " 7" and "+8" are stored as 7 and 8.
    const char* typed[] = {"100", "0", " 7", "+8", "99"};
    for (int i = 0; i < 5; ++i)
        Type(Edit(ids[i]), typed[i]);
    Click(page.m_pShowPercent); // off
    Click(&page.m_btnScoresOk);
    EXPECT_EQ(boxes.Count(), 0);
    CSysBasicSet row = StoredRow();
    EXPECT_EQ(row.m_strmark, "100:0:7:8:99:");
    EXPECT_EQ(row.m_strper, "2");
    EXPECT_EQ(row.m_strPass, "1");

    // Cancel shows the page's values again; typing not yet saved is dropped.
    Type(Edit(D::IDC_SCORE1), "55");
    Click(page.m_pShowPass);
    Click(&page.m_btnScoresCancel);
    // Cancel goes back to the values last saved with OK, so the first score is 100 again and not
    // the default 0.
    EXPECT_EQ(Edit(D::IDC_SCORE1)->text(), "100");
    EXPECT_TRUE(page.m_pShowPass->isChecked());
    EXPECT_FALSE(page.m_pShowPercent->isChecked());

    // Defaults are shown but stored only by OK.
    Click(page.m_pShowPass); // off: the defaults leave the check boxes alone
    Click(page.m_pScoresDefault);
    const char* defaults[] = {"0", "25", "50", "75", "100"};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(Edit(ids[i])->text(), defaults[i]);
    EXPECT_FALSE(page.m_pShowPass->isChecked());
    // The default button fills the fields and writes nothing; the row still holds the scores of
    // the earlier OK.
    EXPECT_EQ(StoredRow().m_strmark, "100:0:7:8:99:");
    Click(page.m_pShowPercent); // on
    Click(&page.m_btnScoresOk);
    row = StoredRow();
    EXPECT_EQ(row.m_strmark, "0:25:50:75:100:");
    EXPECT_EQ(row.m_strper, "1");
    // The box was switched off before the defaults were shown and they left it alone, so this OK
    // stores 2 for it.
    EXPECT_EQ(row.m_strPass, "2");
    EXPECT_EQ(boxes.Count(), 0);
}

// ---- Keys and assistive technology ---------------------------------------------------------

TEST_F(BasicPage, EnterAndEscapeDoNothing) {
    // The 9 is typed but not confirmed. In a plain Qt dialog Enter can press a default button and
    // Escape closes the dialog; here the page must stay open and the row must keep 60.
    Type(Edit(D::IDC_UNIT_COUNT), "9");
    Edit(D::IDC_UNIT_COUNT)->setFocus();
    QTest::keyClick(Edit(D::IDC_UNIT_COUNT), Qt::Key_Return);
    QTest::keyClick(Edit(D::IDC_UNIT_COUNT), Qt::Key_Escape);
    EXPECT_TRUE(page.isVisible());
    EXPECT_EQ(boxes.Count(), 0);
    EXPECT_EQ(StoredRow().m_strcellnum, "60");
}

TEST_F(BasicPage, EveryControlIsNamedByItsCaptionOrLabel) {
    for (auto* b : page.findChildren<QAbstractButton*>()) {
        SCOPED_TRACE(b->objectName().toStdString());
        EXPECT_FALSE(b->text().isEmpty());
        // The caption, followed by its group where the caption repeats ("确定 – 单元数设置").
        const QString name = settingstest::AccessibleNames(b).value(0);
        EXPECT_TRUE(name == b->text() || name.startsWith(b->text() + QStringLiteral(" – ")))
            << name.toStdString();
    }
    // The six "确定" and two "取消" are told apart by their groups.
    QStringList names;
    for (auto* b : page.findChildren<QAbstractButton*>())
        names << settingstest::AccessibleNames(b).value(0);
    EXPECT_EQ(names.removeDuplicates(), 0) << names.join(u'|').toStdString();
    EXPECT_TRUE(names.contains(Text("BtnOk") + QStringLiteral(" – ") + Text("IDC_CELLNUM_STATIC")));
    // Every field and list is named by its label, without the label's colon (a list is
    // not named by its entry: the size list is "屏幕尺寸设置", not "1920*1080"); the
    // highest port, whose label is "到", with its group.
    auto labelName = [&](int id) { return LabelAsName(page.Label(id)->text()); };
    const struct {
        QWidget* control;
        QString name;
    } labelled[] = {
        {Edit(D::IDC_UNIT_COUNT), labelName(D::IDC_LABEL_UNITS)},
        {Edit(D::IDC_VOTEONLY_COUNT), labelName(D::IDC_LABEL_VOTEONLY)},
        {Edit(D::IDC_CHAIR_COUNT), labelName(D::IDC_TITLE_CHAIRS)},
        {Edit(D::IDC_COM_LOW), Text("IDC_COMSET_STATIC")},
        {Edit(D::IDC_COM_HIGH), Text("IDC_STATIC_TO") + QStringLiteral(" – ") + Text("IDC_COMSET_STATIC")},
        {Edit(D::IDC_OLD_PASS), QStringLiteral("旧密码")},
        {Edit(D::IDC_NEW_PASS), labelName(D::IDC_LABEL_NEWPASS)},
        {Edit(D::IDC_CONFIRM_PASS), labelName(D::IDC_LABEL_CONFIRMPASS)},
        {Edit(D::IDC_SCORE1), labelName(D::IDC_LABEL_KEY1)},
        {Edit(D::IDC_SCORE2), labelName(D::IDC_LABEL_KEY2)},
        {Edit(D::IDC_SCORE3), labelName(D::IDC_LABEL_KEY3)},
        {Edit(D::IDC_SCORE4), labelName(D::IDC_LABEL_KEY4)},
        {Edit(D::IDC_SCORE5), labelName(D::IDC_LABEL_KEY5)},
        {&page.m_comboScreenSize, QStringLiteral("屏幕尺寸设置")},
        {&page.m_comboBackColor, labelName(D::IDC_LABEL_BACK)},
        {&page.m_comboTextColor, labelName(D::IDC_LABEL_TEXT)},
    };
    ASSERT_EQ(page.m_comboScreenSize.currentText(), "1024*768");
    for (const auto& l : labelled) {
        SCOPED_TRACE(l.control->objectName().toStdString());
        ASSERT_FALSE(l.name.isEmpty());
        EXPECT_EQ(QAccessible::queryAccessibleInterface(l.control)->text(QAccessible::Name), l.name);
    }
    // A chosen size leaves the list's name as it was.
    Choose(&page.m_comboScreenSize, 3);
    EXPECT_EQ(QAccessible::queryAccessibleInterface(&page.m_comboScreenSize)->text(QAccessible::Name),
              QStringLiteral("屏幕尺寸设置"));
    // Every edit field and list has a label (none is left unnamed).
    for (auto* w : page.findChildren<QWidget*>()) {
        if (!qobject_cast<QLineEdit*>(w) && !qobject_cast<QComboBox*>(w))
            continue;
        if (w->parentWidget() != &page)
            continue;
        SCOPED_TRACE(w->objectName().toStdString());
        const QStringList names = settingstest::AccessibleNames(w);
        EXPECT_TRUE(std::any_of(names.begin(), names.end(), [](const QString& n) { return !n.isEmpty(); }));
    }
}

} // namespace
