// A save guarded by a check for a row of the same name or number (a meeting's name on
// new and on rename, a delegate's unit number on add and on modify, a motion's name on
// new and on rename), with the database the check reads held by another connection
// past the busy wait. The check cannot tell, so the save is refused with the one
// database message: no second row, and every database file as it was, byte for byte.
// The hold ends either at that message (so every later step of an unguarded save
// would have succeeded) or only after the save.
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

#include "PrepTestUtil.h"
#include "core/MeetingDb.h"
#include "core/UiText.h"
#include "prep/DelegateDlg.h"
#include "prep/MeetingSetDlg.h"
#include "prep/MotionDlg.h"
#include "support/DbHolder.h"
#include "support/TestSupport.h"

using namespace preptest;

namespace {

const QString kSystemDb = QStringLiteral("/System/SystemData.mdb");

// Every file of the program's database folders with its bytes.
QMap<QString, QByteArray> DatabaseFiles() {
    QMap<QString, QByteArray> files;
    for (const QString& folder : {QStringLiteral("/System"), QStringLiteral("/Data")}) {
        const QDir dir(theApp.AppPath(folder));
        for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden)) {
            if (folder == u"/System" && !name.endsWith(QLatin1String(".mdb")))
                continue;
            QFile f(dir.filePath(name));
            files.insert(folder + QStringLiteral("/") + name,
                         f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(unreadable)"));
        }
    }
    return files;
}

int Count(const QString& dbRel, const QString& sql, const QVariantList& params) {
    CDbConnection conn;
    conn.Open(dbRel);
    db::Recordset& rs = conn.Query(sql, params);
    const int n = rs.IsEOF() ? -1 : rs.Field(QStringLiteral("n")).toInt();
    conn.Close();
    return n;
}

struct Pages {
    std::unique_ptr<CMeetingSetDlg> meetings;
    std::unique_ptr<CDelegateDlg> delegates;
    std::unique_ptr<CMotionDlg> motions;
};

const QString kMeeting = QStringLiteral("牺牲二");
const QString kOther = QStringLiteral("另一会议");
QString MeetingDb(const QString& name) {
    return QStringLiteral("/Data/") + name + QStringLiteral(".mdb");
}

struct Case {
    const char* name;
    QString heldDb;                              // the database the guarding check reads
    std::function<void(Pages&)> setUp;           // the rows there are, the page ready
    std::function<void(Pages&)> save;            // the duplicate saved through the page
    QString countSql;                            // "select count(*) as n ..." of the rows
    QVariantList countParams;                    //   that must stay one each
    QList<std::pair<QString, QVariantList>> one; // further counts that stay one
};

void SaveMeeting(CMeetingSetDlg& page, const QString& name) {
    Click(page.m_btnNew);
    page.m_pName->setText(name);
    page.m_pDueNum->setText(QStringLiteral("20"));
    Click(page.m_btnSave);
}

void ChooseRow(CListCtrlCl& list, int column, const QString& text) {
    for (int r = 0; r < list.GetItemCount(); ++r)
        if (list.GetItemText(r, column) == text) {
            ClickRow(list, r);
            return;
        }
    ADD_FAILURE() << "no row " << text.toStdString();
}

void OpenDelegates(Pages& p, const QStringList& units) {
    for (const QString& u : units)
        ASSERT_TRUE(Exec(MeetingDb(kMeeting),
                         QStringLiteral("insert into Employees (CellNo, EmpName) values (?, ?)"),
                         {u, QStringLiteral("代表") + u}));
    p.delegates = std::make_unique<CDelegateDlg>();
    p.delegates->show();
    p.delegates->m_strMeetingName = kMeeting;
    p.delegates->LoadForMeeting();
}

void OpenMotions(Pages& p, const QStringList& names) {
    p.motions = std::make_unique<CMotionDlg>();
    p.motions->show();
    p.motions->m_strMeetingName = kMeeting;
    p.motions->m_strMeetingInsertDate = QStringLiteral("20260101080000");
    p.motions->LoadForMeeting();
    for (const QString& n : names) {
        Click(p.motions->m_btnNew);
        p.motions->m_pName->setText(n);
        Click(p.motions->m_btnSave);
    }
}

const QString kMeetingCount = QStringLiteral("select count(*) as n from Mottag where MeeName = ?");
const QString kUnitCount = QStringLiteral("select count(*) as n from Employees where CellNo = ?");
const QString kMotionCount = QStringLiteral("select count(*) as n from Overture where OveName = ?");

