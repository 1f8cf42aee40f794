// The motion page: what a new motion of each vote type stores, Modify across types,
// voted motions, Delete, the typing rules, candidates and the motion text.
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <gtest/gtest.h>

#include "PrepTestUtil.h"
#include "core/MeetingDb.h"
#include "core/UiText.h"
#include "prep/CandidateDlg.h"
#include "prep/MotionDlg.h"
#include "prep/PreMeetingDlg.h"
#include "prep/RichTextEditDlg.h"
#include "support/TestSupport.h"

using namespace preptest;

namespace {

// Drives CMotionDlg through its buttons and fields and compares the widgets with the rows left in
// the meeting database. The fixture builds a program directory, a meeting database and a shown
// page; its helpers go through New, the fields and Save, and Motions reads the Overture table back
// over a connection of its own. A fixed clock makes the insertdate keys predictable, while the
// message box recorder both counts refusals and supplies answers to questions. The last test
// reaches a motion page through CPreMeetingDlg instead.
const QDateTime kNow(QDate(2026, 3, 5), QTime(10, 0, 0));
// kNow written as yyyyMMddHHmmss, the form of an insertdate key. The two have to change together.
const QString kKey = QStringLiteral("20260305100000");
// Differs from kKey on purpose of the checks: a meeting key used where a motion key belongs, or
// the reverse, shows up as a wrong value.
const QString kMeetingKey = QStringLiteral("20260101080000");
const QString kDb = QStringLiteral("/Data/会议.mdb");
// Put into sysbasicset before the page is built, then expected in the mark column of new motions
// of types 1 to 6; type 0 stores an empty mark.
const QString kMark = QStringLiteral("1:2:3:4:5:");

// The columns Motions reads back. A Row is keyed by these names, and looking up a name that is not
// listed here gives an empty string rather than an error.
const QStringList kColumns = {"OveName",      "OveType",        "VoteBase", "VoteAbet",  "VoteAbetValue",
                              "VoteTimelRes", "VoteTimelValue", "Unit",     "ViewPer",   "ViewPass",
                              "VoteDll",      "ytText",         "mark",     "VoteState", "insertdate",
                              "rtf",          "candidate"};

// Members are destroyed in reverse order, so the page goes first, while the clock, the box
// recorder and the program directory it may still use exist. Keep page as the last member.
struct MotionPage : ::testing::Test {
    testsupport::ProgramDir program;
    testsupport::MessageBoxRecorder boxes;
    FixedClock clock{kNow};
    std::unique_ptr<CMotionDlg> page;

    // The order matters: language, database and mark are in place before the page is constructed,
    // and the meeting's name and key are set before LoadForMeeting reads that meeting's motions. A
    // failed ASSERT here makes gtest skip the test body.
    void SetUp() override {
        program.UseLanguage();
        ASSERT_EQ(CreateMeetingDatabase(QStringLiteral("会议")), MeetingDbResult::Created);
        ASSERT_TRUE(Exec(QStringLiteral("/System/SystemData.mdb"),
                         QStringLiteral("update sysbasicset set mark = ?"), {kMark}));
        page = std::make_unique<CMotionDlg>();
        page->show();
        page->m_strMeetingName = QStringLiteral("会议");
        page->m_strMeetingInsertDate = kMeetingKey;
        page->LoadForMeeting();
    }

    // Rows come ordered by ID, so index 0 is the motion stored first and last() the newest one.
    QList<Row> Motions() { return Rows(kDb, QStringLiteral("Overture"), kColumns); }
    // Types count from 0 in the combo box but from 1 in the language file: Type(0) reads VoteType1
    // and Type(6) reads VoteType7.
    QString Type(int i) {
        return ReadUiText(QStringLiteral("Public"), QStringLiteral("VoteType%1").arg(i + 1));
    }
    QString Mat(const char* key) { return ReadUiText("FrmMeeMat", key); }
    // Both halves are needed: while a motion is edited Save is on and the list is locked, so that
    // no other row can be chosen under the edit.
    bool Editing() const { return page->m_btnSave.isEnabled() && !page->m_list.isEnabled(); }

