// The meeting page: new, duplicate, modify, rename, delete and banner, with the rows
// of Mottag and the files of each meeting checked after every step.
#include <QCheckBox>
#include <QDateEdit>
#include <QDir>
#include <QLineEdit>
#include <QSignalSpy>
#include <gtest/gtest.h>

#include "PrepTestUtil.h"
#include "core/MeetingDb.h"
#include "core/UiText.h"
#include "platform/db/SqliteDatabase.h"
#include "prep/MeetingSetDlg.h"
#include "prep/RichTextEditDlg.h"
#include "support/TestSupport.h"

using namespace preptest;

namespace {

const QDateTime kNow(QDate(2026, 3, 5), QTime(9, 30, 0));
// kNow written as year, month, day, hour, minute and second, the form of insertdate. It names the
// meeting's folder and its banner file.
const QString kKey = QStringLiteral("20260305093000");

// Members are destroyed in reverse order: the spy goes before the page it watches, and the page
// goes before the clock, the box recorder and the program directory it works with. Keep that order
// when adding members.
struct MeetingPage : ::testing::Test {
    testsupport::ProgramDir program;
    testsupport::MessageBoxRecorder boxes;
    FixedClock clock{kNow};
    std::unique_ptr<CMeetingSetDlg> page;
    std::unique_ptr<QSignalSpy> pageButtons;

    void SetUp() override {
        program.UseLanguage();
        Open();
    }
    // The hooks are set through static or free functions and would outlive the fixture. Clearing
    // them here keeps a fault out of the next test even when an ASSERT ends this one early.
    void TearDown() override {
        SetMeetingDbFaultHook({});
        CMeetingSetDlg::SetRenameFileHook({});
    }

    void Open() {
        page = std::make_unique<CMeetingSetDlg>();
        page->show();
        // The spy is attached after show(), so it records what later actions emit and not what
        // opening the page may have sent.
        pageButtons = std::make_unique<QSignalSpy>(page.get(), &CMeetingSetDlg::PageButtonsEnabled);
    }
    QString Text(const char* key) { return ReadUiText("FrmMeeset", key); }

    // New, the fields, Save.
    void SaveNew(const QString& name, const QString& due = QStringLiteral("50"),
                 const QString& addr = QStringLiteral("北京")) {
        // New comes first because Save is disabled while browsing. Nothing here checks the
        // outcome: after a refusal the page is still editing, and the caller looks at the boxes
        // and rows itself.
        Click(page->m_btnNew);
        page->m_pName->setText(name);
        page->m_pAddr->setText(addr);
        page->m_pDueNum->setText(due);
        Click(page->m_btnSave);
    }
    // Column 1 holds the name, next to the running number in column 0 and the start date in column
    // 2. Returns the first match, or -1 when the name is not listed.
    int RowOf(const QString& name) {
        for (int i = 0; i < page->m_list.GetItemCount(); ++i)
            if (page->m_list.GetItemText(i, 1) == name)
                return i;
        return -1;
    }
    // Selects a meeting as a user would, by clicking its row, and checks that it became current. A
    // failed ASSERT returns from this helper only; the calling test runs on, though it is marked
    // as failed.
    void Choose(const QString& name) {
        const int row = RowOf(name);
        ASSERT_GE(row, 0) << name.toStdString();
        ClickRow(page->m_list, row);
        ASSERT_EQ(page->m_strCurMeeting, name);
    }
    // Both halves matter: while a meeting is being edited Save is available and the list is
    // locked, so the current row cannot change under the edit.
    bool Editing() const { return page->m_btnSave.isEnabled() && !page->m_list.isEnabled(); }
    // Looks at the latest signal and is false when none was sent. LastPageButtons(false) therefore
    // demands that the page really announced "off", not merely that it stayed silent.
    bool LastPageButtons(bool on) const {
        return !pageButtons->isEmpty() && pageButtons->last()[0].toBool() == on;
    }
};

} // namespace

TEST_F(MeetingPage, OpensBrowsingWithNothingChosen) {
    EXPECT_TRUE(page->m_list.isEnabled());
    EXPECT_TRUE(page->m_btnNew.isEnabled());
    for (QAbstractButton* b :
         {static_cast<QAbstractButton*>(&page->m_btnModify),
          static_cast<QAbstractButton*>(&page->m_btnDelete),
          static_cast<QAbstractButton*>(&page->m_btnBanner), static_cast<QAbstractButton*>(&page->m_btnSave),
          static_cast<QAbstractButton*>(&page->m_btnCancel)})
        EXPECT_FALSE(b->isEnabled()) << b->accessibleName().toStdString();
    EXPECT_FALSE(page->m_pName->isEnabled());
    EXPECT_FALSE(page->m_pQuorum->isEnabled());
    EXPECT_EQ(page->m_list.GetColumnCount(), 3);
    EXPECT_EQ(page->m_list.GetHeaderCtrl()->m_headings.value(1), Text("MsgClewName"));
    EXPECT_EQ(page->m_list.GetHeaderCtrl()->m_headings.value(2), Text("MsgClewTimel"));
    // The secondary screen of the settings row, for the banner editor.
    EXPECT_EQ(page->m_nScreenWidth, 1024);
    EXPECT_EQ(page->m_nScreenHeight, 768);
    EXPECT_EQ(page->m_crScreenBack, 0u);
}

