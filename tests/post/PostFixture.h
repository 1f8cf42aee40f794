/*
 * Prepares the data that tests of the finished meeting work on. SetUp clears the export hook,
 * enters the meeting in the system database, creates the meeting's own database and fills it with
 * delegates and motions; TearDown puts the hook back. The free helpers write the rows, those for
 * the meeting's database through Run, which opens a connection for a single statement. State words
 * and vote types come from the UI texts, so the rows match the language file in use.
 */
#pragma once
// A program directory with meetings in the system database and a meeting database
// holding delegates in every sign-in state and motions of every result kind, as the
// sign-in and the vote left them.
#include <QAbstractButton>
#include <QTest>
#include <gtest/gtest.h>

#include "core/DbConnection.h"
#include "core/MeetingDb.h"
#include "core/MottagSet.h"
#include "core/UiText.h"
#include "post/QueryExport.h"
#include "support/TestSupport.h"

namespace posttest {

inline QString T(const char* section, const char* key) {
    return ReadUiText(section, key);
}
// Builds the key from the number, so 3 reads "VoteType3". The temporary string lives until the
// call has returned, which keeps the c_str pointer valid.
inline QString VoteType(int i) {
    return ReadUiText("Public", ("VoteType" + std::to_string(i)).c_str());
}

// A meeting row of the system database.
inline void AddMeeting(const QString& name, const QString& address, const QString& start, const QString& end,
                       const QString& dueNum, const QString& signIn) {
    CMottagSet set;
    set.SetDbPath(QStringLiteral("/System/SystemData.mdb"));
    set.m_strMeeName = name;
    set.m_strMeeAddr = address;
    set.m_strDateStart = start;
    set.m_strDateEnd = end;
    set.m_strDueNum = dueNum;
    set.m_strbSetLimit = QStringLiteral("2");
    set.m_strlimit = QStringLiteral("0");
    // Derives the value from the name, so meetings with different names normally get different
    // ones. The remainder is not padded: 123 gives "2026123".
    set.m_strinsertdate = QStringLiteral("2026") + QString::number(qHash(name) % 100000000);
    // A failed ASSERT leaves only this helper; the caller carries on with the test marked as
    // failed.
    ASSERT_EQ(set.Insert(), 1);
    // SignIn is set by a second statement that finds the row by its name, so tests should give
    // each meeting its own name.
    ASSERT_EQ(set.Execute(QStringLiteral("update Mottag set SignIn = ? where MeeName = ?"), {signIn, name}),
              1);
}

inline QString DbPath(const QString& meeting) {
    return QStringLiteral("/Data/") + meeting + QStringLiteral(".mdb");
}

// One statement on the meeting's database (NULL values as null QVariants).
inline void Run(const QString& meeting, const QString& sql, const QVariantList& params) {
    // The database must exist already. Values go in as parameters, in the order of the question
    // marks in sql.
    CDbConnection conn;
    conn.Open(DbPath(meeting));
    ASSERT_EQ(conn.Execute(sql, params), 1) << sql.toStdString();
    conn.Close();
}

// cells holds ten texts in the order of the columns below, and sign fills the eleventh
// placeholder. The text "<null>" stands for a database NULL, which differs from an empty text.
inline void AddDelegate(const QString& meeting, const QStringList& cells, const QVariant& sign) {
    QVariantList params;
    for (const QString& c : cells)
        params << (c == QStringLiteral("<null>") ? QVariant() : QVariant(c));
    params << sign;
    Run(meeting,
        QStringLiteral(
            "insert into Employees (CellNo, EmpName, EmpSex, Nationality, Unit, Title, Office_phone, "
            "delegacy, presidium, SeatNo, sign) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
        params);
}

// The name is stored a second time as insertdate. Null variants for state, result, time or
// candidate are stored as NULL.
inline void AddMotion(const QString& meeting, const QString& name, const QString& type, const QVariant& state,
                      const QVariant& result, const QVariant& time, const QVariant& candidate = QVariant()) {
    Run(meeting,
        QStringLiteral("insert into Overture (OveName, OveType, VoteState, result, PollTimel, candidate, "
                       "insertdate) values (?, ?, ?, ?, ?, ?, ?)"),
        {name, type, state, result, time, candidate, name});
}

class PostFixture : public ::testing::Test {
protected:
    void SetUp() override {
        // The call returns the hook that was set before; it is kept so that TearDown can restore
        // it and a test's own hook does not reach the next test.
        m_previousExport = SetQueryListExport({});
        AddMeeting(m_meeting, QStringLiteral("北京会议中心"), QStringLiteral("2026-03-05"),
                   QStringLiteral("2026-03-08"), QStringLiteral("6"), QStringLiteral("4"));
        // Has to come before FillMeeting, whose statements open this database.
        ASSERT_EQ(CreateMeetingDatabase(m_meeting), MeetingDbResult::Created);
        FillMeeting(m_meeting);
    }
    void TearDown() override { SetQueryListExport(m_previousExport); }

    QString Present() const { return T("FrmManChe", "MsgScrView9"); }
    QString Absent() const { return T("FrmManChe", "MsgScrView10"); }
    QString Voted() const { return T("FrmMeeVote", "DateYes"); }
    QString NotVoted() const { return T("FrmMeeMat", "DataNo"); }

    // Delegates: present, absent, never signed (NULL), signed under another language
    // file, present with NULL cells, absent.
    void FillMeeting(const QString& m) {
        AddDelegate(m, {"1", "张三", "男", "汉", "一厂", "厂长", "010-1", "北京", "是", "A1"}, Present());
        AddDelegate(m, {"2", "李四", "女", "回", "二厂", "科长", "010-2", "天津", "否", "A2"}, Absent());
        AddDelegate(m, {"3", "王五", "男", "汉", "三厂", "工人", "010-3", "上海", "否", "A3"}, QVariant());
        AddDelegate(m, {"4", "赵六", "女", "满", "四厂", "会计", "010-4", "重庆", "否", "A4"},
                    QStringLiteral("Present"));
        // Only the number, the seat and the state are set, so code that shows or exports delegates
        // meets NULL in the other columns.
        AddDelegate(
            m, {"5", "<null>", "<null>", "<null>", "<null>", "<null>", "<null>", "<null>", "<null>", "A5"},
            Present());
        AddDelegate(m, {"6", "孙八", "男", "汉", "六厂", "司机", "010-6", "广州", "否", "A6"}, Absent());

        // The percentages refer to the second number, 6, and not to the third, 4: the counts 3, 1
        // and 0 give 50.00%, 16.67% and 0.00%.
        AddMotion(m, QStringLiteral("预算报告"), VoteType(1), Voted(),
                  QStringLiteral("2:6:4:3:1:0:0:50.00%:16.67%:0.00%:预算报告通过:"),
                  QStringLiteral("2026/03/05/-10:00:00"));
        AddMotion(m, QStringLiteral("人事议案"), VoteType(1), Voted(),
                  QStringLiteral("1:6:4:2:1:1:0:33.33%:16.67%:16.67%:人事议案未通过:"),
                  QStringLiteral("2026/03/05/-11:00:00"));
        // A motion without a vote has neither result nor time, and both are NULL rather than
        // empty.
        AddMotion(m, QStringLiteral("未表决议案"), VoteType(1), NotVoted(), QVariant(), QVariant());
        // Three candidates, each name closed by a colon, and three numbers in the result in the
        // same form.
        AddMotion(m, QStringLiteral("主席选举"), VoteType(2), Voted(), QStringLiteral("2:1:1:"),
                  QStringLiteral("2026/03/06/-09:00:00"), QStringLiteral("甲:乙:丙:"));
        // An election whose candidate column stays NULL, by the default of the last parameter.
        AddMotion(m, QStringLiteral("空名单选举"), VoteType(3), NotVoted(), QVariant(), QVariant());
        // Only the ASCII colon separates names. The list splits into five entries for the five
        // numbers: the second contains a full-width colon and the fourth is empty.
        AddMotion(m, QStringLiteral("理事选举"), VoteType(5), Voted(), QStringLiteral("4:3:2:1:0:"),
                  QStringLiteral("2026/03/06/-10:00:00"), QStringLiteral("机器:B：C:D::E:"));
        // The result is a single number with a closing colon, unlike the lists of the other types.
        AddMotion(m, QStringLiteral("服务评分"), VoteType(6), Voted(), QStringLiteral("62.50:"),
                  QStringLiteral("2026/03/07/-09:00:00"));
        AddMotion(m, QStringLiteral("未评分"), VoteType(6), NotVoted(), QVariant(), QVariant());
        AddMotion(m, QStringLiteral("食堂测评"), VoteType(7), Voted(),
                  QStringLiteral("2:6:4:2:1:0:1:33.33%:16.67%:0.00%:食堂测评通过:"),
                  QStringLiteral("2026/03/07/-10:00:00"));
        // The type is a fixed text that does not come from the language file, to cover code that
        // chooses by type.
        AddMotion(m, QStringLiteral("类型不明"), QStringLiteral("unknown"), Voted(), QStringLiteral("1:2:3:"),
                  QStringLiteral("2026/03/07/-11:00:00"), QStringLiteral("x:y:z:"));
    }

    // Sends a press and a release to the button, so its handlers have run when this returns,
    // including those that open recorded boxes or dialogs.
    void Click(QAbstractButton& b) { QTest::mouseClick(&b, Qt::LeftButton); }

    // Declared first, so it is built before the recorders and destroyed after them. As a member it
    // also exists before SetUp writes the databases and until TearDown is done.
    testsupport::ProgramDir m_dir;
    testsupport::MessageBoxRecorder m_boxes;
    testsupport::FileDialogRecorder m_files;
    QString m_meeting = QStringLiteral("第一次会议");
    QueryListExport m_previousExport;
};

} // namespace posttest