    // setCurrentIndex does not emit the activated signal of a user's choice and emits no change
    // signal when the index stays the same. Calling OnTypeChange directly makes the type's rules
    // run in either case.
    void ChooseType(int index) {
        page->m_pType->setCurrentIndex(index);
        page->OnTypeChange();
    }
    // New, a name and a type, Save.
    void SaveNew(const QString& name, int type = 0) {
        // Click asserts that the button is enabled, so the page must be browsing here. After a
        // refused save the caller has to press Cancel before using this helper again.
        Click(page->m_btnNew);
        page->m_pName->setText(name);
        ChooseType(type);
        Click(page->m_btnSave);
    }
    // Selects by a real mouse click on the first row with this name in column 1, then checks that
    // the page took it as the current motion. ASSERT and FAIL return from the function, which
    // therefore has to be void.
    void Choose(const QString& name) {
        for (int i = 0; i < page->m_list.GetItemCount(); ++i)
            if (page->m_list.GetItemText(i, 1) == name) {
                ClickRow(page->m_list, i);
                ASSERT_EQ(page->m_strCurMotion, name);
                return;
            }
        FAIL() << "no row " << name.toStdString();
    }
};

} // namespace

TEST_F(MotionPage, OpensBrowsingWithTheListsOfTheLanguageFile) {
    EXPECT_EQ(page->m_pType->count(), 7);
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(page->m_pType->itemText(i), Type(i));
    EXPECT_EQ(page->m_pBase->itemText(1), Mat("cbVBaseTwo"));
    EXPECT_EQ(page->m_pAbet->itemText(0), Mat("cbVAberOne"));
    // Twelve entries, so index 11 is the last one.
    EXPECT_EQ(page->m_pTime->count(), 12);
    EXPECT_EQ(page->m_pTime->itemText(11), QStringLiteral("480"));
    EXPECT_EQ(page->m_strMark, kMark);
    EXPECT_TRUE(page->m_btnNew.isEnabled());
    // No row is chosen in the empty list, so whatever acts on a motion is off, and Save is off
    // because no edit has begun.
    for (QAbstractButton* b : {static_cast<QAbstractButton*>(&page->m_btnModify),
                               static_cast<QAbstractButton*>(&page->m_btnDelete),
                               static_cast<QAbstractButton*>(&page->m_btnCandidates),
                               static_cast<QAbstractButton*>(&page->m_btnEditText),
                               static_cast<QAbstractButton*>(&page->m_btnSave)})
        EXPECT_FALSE(b->isEnabled());
    EXPECT_FALSE(page->m_pName->isEnabled());
    EXPECT_EQ(page->m_list.GetColumnCount(), 4);
}