TEST_F(MeetingPage, NewMeetingMakesRowFolderAndDatabase) {
    Click(page->m_btnNew);
    EXPECT_TRUE(Editing());
    EXPECT_TRUE(LastPageButtons(false));
    EXPECT_FALSE(page->m_pLimit->isEnabled());
    page->m_pName->setText(QStringLiteral("第一次代表大会"));
    page->m_pAddr->setText(QStringLiteral("人民大会堂"));
    page->m_pDateStart->setDate(QDate(2026, 4, 1));
    page->m_pDateEnd->setDate(QDate(2026, 4, 3));
    page->m_pDueNum->setText(QStringLiteral("120"));
    // Ticking the quorum box enables the percentage and fills in 50, which the test then replaces
    // with 67 to tell a stored value from the default.
    page->m_pQuorum->click();
    EXPECT_EQ(page->m_pLimit->text(), QStringLiteral("50"));
    EXPECT_TRUE(page->m_pLimit->isEnabled());
    page->m_pLimit->setText(QStringLiteral("67"));
    Click(page->m_btnSave);

    EXPECT_EQ(boxes.Count(), 0) << boxes.Texts().join(QStringLiteral(" | ")).toStdString();
    const QList<Row> rows = Meetings();
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0]["MeeName"], QStringLiteral("第一次代表大会"));
    EXPECT_EQ(rows[0]["MeeAddr"], QStringLiteral("人民大会堂"));
    EXPECT_EQ(rows[0]["DateStart"], QStringLiteral("2026-04-01"));
    EXPECT_EQ(rows[0]["DateEnd"], QStringLiteral("2026-04-03"));
    EXPECT_EQ(rows[0]["DueNum"], QStringLiteral("120"));
    EXPECT_EQ(rows[0]["bSetLimit"], QStringLiteral("1"));
    EXPECT_EQ(rows[0]["limit"], QStringLiteral("67"));
    EXPECT_EQ(rows[0]["insertdate"], kKey);
    EXPECT_EQ(rows[0]["bannerPath"], QString());
    // The folder carries the key and the database carries the meeting's name. A rename therefore
    // has to move the database, while the folder can stay where it is.
    EXPECT_TRUE(QFileInfo(theApp.AppPath(QStringLiteral("/MeeFile/") + kKey)).isDir());
    EXPECT_TRUE(Exists(QStringLiteral("/Data/第一次代表大会.mdb")));

    // Browsing again, the new row selected and current; motions and delegates wait
    // for a click.
    EXPECT_FALSE(Editing());
    EXPECT_TRUE(page->m_btnModify.isEnabled());
    EXPECT_EQ(page->m_list.GetItemCount(), 1);
    EXPECT_EQ(page->m_list.GetFirstSelectedItem(), 0);
    EXPECT_EQ(page->m_list.GetItemText(0, 0), QStringLiteral("1"));
    EXPECT_EQ(page->m_list.GetItemText(0, 2), QStringLiteral("2026-04-01"));
    EXPECT_EQ(page->m_strCurMeeting, QStringLiteral("第一次代表大会"));
    EXPECT_EQ(page->m_strInsertDate, kKey);
    EXPECT_TRUE(LastPageButtons(false));

    // A click makes it current and asks for the motion and delegate buttons.
    Choose(QStringLiteral("第一次代表大会"));
    EXPECT_TRUE(LastPageButtons(true));
    EXPECT_EQ(page->m_pDueNum->text(), QStringLiteral("120"));
    EXPECT_TRUE(page->m_pQuorum->isChecked());
    EXPECT_EQ(page->m_pLimit->text(), QStringLiteral("67"));
}