const Case kCases[] = {
    {"NewMeetingOfAListedName",
     kSystemDb,
     [](Pages& p) {
         p.meetings = std::make_unique<CMeetingSetDlg>();
         p.meetings->show();
         SaveMeeting(*p.meetings, kMeeting);
         ASSERT_TRUE(Exec(MeetingDb(kMeeting),
                          QStringLiteral("insert into Employees (CellNo, EmpName) values (?, ?)"),
                          {QStringLiteral("1"), QStringLiteral("代表一")}));
     },
     [](Pages& p) { SaveMeeting(*p.meetings, kMeeting); },
     kMeetingCount,
     {kMeeting},
     {}},
    {"RenamedMeetingToAListedName",
     kSystemDb,
     [](Pages& p) {
         p.meetings = std::make_unique<CMeetingSetDlg>();
         p.meetings->show();
         SaveMeeting(*p.meetings, kMeeting);
         SaveMeeting(*p.meetings, kOther);
         ChooseRow(p.meetings->m_list, 1, kOther);
     },
     [](Pages& p) {
         Click(p.meetings->m_btnModify);
         p.meetings->m_pName->setText(kMeeting);
         Click(p.meetings->m_btnSave);
     },
     kMeetingCount,
     {kMeeting},
     {{kMeetingCount, {kOther}}}},
    {"DelegateAddedOnATakenUnit",
     MeetingDb(kMeeting),
     [](Pages& p) { OpenDelegates(p, {"1"}); },
     [](Pages& p) {
         p.delegates->m_pFields[0]->setText(QStringLiteral("1"));
         p.delegates->m_pFields[1]->setText(QStringLiteral("新代表"));
         Click(p.delegates->m_btnNew);
     },
     kUnitCount,
     {QStringLiteral("1")},
     {}},
    {"DelegateModifiedOntoATakenUnit",
     MeetingDb(kMeeting),
     [](Pages& p) {
         OpenDelegates(p, {"1", "2"});
         ChooseRow(p.delegates->m_list, 0, QStringLiteral("2"));
     },
     [](Pages& p) {
         p.delegates->m_pFields[0]->setText(QStringLiteral("1"));
         Click(p.delegates->m_btnEdit);
     },
     kUnitCount,
     {QStringLiteral("1")},
     {{kUnitCount, {QStringLiteral("2")}}}},
    {"NewMotionOfATakenName",
     MeetingDb(kMeeting),
     [](Pages& p) { OpenMotions(p, {QStringLiteral("预算报告")}); },
     [](Pages& p) {
         Click(p.motions->m_btnNew);
         p.motions->m_pName->setText(QStringLiteral("预算报告"));
         Click(p.motions->m_btnSave);
     },
     kMotionCount,
     {QStringLiteral("预算报告")},
     {}},
    {"RenamedMotionToATakenName",
     MeetingDb(kMeeting),
     [](Pages& p) {
         OpenMotions(p, {QStringLiteral("预算报告"), QStringLiteral("工作报告")});
         ChooseRow(p.motions->m_list, 1, QStringLiteral("工作报告"));
     },
     [](Pages& p) {
         Click(p.motions->m_btnModify);
         p.motions->m_pName->setText(QStringLiteral("预算报告"));
         Click(p.motions->m_btnSave);
     },
     kMotionCount,
     {QStringLiteral("预算报告")},
     {{kMotionCount, {QStringLiteral("工作报告")}}}},
};

enum class Release { AtTheMessage, AfterTheSave };
[[maybe_unused]] void PrintTo(Release r, std::ostream* os) {
    *os << (r == Release::AtTheMessage ? "released at the message" : "held throughout");
}

class GuardedSave : public ::testing::TestWithParam<std::tuple<int, Release>> {
protected:
    testsupport::ProgramDir program;
    FixedClock clock{QDateTime(QDate(2026, 3, 5), QTime(9, 30, 0))};
};

} // namespace

TEST_P(GuardedSave, HeldDatabaseRefusesWithOneMessageAndChangesNothing) {
    const Case& c = kCases[std::get<0>(GetParam())];
    const Release release = std::get<1>(GetParam());
    program.UseLanguage();
    if (c.heldDb != kSystemDb)
        ASSERT_EQ(CreateMeetingDatabase(kMeeting), MeetingDbResult::Created);

    Pages pages;
    {
        testsupport::MessageBoxRecorder setUpBoxes;
        c.setUp(pages);
        ASSERT_FALSE(::testing::Test::HasFailure());
        // The set-up's own boxes (a meeting or a motion saved) are not this test's.
    }
    ASSERT_EQ(Count(c.heldDb, c.countSql, c.countParams), 1);
    const QMap<QString, QByteArray> before = DatabaseFiles();
    ASSERT_TRUE(before.contains(MeetingDb(kMeeting)));

    testsupport::MessageBoxRecorder boxes;
    testsupport::DbHolder holder(program.File(c.heldDb));
    ASSERT_TRUE(holder.Held());
    // The hold ends with the first message: an unguarded save would go on and succeed.
    ui::MessageBoxHandler recorder;
    recorder = ui::SetMessageBoxHandler([&](const ui::MessageBoxRequest& r) {
        if (release == Release::AtTheMessage)
            holder.Release();
        return recorder(r);
    });
    c.save(pages);
    ui::SetMessageBoxHandler(recorder);
    holder.Release();

    ASSERT_EQ(boxes.Count(), 1) << boxes.Texts().join(QStringLiteral(" | ")).toStdString();
    const QString text = boxes.Texts().value(0);
    EXPECT_TRUE(text.contains(program.File(c.heldDb))) << text.toStdString();
    EXPECT_TRUE(text.contains(ReadUiText("DbError", "ReasonBusy"))) << text.toStdString();
    EXPECT_EQ(Count(c.heldDb, c.countSql, c.countParams), 1);
    for (const auto& [sql, params] : c.one)
        EXPECT_EQ(Count(c.heldDb, sql, params), 1) << params.value(0).toString().toStdString();
    const QMap<QString, QByteArray> after = DatabaseFiles();
    EXPECT_EQ(after.keys(), before.keys());
    for (auto it = before.begin(); it != before.end(); ++it)
        EXPECT_TRUE(after.value(it.key()) == it.value()) << it.key().toStdString() << " changed";
}

INSTANTIATE_TEST_SUITE_P(Pages, GuardedSave,
                         ::testing::Combine(::testing::Range(0, int(std::size(kCases))),
                                            ::testing::Values(Release::AtTheMessage, Release::AfterTheSave)),
                         [](const ::testing::TestParamInfo<std::tuple<int, Release>>& info) {
                             return std::string(kCases[std::get<0>(info.param)].name) +
                                    (std::get<1>(info.param) == Release::AtTheMessage
                                         ? "_ReleasedAtTheMessage"
                                         : "_HeldThroughout");
                         });