// Runs the same full set of inputs through the seven types, so a difference between stored rows
// can only come from the type. The time limit and ytText are kept for each type; the other
// settings are kept, zeroed or emptied by type.
TEST_F(MotionPage, NewMotionOfEachTypeStoresTheColumnsOfItsType) {
    const QString base2 = Mat("cbVBaseTwo");
    const QString abet2 = Mat("cbVAberTwo");
    // The initializers below are positional, and viewPass stands before viewPer here, unlike in
    // kColumns.
    struct Expected {
        QString base, abet, abetValue, unit, viewPass, viewPer, voteDll, mark;
    };
    const Expected yesNo{base2, abet2, "60", "1", "1", "1", "1", ""};
    // Unit becomes 2 for this type although its box is ticked like the others, and ViewPass
    // becomes 0 in spite of its tick. The threshold typed as 60 is stored as 0.
    const Expected poll{base2, "", "0", "2", "0", "1", "1", kMark};
    const Expected other{"", "", "0", "0", "0", "0", "0", kMark};
    // Indexed by type: 0 is the yes/no vote, 1 to 5 share one pattern and 6 is the poll.
    const Expected expected[7] = {yesNo, other, other, other, other, other, poll};
    for (int type = 0; type < 7; ++type) {
        // One minute per pass gives each motion its own key: type 3 is saved at 10:03:00 and gets
        // 20260305100300.
        clock.Set(kNow.addSecs(60 * type));
        Click(page->m_btnNew);
        page->m_pName->setText(QStringLiteral("议题") + QString::number(type));
        ChooseType(type);
        // Every setting on, whatever the type enables.
        page->m_pBase->setCurrentIndex(1);
        // Setters work on disabled widgets too, so a type that turns a field off still finds a
        // value in it at Save and has to discard it itself.
        page->m_pAbet->setCurrentIndex(1);
        page->m_pAbetValue->setText(QStringLiteral("60"));
        // click() toggles and emits clicked, as a user's press does. It leaves the box ticked only
        // if New has cleared the tick from the pass before.
        page->m_pTimeCheck->click();
        EXPECT_TRUE(page->m_pTime->isEnabled());
        // Sets the edit text of the combo box without choosing a list entry, so the stored 75
        // shows that the text itself is taken.
        page->m_pTime->setEditText(QStringLiteral("75"));
        for (QCheckBox* c : {page->m_pUnit, page->m_pViewPass, page->m_pViewPer, page->m_pVoteDll})
            c->setChecked(true);
        page->m_pYtText->setText(QStringLiteral("通过"));
        Click(page->m_btnSave);
        // A box here would mean a refused save; its text goes into the failure message to tell
        // which rule refused.
        ASSERT_EQ(boxes.Count(), 0) << boxes.Texts().join(QStringLiteral(" | ")).toStdString();

        const QList<Row> rows = Motions();
        ASSERT_EQ(rows.size(), type + 1);
        const Row& r = rows.last();
        const Expected& e = expected[type];
        EXPECT_EQ(r["OveType"], Type(type));
        EXPECT_EQ(r["VoteBase"], e.base) << type;
        EXPECT_EQ(r["VoteAbet"], e.abet) << type;
        EXPECT_EQ(r["VoteAbetValue"], e.abetValue) << type;
        EXPECT_EQ(r["VoteTimelRes"], QStringLiteral("1")) << type;
        EXPECT_EQ(r["VoteTimelValue"], QStringLiteral("75")) << type;
        EXPECT_EQ(r["Unit"], e.unit) << type;
        EXPECT_EQ(r["ViewPass"], e.viewPass) << type;
        EXPECT_EQ(r["ViewPer"], e.viewPer) << type;
        EXPECT_EQ(r["VoteDll"], e.voteDll) << type;
        EXPECT_EQ(r["ytText"], QStringLiteral("通过")) << type;
        EXPECT_EQ(r["mark"], e.mark) << type;
        EXPECT_EQ(r["VoteState"], Mat("DataNo")) << type;
        EXPECT_EQ(r["insertdate"], kNow.addSecs(60 * type).toString(QStringLiteral("yyyyMMddHHmmss")));
        EXPECT_EQ(r["rtf"], QString());
        EXPECT_EQ(r["candidate"], QString());
        // Browsing, the new motion chosen as the last row.
        EXPECT_FALSE(Editing());
        EXPECT_EQ(page->m_list.GetFirstSelectedItem(), type);
        EXPECT_EQ(page->m_list.GetItemText(type, 2), Type(type));
        EXPECT_EQ(page->m_list.GetItemText(type, 3), Mat("DataNo"));
        // Only types 1 to 4 have candidates. Type 5 has none, though it stores its other settings
        // the same way.
        EXPECT_EQ(page->m_btnCandidates.isEnabled(), type >= 1 && type <= 4) << type;
    }
}

// Switches the type within a single new motion, so the enabling has to follow each change and not
// just the start of the edit.
TEST_F(MotionPage, EnablingFollowsTheType) {
    Click(page->m_btnNew);
    struct Case {
        int type;
        bool base, abet, threshold, viewPer, viewPass, unit, voteDll;
    };
    // Positional in the order of Case. Type 6 keeps base, viewPer and voteDll out of what type 0
    // offers, while types 2 and 5 keep none of the seven.
    const Case cases[] = {
        {0, true, true, true, true, true, true, true},
        {6, true, false, false, true, false, false, true},
        {2, false, false, false, false, false, false, false},
        {5, false, false, false, false, false, false, false},
    };
    for (const Case& c : cases) {
        ChooseType(c.type);
        EXPECT_EQ(page->m_pBase->isEnabled(), c.base) << c.type;
        EXPECT_EQ(page->m_pAbet->isEnabled(), c.abet) << c.type;
        EXPECT_EQ(page->m_pAbetValue->isEnabled(), c.threshold) << c.type;
        EXPECT_EQ(page->m_pViewPer->isEnabled(), c.viewPer) << c.type;
        EXPECT_EQ(page->m_pViewPass->isEnabled(), c.viewPass) << c.type;
        EXPECT_EQ(page->m_pUnit->isEnabled(), c.unit) << c.type;
        EXPECT_EQ(page->m_pVoteDll->isEnabled(), c.voteDll) << c.type;
        EXPECT_TRUE(page->m_pYtText->isEnabled());
        EXPECT_TRUE(page->m_pTimeCheck->isEnabled());
        EXPECT_FALSE(page->m_pTime->isEnabled()) << "the time value follows its check";
    }
}