TEST_F(MeetingPage, QuorumOffIsStoredAsTwoAndZeroAndAnEmptiedPercentageAsTyped) {
    // SaveNew leaves the quorum box alone, so A is the row with the quorum off: bSetLimit 2 and
    // limit 0.
    SaveNew(QStringLiteral("A"));
    Click(page->m_btnNew);
    page->m_pName->setText(QStringLiteral("B"));
    page->m_pDueNum->setText(QStringLiteral("9"));
    page->m_pQuorum->click();
    // Ticking the box has just put 50 in the field, so it must be cleared to get an empty
    // percentage. Save accepts that and stores the empty text, not 0 or 50.
    page->m_pLimit->clear();
    Click(page->m_btnSave);
    const QList<Row> rows = Meetings();
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0]["bSetLimit"], QStringLiteral("2"));
    EXPECT_EQ(rows[0]["limit"], QStringLiteral("0"));
    EXPECT_EQ(rows[1]["bSetLimit"], QStringLiteral("1"));
    EXPECT_EQ(rows[1]["limit"], QString());
}

TEST_F(MeetingPage, TypedCharactersAreFilteredAtOnce) {
    Click(page->m_btnNew);
    // Single and double quotes are dropped while the rest of the typing stays, so the apostrophe
    // and both double quotes vanish here. The two number fields below keep digits alone.
    QTest::keyClicks(page->m_pName, QStringLiteral("Tom's \"big\" day"));
    EXPECT_EQ(page->m_pName->text(), QStringLiteral("Toms big day"));
    QTest::keyClicks(page->m_pAddr, QStringLiteral("Hall 'A'"));
    EXPECT_EQ(page->m_pAddr->text(), QStringLiteral("Hall A"));
    QTest::keyClicks(page->m_pDueNum, QStringLiteral("1a2b"));
    EXPECT_EQ(page->m_pDueNum->text(), QStringLiteral("12"));
    page->m_pQuorum->click();
    // The 50 set by the click would otherwise stand in front of the typed digits.
    page->m_pLimit->clear();
    QTest::keyClicks(page->m_pLimit, QStringLiteral("x7%5"));
    EXPECT_EQ(page->m_pLimit->text(), QStringLiteral("75"));
    // Enter in a field neither saves nor leaves the page.
    QTest::keyClick(page->m_pName, Qt::Key_Return);
    EXPECT_TRUE(Editing());
    EXPECT_TRUE(Meetings().isEmpty());
}

TEST_F(MeetingPage, RefusedInputCreatesNothing) {
    struct Case {
        QString name, due, message;
    };
    const Case cases[] = {
        {QString(), QStringLiteral("5"), Text("MsgClew1")},
        {QStringLiteral("A"), QString(), QStringLiteral("请输入正确的应到人数")},
        {QStringLiteral("A"), QStringLiteral("000"), QStringLiteral("请输入正确的应到人数")},
        {QStringLiteral("a/b"), QStringLiteral("5"), Text("MsgBadName")},
        {QStringLiteral(".."), QStringLiteral("5"), Text("MsgBadName")},
        {QStringLiteral("."), QStringLiteral("5"), Text("MsgBadName")},
        {QStringLiteral("a\\b"), QStringLiteral("5"), Text("MsgBadName")},
        // The file name "<name>.mdb" takes 255 bytes: 83 Chinese characters, not the 250
        // the field takes; the refusal says so.
        {QString(84, QChar(0x4F1A)), QStringLiteral("5"),
         Text("MsgNameLong").arg(QStringLiteral("251"), QStringLiteral("83"), QStringLiteral("252"))},
        {QString(100, QChar(0x4F1A)), QStringLiteral("5"),
         Text("MsgNameLong").arg(QStringLiteral("251"), QStringLiteral("83"), QStringLiteral("300"))},
        {QString(80, QChar(0x4F1A)) + QStringLiteral("/") + QString(10, QChar(0x4F1A)), QStringLiteral("5"),
         Text("MsgBadName")},
    };
    for (const Case& c : cases) {
        boxes.Clear();
        SaveNew(c.name, c.due);
        ASSERT_EQ(boxes.Count(), 1) << c.name.toStdString();
        EXPECT_EQ(boxes.Boxes()[0].text, c.message) << c.name.toStdString();
        EXPECT_EQ(boxes.Boxes()[0].caption, Text("MsgClew"));
        EXPECT_TRUE(Editing()) << c.name.toStdString();
        Click(page->m_btnCancel);
    }
    EXPECT_TRUE(Meetings().isEmpty());
    EXPECT_EQ(
        QDir(theApp.AppPath(QStringLiteral("/Data"))).entryList(QDir::NoDotAndDotDot | QDir::AllEntries),
        QStringList());
    EXPECT_EQ(
        QDir(theApp.AppPath(QStringLiteral("/MeeFile"))).entryList(QDir::NoDotAndDotDot | QDir::AllEntries),
        QStringList{QStringLiteral("Meebanner")});
}