// VoteTimelRes is 2 when the limit is off and 1 when it is on. With it off, type 0 still stores
// the text of the time box, here 30, while type 3 stores 0.
TEST_F(MotionPage, TimeLimitOffStoresTheListTextForTheYesNoVoteAndZeroForOthers) {
    Click(page->m_btnNew);
    page->m_pName->setText(QStringLiteral("A"));
    // The box is disabled while its check is off, but setEditText still changes its text, and that
    // text is what gets stored.
    page->m_pTime->setEditText(QStringLiteral("30"));
    Click(page->m_btnSave);
    SaveNew(QStringLiteral("B"), 3);
    const QList<Row> rows = Motions();
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0]["VoteTimelRes"], QStringLiteral("2"));
    EXPECT_EQ(rows[0]["VoteTimelValue"], QStringLiteral("30"));
    EXPECT_EQ(rows[1]["VoteTimelRes"], QStringLiteral("2"));
    EXPECT_EQ(rows[1]["VoteTimelValue"], QStringLiteral("0"));
    // Two motions in one second: the second key steps on.
    EXPECT_EQ(rows[0]["insertdate"], kKey);
    EXPECT_EQ(rows[1]["insertdate"], QStringLiteral("20260305100001"));
}

TEST_F(MotionPage, TypedTextIsFilteredAndOutOfRangeNumbersAreRefused) {
    Click(page->m_btnNew);
    QTest::keyClicks(page->m_pName, QStringLiteral("\"Budget\" 'report'"));
    EXPECT_EQ(page->m_pName->text(), QStringLiteral("Budget report"));
    page->m_pAbetValue->clear();
    QTest::keyClicks(page->m_pAbetValue, QStringLiteral("6a6"));
    EXPECT_EQ(page->m_pAbetValue->text(), QStringLiteral("66"));
    QTest::keyClicks(page->m_pYtText, QStringLiteral("passed:valid"));
    EXPECT_EQ(page->m_pYtText->text(), QStringLiteral("passedvalid"));
    page->m_pYtText->setText(QStringLiteral("通过：有效"));
    EXPECT_EQ(page->m_pYtText->text(), QStringLiteral("通过：有效"));
    page->m_pTimeCheck->click();
    page->m_pTime->lineEdit()->clear();
    QTest::keyClicks(page->m_pTime->lineEdit(), QStringLiteral("1x0"));
    EXPECT_EQ(page->m_pTime->currentText(), QStringLiteral("10"));

    struct Case {
        QString threshold, time;
        const char* message;
    };
    const Case cases[] = {
        {QStringLiteral("101"), QStringLiteral("10"), "MsgClewAbet"},
        {QStringLiteral("50"), QString(), "MsgClewTime"},
        {QStringLiteral("50"), QStringLiteral("0"), "MsgClewTime"},
    };
    for (const Case& c : cases) {
        boxes.Clear();
        page->m_pAbetValue->setText(c.threshold);
        page->m_pTime->setEditText(c.time);
        Click(page->m_btnSave);
        ASSERT_EQ(boxes.Count(), 1);
        EXPECT_EQ(boxes.Boxes()[0].text, Mat(c.message));
        EXPECT_EQ(boxes.Boxes()[0].caption, ui::ApplicationTitle()); // the page gives none
        EXPECT_TRUE(Editing());
    }
    EXPECT_TRUE(Motions().isEmpty());
    boxes.Clear();
    page->m_pAbetValue->setText(QStringLiteral("100"));
    page->m_pTime->setEditText(QStringLiteral("1"));
    Click(page->m_btnSave);
    EXPECT_EQ(boxes.Count(), 0);
    ASSERT_EQ(Motions().size(), 1);
    EXPECT_EQ(Motions()[0]["VoteAbetValue"], QStringLiteral("100"));
    EXPECT_EQ(Motions()[0]["ytText"], QStringLiteral("通过：有效"));
}

// The boxes are not cleared between the steps, so the count runs on and the index picks the
// message of the latest refusal.
TEST_F(MotionPage, EmptyAndDuplicateNamesAreRefused) {
    SaveNew(QString());
    ASSERT_EQ(boxes.Count(), 1);
    EXPECT_EQ(boxes.Boxes()[0].text, Mat("MsgClewNew2"));
    // The refused save left the page editing, with New off; Cancel brings it back to browsing for
    // the next SaveNew.
    Click(page->m_btnCancel);
    SaveNew(QStringLiteral("A"));
    SaveNew(QStringLiteral("B"));
    SaveNew(QStringLiteral("A"));
    ASSERT_EQ(boxes.Count(), 2);
    EXPECT_EQ(boxes.Boxes()[1].text, Mat("MsgClewNew3"));
    Click(page->m_btnCancel);
    // Modify onto another motion's name.
    Choose(QStringLiteral("B"));
    Click(page->m_btnModify);
    page->m_pName->setText(QStringLiteral("A"));
    Click(page->m_btnSave);
    ASSERT_EQ(boxes.Count(), 3);
    EXPECT_EQ(boxes.Boxes()[2].text, Mat("MsgClewNew3"));
    EXPECT_EQ(Motions().size(), 2);
    // The refused rename left the stored name as it was.
    EXPECT_EQ(Motions()[1]["OveName"], QStringLiteral("B"));
}

// Changes A from type 0 to 3 and B from type 2 to 0. The settings follow the new type, while mark,
// insertdate and VoteState stay as first stored: A keeps its empty mark and B keeps kMark, the
// opposite of what new motions of those types would get.
TEST_F(MotionPage, ModifyAcrossTypesKeepsMarkAndSelectsTheModifiedRow) {
    SaveNew(QStringLiteral("A"), 0);
    clock.Set(kNow.addSecs(5));
    SaveNew(QStringLiteral("B"), 2);
    clock.Set(kNow.addSecs(10));
    SaveNew(QStringLiteral("C"), 5);

    Choose(QStringLiteral("A"));
    Click(page->m_btnModify);
    EXPECT_TRUE(Editing());
    // A is of type 0, so the edit opens with that type's fields on before the type is changed.
    EXPECT_TRUE(page->m_pViewPer->isEnabled());
    ChooseType(3);
    page->m_pName->setText(QStringLiteral("A2"));
    Click(page->m_btnSave);
    EXPECT_EQ(boxes.Count(), 0);
    EXPECT_EQ(page->m_list.GetFirstSelectedItem(), 0) << "the modified row, not the last";
    EXPECT_EQ(page->m_strCurMotion, QStringLiteral("A2"));

    // B is saved under its own unchanged name, which must not count as a duplicate.
    Choose(QStringLiteral("B"));
    Click(page->m_btnModify);
    ChooseType(0);
    page->m_pAbetValue->setText(QStringLiteral("67"));
    Click(page->m_btnSave);
    EXPECT_EQ(page->m_list.GetFirstSelectedItem(), 1);

    const QList<Row> rows = Motions();
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows[0]["OveName"], QStringLiteral("A2"));
    EXPECT_EQ(rows[0]["OveType"], Type(3));
    EXPECT_EQ(rows[0]["VoteBase"], QString());
    // The threshold goes to 0 with the change to type 3, and base and unit are emptied or zeroed
    // in the same way.
    EXPECT_EQ(rows[0]["VoteAbetValue"], QStringLiteral("0"));
    EXPECT_EQ(rows[0]["Unit"], QStringLiteral("0"));
    EXPECT_EQ(rows[0]["mark"], QString()) << "mark stays as stored when the motion was made";
    // The key survives the modification. It also names the motion's text file, so a new key would
    // cut the motion off from its text.
    EXPECT_EQ(rows[0]["insertdate"], kKey);
    EXPECT_EQ(rows[1]["OveType"], Type(0));
    EXPECT_EQ(rows[1]["VoteAbetValue"], QStringLiteral("67"));
    // No base was picked in this edit, so the first entry of the list is stored.
    EXPECT_EQ(rows[1]["VoteBase"], Mat("cbVBaseOne"));
    EXPECT_EQ(rows[1]["mark"], kMark);
    EXPECT_EQ(rows[1]["VoteState"], Mat("DataNo"));
    EXPECT_EQ(rows[2]["OveName"], QStringLiteral("C"));
}