// The longest names that fit: 83 Chinese characters, 250 letters (all the field takes),
// and a mix up to 251 bytes.
TEST_F(MeetingPage, NamesUpToTheFileNameLimitAreSaved) {
    const QString names[] = {QString(83, QChar(0x4F1A)), QString(250, u'n'),
                             QString(82, QChar(0x4F1A)) + QStringLiteral("ab")}; // 246 + 2 bytes
    for (const QString& name : names) {
        boxes.Clear();
        SaveNew(name);
        EXPECT_EQ(boxes.Count(), 0) << boxes.Texts().join(QStringLiteral("|")).toStdString();
        EXPECT_TRUE(
            QFileInfo::exists(theApp.AppPath(QStringLiteral("/Data/") + name + QStringLiteral(".mdb"))))
            << name.size();
    }
    EXPECT_EQ(Meetings().size(), 3);
}

TEST_F(MeetingPage, DuplicateNameIsRefusedAndASecondMeetingInTheSameSecondStepsOn) {
    SaveNew(QStringLiteral("A"));
    // The other attendance figure shows that the name alone makes a duplicate.
    SaveNew(QStringLiteral("A"), QStringLiteral("7"));
    ASSERT_EQ(boxes.Count(), 1);
    EXPECT_EQ(boxes.Boxes()[0].text, Text("MsgClew2"));
    EXPECT_TRUE(Editing());
    EXPECT_EQ(Meetings().size(), 1);
    Click(page->m_btnCancel);

    // The same second again: the key steps on past the taken second (and past a
    // folder left in the way).
    QDir().mkpath(theApp.AppPath(QStringLiteral("/MeeFile/20260305093001")));
    SaveNew(QStringLiteral("B"));
    const QList<Row> rows = Meetings();
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0]["insertdate"], kKey);
    // The clock stands still at 09:30:00. A holds 20260305093000 and the stray folder blocks
    // 20260305093001, so B gets the second after that. A key must be free both in the table and on
    // disk.
    EXPECT_EQ(rows[1]["insertdate"], QStringLiteral("20260305093002"));
    EXPECT_TRUE(Exists(QStringLiteral("/MeeFile/20260305093002")));
}

TEST_F(MeetingPage, ModifyUpdatesTheRowByItsKey) {
    SaveNew(QStringLiteral("A"));
    Choose(QStringLiteral("A"));
    Click(page->m_btnModify);
    EXPECT_TRUE(Editing());
    page->m_pAddr->setText(QStringLiteral("上海"));
    page->m_pDueNum->setText(QStringLiteral("33"));
    page->m_pDateStart->setDate(QDate(2027, 1, 2));
    Click(page->m_btnSave);
    EXPECT_EQ(boxes.Count(), 0);
    const QList<Row> rows = Meetings();
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0]["MeeName"], QStringLiteral("A"));
    EXPECT_EQ(rows[0]["MeeAddr"], QStringLiteral("上海"));
    EXPECT_EQ(rows[0]["DueNum"], QStringLiteral("33"));
    EXPECT_EQ(rows[0]["DateStart"], QStringLiteral("2027-01-02"));
    // The key stays as it was when the meeting is modified. A new one would cut the row off from
    // its folder and banner, which are found by it.
    EXPECT_EQ(rows[0]["insertdate"], kKey);
    EXPECT_TRUE(Exists(QStringLiteral("/Data/A.mdb")));
    EXPECT_FALSE(Editing());
}

TEST_F(MeetingPage, RenameMovesTheDatabaseAndKeepsTheFolder) {
    SaveNew(QStringLiteral("A"));
    Choose(QStringLiteral("A"));
    Click(page->m_btnModify);
    // The name is changed in the field alone; Save has to move the database file and update the
    // row together, since the file is found by the row's name.
    page->m_pName->setText(QStringLiteral("B"));
    Click(page->m_btnSave);
    EXPECT_EQ(boxes.Count(), 0);
    EXPECT_FALSE(Exists(QStringLiteral("/Data/A.mdb")));
    EXPECT_TRUE(Exists(QStringLiteral("/Data/B.mdb")));
    EXPECT_TRUE(Exists(QStringLiteral("/MeeFile/") + kKey));
    ASSERT_EQ(Meetings().size(), 1);
    EXPECT_EQ(Meetings()[0]["MeeName"], QStringLiteral("B"));
    EXPECT_EQ(page->m_strCurMeeting, QStringLiteral("B"));

    // Deleting right after the rename removes the renamed file.
    Choose(QStringLiteral("B"));
    // The answer is queued before the click, because the question is asked while the click is
    // being handled.
    boxes.AnswerNext(ui::IDYES);
    Click(page->m_btnDelete);
    EXPECT_FALSE(Exists(QStringLiteral("/Data/B.mdb")));
    EXPECT_TRUE(Meetings().isEmpty());
}