TEST_F(MotionPage, ClickLoadsTheMotionIntoTheFields) {
    Click(page->m_btnNew);
    page->m_pName->setText(QStringLiteral("A"));
    page->m_pBase->setCurrentIndex(1);
    page->m_pAbet->setCurrentIndex(1);
    page->m_pAbetValue->setText(QStringLiteral("70"));
    page->m_pTimeCheck->click();
    page->m_pTime->setEditText(QStringLiteral("90"));
    page->m_pUnit->setChecked(true);
    // Unticked beside a ticked Unit, so the load has to restore both states and cannot pass by
    // ticking everything.
    page->m_pViewPass->setChecked(false);
    Click(page->m_btnSave);
    // B puts other values into the fields, so what is seen after choosing A must have been loaded
    // from A's row.
    SaveNew(QStringLiteral("B"), 6);

    Choose(QStringLiteral("A"));
    EXPECT_EQ(page->m_pType->currentIndex(), 0);
    EXPECT_EQ(page->m_pBase->currentIndex(), 1);
    EXPECT_EQ(page->m_pAbet->currentIndex(), 1);
    EXPECT_EQ(page->m_pAbetValue->text(), QStringLiteral("70"));
    EXPECT_TRUE(page->m_pTimeCheck->isChecked());
    EXPECT_EQ(page->m_pTime->currentText(), QStringLiteral("90"));
    EXPECT_TRUE(page->m_pUnit->isChecked());
    EXPECT_FALSE(page->m_pViewPass->isChecked());
    EXPECT_TRUE(page->m_btnModify.isEnabled());
    EXPECT_TRUE(page->m_btnEditText.isEnabled());
    EXPECT_FALSE(page->m_btnCandidates.isEnabled());
    Choose(QStringLiteral("B"));
    EXPECT_EQ(page->m_pType->currentIndex(), 6);
    // A's tick was in the box just before; loading B has to clear it.
    EXPECT_FALSE(page->m_pTimeCheck->isChecked());
}

TEST_F(MotionPage, VotedMotionIsReadOnlyButCanBeDeletedAndItsCandidatesShown) {
    SaveNew(QStringLiteral("选举"), 2);
    // Writes the voted state straight into the database. There is no where clause, as the table
    // holds one row, and the list has to be refreshed before the page can know of the change.
    ASSERT_TRUE(Exec(kDb, QStringLiteral("update Overture set VoteState = ?, candidate = ?"),
                     {Mat("DataYes"), QStringLiteral("甲:乙:丙:")}));
    page->RefreshList();
    Choose(QStringLiteral("选举"));
    EXPECT_FALSE(page->m_btnModify.isEnabled());
    EXPECT_TRUE(page->m_btnDelete.isEnabled());
    EXPECT_TRUE(page->m_btnEditText.isEnabled());
    EXPECT_TRUE(page->m_btnCandidates.isEnabled());
    // The checks inside the handler count only if it ran, which this flag proves afterwards.
    bool seen = false;
    // Set up before the click, because the click does not return until the modal dialog has
    // closed.
    testsupport::OnModal<CCandidateDlg>([&](CCandidateDlg* d) {
        seen = true;
        EXPECT_EQ(d->m_nVoted, 1);
        EXPECT_EQ(d->m_nVoteType, 2);
        for (QLineEdit* e : d->m_pNames)
            EXPECT_FALSE(e->isEnabled());
        // Names are split at the colons, so index 1 of the stored text is the second name.
        EXPECT_EQ(d->m_pNames[1]->text(), QStringLiteral("乙"));
        d->m_btnOk.click();
    });
    Click(page->m_btnCandidates);
    EXPECT_TRUE(seen);
    // OK on a voted motion leaves the stored names as they were.
    EXPECT_EQ(Motions()[0]["candidate"], QStringLiteral("甲:乙:丙:"));
}

// A colon follows each of the five names, empty ones included. With only the first and fifth
// filled in, four colons stand between them and one at the end, so a name keeps its place in the
// list.
TEST_F(MotionPage, CandidatesAreWrittenUnlessEmpty) {
    SaveNew(QStringLiteral("五选一"), 3);
    Choose(QStringLiteral("五选一"));
    testsupport::OnModal<CCandidateDlg>([](CCandidateDlg* d) {
        EXPECT_EQ(d->m_nVoted, 0);
        EXPECT_EQ(d->m_nVoteType, 3);
        d->m_pNames[0]->setText(QStringLiteral("张三"));
        // The apostrophe has to reach the database unchanged and must not end a string in the SQL.
        d->m_pNames[4]->setText(QStringLiteral("O'Neil"));
        d->m_btnOk.click();
    });
    Click(page->m_btnCandidates);
    EXPECT_EQ(Motions()[0]["candidate"], QStringLiteral("张三::::O'Neil:"));
    // The page's own copy has to match the row, or the next opening would show old names.
    EXPECT_EQ(page->m_strCandidate, QStringLiteral("张三::::O'Neil:"));
    // Cancelled: nothing changes.
    testsupport::OnModal<CCandidateDlg>([](CCandidateDlg* d) {
        d->m_pNames[0]->setText(QStringLiteral("李四"));
        d->m_btnCancel.click();
    });
    Click(page->m_btnCandidates);
    EXPECT_EQ(Motions()[0]["candidate"], QStringLiteral("张三::::O'Neil:"));
}

TEST_F(MotionPage, DeleteRemovesTheChosenMotionAndChoosesTheNext) {
    for (int i = 0; i < 3; ++i) {
        clock.Set(kNow.addSecs(i));
        // M0 and M1 are of type 0 and M2 of type 6, so the type box later tells whose fields are
        // shown.
        SaveNew(QStringLiteral("M") + QString::number(i), i == 2 ? 6 : 0);
    }
    // The name field holds another motion's name: the chosen one goes all the same.
    Choose(QStringLiteral("M0"));
    page->m_pName->setText(QStringLiteral("M1"));
    // Queued before the click, since the question is asked while the click is still being handled.
    // No leaves the three rows in place.
    boxes.AnswerNext(ui::IDNO);
    Click(page->m_btnDelete);
    EXPECT_EQ(Motions().size(), 3);
    boxes.AnswerNext(ui::IDYES);
    Click(page->m_btnDelete);
    EXPECT_EQ(boxes.Boxes().last().text, Mat("MsgClewDel1"));
    QList<Row> rows = Motions();
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0]["OveName"], QStringLiteral("M1"));
    // The row at the deleted place is chosen.
    EXPECT_EQ(page->m_strCurMotion, QStringLiteral("M1"));
    EXPECT_EQ(page->m_list.GetFirstSelectedItem(), 0);

    // The last row: the one before it is chosen, with its fields.
    Choose(QStringLiteral("M2"));
    boxes.AnswerNext(ui::IDYES);
    Click(page->m_btnDelete);
    ASSERT_EQ(Motions().size(), 1);
    EXPECT_EQ(page->m_strCurMotion, QStringLiteral("M1"));
    EXPECT_EQ(page->m_pName->text(), QStringLiteral("M1"));
    // Back at 0 from M2's 6, so the fields were loaded again and not merely the selection moved.
    EXPECT_EQ(page->m_pType->currentIndex(), 0);
    EXPECT_TRUE(page->m_btnModify.isEnabled());

    // The only row: only New is left.
    boxes.AnswerNext(ui::IDYES);
    Click(page->m_btnDelete);
    EXPECT_TRUE(Motions().isEmpty());
    EXPECT_TRUE(page->m_btnNew.isEnabled());
    EXPECT_FALSE(page->m_btnModify.isEnabled());
    EXPECT_FALSE(page->m_btnDelete.isEnabled());
    EXPECT_FALSE(page->m_btnEditText.isEnabled());
    EXPECT_FALSE(page->m_btnCandidates.isEnabled());
}

// Cancel from Modify and from New both put A's stored values back, but only the first leaves A
// ready for another Modify.
TEST_F(MotionPage, CancelReloadsTheFields) {
    SaveNew(QStringLiteral("A"));
    Choose(QStringLiteral("A"));
    Click(page->m_btnModify);
    page->m_pName->setText(QStringLiteral("typed"));
    // Type 4 changes the enabled fields as well, so Cancel has more than the name to undo.
    ChooseType(4);
    Click(page->m_btnCancel);
    EXPECT_EQ(page->m_pName->text(), QStringLiteral("A"));
    EXPECT_EQ(page->m_pType->currentIndex(), 0);
    EXPECT_FALSE(Editing());
    EXPECT_TRUE(page->m_btnModify.isEnabled());
    EXPECT_EQ(Motions()[0]["OveName"], QStringLiteral("A"));

    Click(page->m_btnNew);
    page->m_pName->setText(QStringLiteral("new one"));
    Click(page->m_btnCancel);
    EXPECT_EQ(page->m_pName->text(), QStringLiteral("A"));
    EXPECT_FALSE(page->m_btnModify.isEnabled()) << "a new motion was being made";
    EXPECT_EQ(Motions().size(), 1);
}

// The trigger makes SQLite reject the insert itself. The page must then stay in the edit and
// neither take the name as current nor add a row, so that the typed motion is not lost.
TEST_F(MotionPage, FailedInsertIsNotTakenForASave) {
    ASSERT_TRUE(Exec(kDb, QStringLiteral("create trigger refuse before insert on Overture "
                                         "begin select raise(abort, 'refused'); end")));
    SaveNew(QStringLiteral("A"));
    EXPECT_GE(boxes.Count(), 1) << "the connection shows the error";
    EXPECT_TRUE(Editing());
    EXPECT_TRUE(page->m_strCurMotion.isEmpty());
    EXPECT_EQ(page->m_list.GetItemCount(), 0);
}