TEST_F(MeetingPage, RenameNeverReplacesAFileOrAnotherMeeting) {
    SaveNew(QStringLiteral("A"));
    clock.Set(kNow.addSecs(10));
    SaveNew(QStringLiteral("B"));
    // This file has no row in Mottag, so a check of the table alone would consider the name C
    // free.
    testsupport::WriteFile(theApp.AppPath(QStringLiteral("/Data/C.mdb")), "not a meeting of ours");

    struct Case {
        QString name, message;
    };
    const Case cases[] = {
        {QStringLiteral("B"), Text("MsgClew2")},        // another meeting's name
        {QStringLiteral("C"), Text("MsgRenameExists")}, // a file of that name
        {QStringLiteral("x/y"), Text("MsgBadName")},
    };
    for (const Case& c : cases) {
        // Cancel keeps the refused name in the field, so each round chooses A again to start from
        // the stored values.
        Choose(QStringLiteral("A"));
        Click(page->m_btnModify);
        page->m_pName->setText(c.name);
        boxes.Clear();
        Click(page->m_btnSave);
        ASSERT_EQ(boxes.Count(), 1) << c.name.toStdString();
        // Compared by its beginning, which lets a message carry further details after the fixed
        // text.
        EXPECT_TRUE(boxes.Boxes()[0].text.startsWith(c.message)) << boxes.Boxes()[0].text.toStdString();
        EXPECT_TRUE(Editing());
        Click(page->m_btnCancel);
    }
    const QList<Row> rows = Meetings();
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0]["MeeName"], QStringLiteral("A"));
    EXPECT_TRUE(Exists(QStringLiteral("/Data/A.mdb")));
    EXPECT_TRUE(Exists(QStringLiteral("/Data/B.mdb")));
    QFile c(theApp.AppPath(QStringLiteral("/Data/C.mdb")));
    ASSERT_TRUE(c.open(QIODevice::ReadOnly));
    // The content is compared because a file that had been replaced by the renamed database would
    // still exist.
    EXPECT_EQ(c.readAll(), QByteArray("not a meeting of ours"));
}

TEST_F(MeetingPage, FailedRenameIsReportedAndTheRowKeepsItsName) {
    SaveNew(QStringLiteral("A"));
    Choose(QStringLiteral("A"));
    // The hook takes the place of the file rename and reports failure without touching the disk.
    // The row must then keep the name A, or it would point to a database that does not exist.
    CMeetingSetDlg::SetRenameFileHook([](const QString&, const QString&) { return false; });
    Click(page->m_btnModify);
    page->m_pName->setText(QStringLiteral("B"));
    Click(page->m_btnSave);
    CMeetingSetDlg::SetRenameFileHook({});
    ASSERT_EQ(boxes.Count(), 1);
    EXPECT_TRUE(boxes.Boxes()[0].text.startsWith(Text("MsgRenameErr")));
    // The page goes on editing after the failure, so the user can try again or cancel.
    EXPECT_TRUE(Editing());
    EXPECT_EQ(Meetings()[0]["MeeName"], QStringLiteral("A"));
    EXPECT_TRUE(Exists(QStringLiteral("/Data/A.mdb")));
    EXPECT_FALSE(Exists(QStringLiteral("/Data/B.mdb")));
}

TEST_F(MeetingPage, RenameToItsOwnNameTouchesNoFile) {
    SaveNew(QStringLiteral("A"));
    Choose(QStringLiteral("A"));
    // The time stamp is taken before the save. With the name unchanged the database must be left
    // alone, while the new address still reaches the row.
    const QDateTime before = QFileInfo(theApp.AppPath(QStringLiteral("/Data/A.mdb"))).lastModified();
    Click(page->m_btnModify);
    page->m_pAddr->setText(QStringLiteral("x"));
    Click(page->m_btnSave);
    EXPECT_EQ(boxes.Count(), 0);
    EXPECT_EQ(QFileInfo(theApp.AppPath(QStringLiteral("/Data/A.mdb"))).lastModified(), before);
    EXPECT_EQ(Meetings()[0]["MeeAddr"], QStringLiteral("x"));
}

TEST_F(MeetingPage, FailedDatabaseCreationTakesBackRowAndFolder) {
    // Fails the step that creates the database file and lets the others pass. By then the row and
    // the folder may exist, so both have to be taken back along with the list entry.
    SetMeetingDbFaultHook([](MeetingDbStep step, int) { return step == MeetingDbStep::CreateFile; });
    SaveNew(QStringLiteral("A"));
    ASSERT_EQ(boxes.Count(), 1);
    EXPECT_EQ(boxes.Boxes()[0].text, Text("Export3"));
    EXPECT_TRUE(Meetings().isEmpty());
    EXPECT_FALSE(Exists(QStringLiteral("/MeeFile/") + kKey));
    EXPECT_FALSE(Exists(QStringLiteral("/Data/A.mdb")));
    EXPECT_EQ(page->m_list.GetItemCount(), 0);
    EXPECT_TRUE(Editing());

    // The next try, without the fault, makes the meeting.
    SetMeetingDbFaultHook({});
    // The page is still editing with the fields filled in, so pressing Save again is enough. The
    // clock has not moved, and getting kKey once more shows that the first attempt left neither a
    // row nor a folder holding it.
    Click(page->m_btnSave);
    EXPECT_EQ(Meetings().size(), 1);
    EXPECT_TRUE(Exists(QStringLiteral("/Data/A.mdb")));
    EXPECT_TRUE(Exists(QStringLiteral("/MeeFile/") + kKey));
}