// Follows a motion's text through two openings of the editor: the first starts from the motion's
// name and saves under its key, the second loads the file recorded in the rtf column.
TEST_F(MotionPage, MotionTextIsWrittenIntoTheMeetingFolderAndRecorded) {
    SaveNew(QStringLiteral("预算报告"));
    Choose(QStringLiteral("预算报告"));
    bool seen = false;
    testsupport::OnModal<CRichTextEditDlg>([&](CRichTextEditDlg* d) {
        seen = true;
        EXPECT_EQ(d->m_bBannerMode, 0);
        EXPECT_EQ(d->m_strFolder, kMeetingKey);
        // The file name comes from the motion's key and the folder from the meeting's, giving
        // 20260305100000.rtf inside 20260101080000.
        EXPECT_EQ(d->m_strSaveStem, kKey);
        EXPECT_EQ(d->m_strLoadName, QString());
        // With no file recorded yet, the editor starts with three empty lines and the motion's
        // name.
        EXPECT_EQ(d->m_edit.toPlainText(), QStringLiteral("\n\n\n预算报告"));
        EXPECT_TRUE(d->OnSave());
        boxes.AnswerNext(ui::IDYES);
        d->close();
    });
    Click(page->m_btnEditText);
    EXPECT_TRUE(seen);
    EXPECT_EQ(Motions()[0]["rtf"], kKey + QStringLiteral(".rtf"));
    EXPECT_TRUE(
        Exists(QStringLiteral("/MeeFile/") + kMeetingKey + QLatin1Char('/') + kKey + QStringLiteral(".rtf")));
    // The next edit opens that file.
    testsupport::OnModal<CRichTextEditDlg>([&](CRichTextEditDlg* d) {
        EXPECT_EQ(d->m_strLoadName, kKey + QStringLiteral(".rtf"));
        boxes.AnswerNext(ui::IDYES);
        d->close();
    });
    Click(page->m_btnEditText);
}

TEST_F(MotionPage, PreparationDialogHandsTheClickedMeetingToThePage) {
    // Frees the fixture's page, so the only motion page left is the one CPreMeetingDlg owns.
    page.reset();
    // The meeting of the database above, in Mottag.
    ASSERT_TRUE(Exec(QStringLiteral("/System/SystemData.mdb"),
                     QStringLiteral("insert into Mottag (MeeName, DueNum, insertdate) values (?, '9', ?)"),
                     {QStringLiteral("会议"), kMeetingKey}));
    // Only name, type and state are given; the page has to list a row whose other columns were not
    // set.
    ASSERT_TRUE(Exec(kDb,
                     QStringLiteral("insert into Overture (OveName, OveType, VoteState) values ('X', ?, ?)"),
                     {Type(0), Mat("DataNo")}));
    CPreMeetingDlg dlg;
    dlg.show();
    EXPECT_FALSE(dlg.m_btnMotions.isEnabled());
    // The click on the meeting, not the opening of the dialog, is what turns the page buttons on.
    ClickRow(dlg.m_dlgMeeting.m_list, 0);
    EXPECT_TRUE(dlg.m_btnMotions.isEnabled());
    EXPECT_TRUE(dlg.m_btnDelegates.isEnabled());
    Click(dlg.m_btnMotions);
    EXPECT_EQ(dlg.CurrentPage(), &dlg.m_dlgMotion);
    EXPECT_EQ(dlg.m_dlgMotion.m_strMeetingName, QStringLiteral("会议"));
    EXPECT_EQ(dlg.m_dlgMotion.m_strMeetingInsertDate, kMeetingKey);
    EXPECT_EQ(dlg.m_dlgMotion.m_list.GetItemCount(), 1);
    EXPECT_EQ(dlg.m_dlgMotion.m_list.GetItemText(0, 1), QStringLiteral("X"));
    // The button of the page being shown is off, and the way back to the meetings is on.
    EXPECT_FALSE(dlg.m_btnMotions.isEnabled());
    EXPECT_TRUE(dlg.m_btnMeetings.isEnabled());
    EXPECT_EQ(dlg.m_pPageTitle->text(), ReadUiText("FrmMeeOut", "MsgClew3"));
    // Escape on the page stays on the page.
    QTest::keyClick(&dlg.m_dlgMotion.m_btnNew, Qt::Key_Escape);
    EXPECT_TRUE(dlg.isVisible());
}