// A file of another program under the meeting's name, kept on No: refused, and no
// meeting row is written for a meeting without its database.
TEST_F(MeetingPage, AKeptFileThatIsNoMeetingDatabaseMakesNoMeeting) {
    {
        QString error;
        auto db = db::SqliteDatabase::Create(theApp.AppPath(QStringLiteral("/Data/A.mdb")), &error);
        ASSERT_TRUE(db && db->Execute(QStringLiteral("create table notes (t text)"), {}, &error));
    }
    boxes.AnswerNext(ui::IDNO);
    SaveNew(QStringLiteral("A"));
    ASSERT_EQ(boxes.Count(), 2) << boxes.Texts().join(" | ").toStdString();
    EXPECT_EQ(boxes.Boxes()[0].text, Text("Export1"));
    EXPECT_EQ(boxes.Boxes()[1].text,
              ReadUiText("DbError", "MsgNotMeetingDb")
                  .arg(theApp.AppPath(QStringLiteral("/Data/A.mdb")), QStringLiteral("Overture")));
    EXPECT_TRUE(Meetings().isEmpty());
    EXPECT_FALSE(Exists(QStringLiteral("/MeeFile/") + kKey));
    EXPECT_TRUE(Editing());
}

TEST_F(MeetingPage, FolderThatCannotBeMadeIsReportedAndTheMeetingStillMade) {
    // MeeFile is a file: no meeting folder can be made in it.
    QDir(theApp.AppPath(QStringLiteral("/MeeFile"))).removeRecursively();
    testsupport::WriteFile(theApp.AppPath(QStringLiteral("/MeeFile")), "not a folder");
    SaveNew(QStringLiteral("A"));
    ASSERT_EQ(boxes.Count(), 1);
    // The message is put together from two texts with a quoted part between them, so its two ends
    // are checked and the middle is left open.
    EXPECT_TRUE(boxes.Boxes()[0].text.startsWith(Text("MsgClew3") + QStringLiteral("\"")));
    EXPECT_TRUE(boxes.Boxes()[0].text.endsWith(QStringLiteral("\"") + Text("MsgClew4")));
    // A missing folder is only reported, unlike a failed database creation, which undoes the whole
    // meeting.
    EXPECT_EQ(Meetings().size(), 1);
    EXPECT_TRUE(Exists(QStringLiteral("/Data/A.mdb")));
}

TEST_F(MeetingPage, DeleteRemovesRowDatabaseFolderAndBanner) {
    SaveNew(QStringLiteral("A"));
    // One minute later gives B the key 20260305093100, so the files of the two meetings can be
    // told apart by name.
    clock.Set(kNow.addSecs(60));
    SaveNew(QStringLiteral("B"));
    const QString keyB = QStringLiteral("20260305093100");
    testsupport::WriteFile(theApp.AppPath(QStringLiteral("/MeeFile/") + kKey + QStringLiteral("/1.rtf")),
                           "{\\rtf1}");
    testsupport::WriteFile(
        theApp.AppPath(QStringLiteral("/MeeFile/Meebanner/") + kKey + QStringLiteral(".rtf")), "{\\rtf1}");
    testsupport::WriteFile(
        theApp.AppPath(QStringLiteral("/MeeFile/Meebanner/") + keyB + QStringLiteral(".rtf")), "{\\rtf1}");
    // Gives both rows a banner name made of their own key, matching the two files written above.
    // Deleting A must then remove one of them and spare the other.
    Exec(QStringLiteral("/System/SystemData.mdb"),
         QStringLiteral("update Mottag set bannerPath = insertdate || '.rtf'"));

    Choose(QStringLiteral("A"));
    boxes.AnswerNext(ui::IDNO);
    Click(page->m_btnDelete);
    // The question comes before anything is removed, so the answer No leaves both rows.
    EXPECT_EQ(Meetings().size(), 2) << "No deletes nothing";

    boxes.AnswerNext(ui::IDYES);
    Click(page->m_btnDelete);
    EXPECT_EQ(boxes.Boxes().last().text, Text("MsgDelinfo"));
    EXPECT_EQ(boxes.Boxes().last().flags, ui::MB_YESNO | ui::MB_ICONINFORMATION);
    const QList<Row> rows = Meetings();
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0]["MeeName"], QStringLiteral("B"));
    EXPECT_FALSE(Exists(QStringLiteral("/Data/A.mdb")));
    EXPECT_FALSE(Exists(QStringLiteral("/MeeFile/") + kKey));
    EXPECT_FALSE(Exists(QStringLiteral("/MeeFile/Meebanner/") + kKey + QStringLiteral(".rtf")));
    // The other meeting keeps everything.
    EXPECT_TRUE(Exists(QStringLiteral("/Data/B.mdb")));
    EXPECT_TRUE(Exists(QStringLiteral("/MeeFile/") + keyB));
    EXPECT_TRUE(Exists(QStringLiteral("/MeeFile/Meebanner/") + keyB + QStringLiteral(".rtf")));
    // Nothing chosen afterwards.
    EXPECT_FALSE(page->m_btnModify.isEnabled());
    EXPECT_FALSE(page->m_btnDelete.isEnabled());
    EXPECT_FALSE(page->m_btnBanner.isEnabled());
    EXPECT_TRUE(page->m_pName->text().isEmpty());
    EXPECT_TRUE(LastPageButtons(false));
}

TEST_F(MeetingPage, DeleteOfARowWithoutKeyOrWithForeignFileNamesRemovesOnlyItsDatabase) {
    // Rows made by another program: no insertdate, or names of another form.
    const QString sys = QStringLiteral("/System/SystemData.mdb");
    struct Case {
        QString insertdate, banner;
    };
    // Each row would lead a careless delete astray. With no key, the path would end at MeeFile
    // itself; "Meebanner" names the folder shared by all banners; "../" climbs out of it; and
    // "2026" names a real folder but is not a 14-digit key. Names that do not have the program's
    // own form must be left on disk.
    const Case cases[] = {
        {QString(), QString()},
        {QStringLiteral("Meebanner"), QStringLiteral("../SystemData.mdb")},
        {QStringLiteral("2026"), QStringLiteral("keep.rtf")},
    };
    testsupport::WriteFile(theApp.AppPath(QStringLiteral("/MeeFile/Meebanner/keep.rtf")), "{\\rtf1}");
    QDir().mkpath(theApp.AppPath(QStringLiteral("/MeeFile/2026")));
    testsupport::WriteFile(theApp.AppPath(QStringLiteral("/MeeFile/2026/keep.rtf")), "{\\rtf1}");
    for (const Case& c : cases) {
        ASSERT_TRUE(Exec(sys,
                         QStringLiteral("insert into Mottag (MeeName, DueNum, insertdate, bannerPath) "
                                        "values ('Old', '5', ?, ?)"),
                         {c.insertdate, c.banner}));
        // The row was inserted by SQL, behind the page's back, so its database has to be made
        // separately and the list refreshed before the row can be clicked.
        ASSERT_EQ(CreateMeetingDatabase(QStringLiteral("Old")), MeetingDbResult::Created);
        page->RefreshList();
        Choose(QStringLiteral("Old"));
        boxes.AnswerNext(ui::IDYES);
        Click(page->m_btnDelete);
        // An empty table at the end of each round also lets the next one use the name Old again.
        EXPECT_TRUE(Meetings().isEmpty());
        EXPECT_FALSE(Exists(QStringLiteral("/Data/Old.mdb")));
        EXPECT_TRUE(QFileInfo(theApp.AppPath(QStringLiteral("/MeeFile/Meebanner"))).isDir());
        EXPECT_TRUE(Exists(QStringLiteral("/MeeFile/Meebanner/keep.rtf")));
        EXPECT_TRUE(Exists(QStringLiteral("/MeeFile/2026/keep.rtf")));
        EXPECT_TRUE(Exists(QStringLiteral("/System/SystemData.mdb")));
    }
}

TEST_F(MeetingPage, DatesAreReadBackInTheFormsOtherProgramsWrote) {
    const QString sys = QStringLiteral("/System/SystemData.mdb");
    // One date uses slashes and no leading zeros, the other uses dashes with a one-digit month.
    // Both have to be read as year, month, day.
    ASSERT_TRUE(
        Exec(sys, QStringLiteral("insert into Mottag (MeeName, DueNum, DateStart, DateEnd, insertdate) "
                                 "values ('Old', '5', '2024/3/5', '2024-3-15', '20240101000000')")));
    page->RefreshList();
    Choose(QStringLiteral("Old"));
    EXPECT_EQ(page->m_pDateStart->date(), QDate(2024, 3, 5));
    EXPECT_EQ(page->m_pDateEnd->date(), QDate(2024, 3, 15));
    EXPECT_EQ(CMeetingSetDlg::ParseDate(QStringLiteral("2024-03-05")), QDate(2024, 3, 5));
    EXPECT_FALSE(CMeetingSetDlg::ParseDate(QStringLiteral("24-3-5")).isValid()) << "no two-digit years";
    // The form is right but there is no month 13, so the result is an invalid date and not one
    // carried over into the next year.
    EXPECT_FALSE(CMeetingSetDlg::ParseDate(QStringLiteral("2024-13-01")).isValid());
    // Saved again, the dates take the stored form.
    Click(page->m_btnModify);
    Click(page->m_btnSave);
    // "2024/3/5" was read as a date and is written back with dashes and two-digit parts, although
    // no field was edited.
    EXPECT_EQ(Meetings()[0]["DateStart"], QStringLiteral("2024-03-05"));
    EXPECT_EQ(Meetings()[0]["DateEnd"], QStringLiteral("2024-03-15"));
}

TEST_F(MeetingPage, CancelReturnsToBrowsingAndKeepsTheTypedText) {
    SaveNew(QStringLiteral("A"));
    Click(page->m_btnNew);
    page->m_pName->setText(QStringLiteral("half typed"));
    Click(page->m_btnCancel);
    EXPECT_FALSE(Editing());
    EXPECT_TRUE(page->m_btnNew.isEnabled());
    // Starting a new meeting drops the current one, so after Cancel there is nothing to modify
    // until a row is clicked, even though A is still listed.
    EXPECT_FALSE(page->m_btnModify.isEnabled()) << "a new meeting was being made";
    EXPECT_EQ(page->m_pName->text(), QStringLiteral("half typed"));
    EXPECT_EQ(Meetings().size(), 1);

    Choose(QStringLiteral("A"));
    Click(page->m_btnModify);
    Click(page->m_btnCancel);
    EXPECT_TRUE(page->m_btnModify.isEnabled());
    EXPECT_TRUE(page->m_btnDelete.isEnabled());
    // Cancelling a change gives back Modify and Delete but not Banner. The banner test below
    // reaches that button through a fresh click on the row.
    EXPECT_FALSE(page->m_btnBanner.isEnabled());
}

TEST_F(MeetingPage, BannerIsWrittenByTheEditorAndRecorded) {
    SaveNew(QStringLiteral("第一次代表大会"));
    Choose(QStringLiteral("第一次代表大会"));
    // The checks on the editor sit inside the handler, which would be skipped without a sound if
    // the editor never opened. The flag turns that into a failure.
    bool seen = false;
    testsupport::OnModal<CRichTextEditDlg>([&](CRichTextEditDlg* dlg) {
        seen = true;
        EXPECT_EQ(dlg->m_bBannerMode, 1);
        EXPECT_EQ(dlg->m_strSaveStem, kKey);
        EXPECT_EQ(dlg->m_strLoadName, QString());
        EXPECT_EQ(dlg->m_strTitle, QStringLiteral("第一次代表大会"));
        // With no banner file to load, the editor starts from a default text: three empty lines,
        // then the meeting's name.
        EXPECT_EQ(dlg->m_edit.toPlainText(), QStringLiteral("\n\n\n第一次代表大会"));
        EXPECT_TRUE(dlg->OnSave());
        // Queued before close(), so that a question asked while the editor closes is answered with
        // Yes.
        boxes.AnswerNext(ui::IDYES);
        dlg->close();
    });
    // The click returns once the editor has closed, so the page's path and the row can be checked
    // straight after it.
    Click(page->m_btnBanner);
    EXPECT_TRUE(seen);
    const QString banner = kKey + QStringLiteral(".rtf");
    EXPECT_EQ(page->m_strBannerPath, banner);
    EXPECT_EQ(Meetings()[0]["bannerPath"], banner);
    EXPECT_TRUE(Exists(QStringLiteral("/MeeFile/Meebanner/") + banner));

    // The second edit opens the saved file; closing without a save records nothing new.
    Exec(QStringLiteral("/System/SystemData.mdb"), QStringLiteral("update Mottag set bannerPath = ''"));
    seen = false;
    testsupport::OnModal<CRichTextEditDlg>([&](CRichTextEditDlg* dlg) {
        seen = true;
        EXPECT_EQ(dlg->m_strLoadName, banner);
        EXPECT_EQ(dlg->m_edit.toPlainText(), QStringLiteral("\n\n\n第一次代表大会"));
        boxes.AnswerNext(ui::IDYES);
        dlg->close();
    });
    Click(page->m_btnBanner);
    EXPECT_TRUE(seen);
    EXPECT_EQ(Meetings()[0]["bannerPath"], QString());
}
