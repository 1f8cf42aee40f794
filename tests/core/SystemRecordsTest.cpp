#include <gtest/gtest.h>

#include "core/ConfApp.h"
#include "core/DbConnection.h"
#include "core/ManageSet.h"
#include "core/MottagSet.h"
#include "core/Password.h"
#include "core/SysBasicSet.h"
#include "support/TestSupport.h"

using testsupport::MessageBoxRecorder;
using testsupport::ProgramDir;

namespace {

const QString kSystemDb = QStringLiteral("/System/SystemData.mdb");

// Runs one statement on a connection of its own and expects exactly one row to change, so a where
// clause that matches nothing fails here. ASSERT_EQ leaves only this helper; the calling test goes
// on.
void RunSql(const QString& sql, const QVariantList& params = {}) {
    CDbConnection conn;
    conn.Open(kSystemDb);
    ASSERT_EQ(conn.Execute(sql, params), 1) << sql.toStdString();
}

TEST(SysBasicSet, DeliveredDefaults) {
    ProgramDir pd;
    CSysBasicSet set;
    set.SetDbPath(kSystemDb);
    ASSERT_TRUE(set.Load());
    EXPECT_EQ(set.m_strcellnum, "60");
    EXPECT_EQ(set.m_strcinnum, "1");
    EXPECT_EQ(set.m_strcomlow, "1");
    EXPECT_EQ(set.m_strcomHigh, "8");
    EXPECT_EQ(set.m_strScrSize, "1024*768");
    EXPECT_EQ(set.m_strScrColor, "0");
    EXPECT_EQ(set.m_strScrTextColor, "16777215");
    EXPECT_EQ(set.m_strUserPass, "");
    EXPECT_EQ(set.m_strSeatYesORNo, "No");
    EXPECT_EQ(set.m_strper, "1");
    EXPECT_EQ(set.m_strPass, "1");
    EXPECT_EQ(set.m_strmark, "0:25:50:75:100:");
    CManageSet manage;
    manage.SetDbPath(kSystemDb);
    ASSERT_TRUE(manage.Load());
    EXPECT_EQ(manage.m_strborderism, "0");
    EXPECT_EQ(manage.m_strfunction, "0");
    // The record holds the file name alone, so the photo folder goes in front of it.
    EXPECT_TRUE(QFile::exists(pd.File("/System/photo/") + manage.m_strmianbmp));
}

TEST(SysBasicSet, OneByteNumbersReadAsDecimalTextAndNullAsEmpty) {
    ProgramDir pd;
    // 250 lies above 127: read as a signed byte it would come out as -6, and read as a character
    // it would not be digits at all.
    RunSql("update sysbasicset set cellnum = 250, ico = NULL, mark = NULL");
    CSysBasicSet set;
    set.SetDbPath(kSystemDb);
    // A leftover value, so that the empty result below proves Load() wrote the field for a NULL
    // column.
    set.m_strico = "old.bmp";
    ASSERT_TRUE(set.Load());
    EXPECT_EQ(set.m_strcellnum, "250");
    EXPECT_EQ(set.m_strico, "");
    EXPECT_EQ(set.m_strmark, "");
}

TEST(SysBasicSet, NoRowEmptiesEveryFieldAndSaysSo) {
    ProgramDir pd;
    RunSql("delete from sysbasicset");
    CSysBasicSet set;
    set.SetDbPath(kSystemDb);
    set.m_strUserPass = "secret";
    set.m_strcellnum = "5";
    // Without a row Load() returns false and clears the fields too. CMottagSet::Load() differs: it
    // leaves them as they were.
    EXPECT_FALSE(set.Load());
    EXPECT_EQ(set.m_strUserPass, "");
    EXPECT_EQ(set.m_strcellnum, "");
}

TEST(SysBasicSet, ExecuteRunsTheCallersStatement) {
    ProgramDir pd;
    MessageBoxRecorder boxes;
    CSysBasicSet set;
    set.SetDbPath(kSystemDb);
    // The values bind to the question marks in order: 120 to cellnum, 4 to cinnum, and "tag" picks
    // the row. The result is the number of rows changed.
    EXPECT_EQ(set.Execute("update sysbasicset set cellnum = ?, cinnum = ? where Tag = ?", {120, 4, "tag"}),
              1);
    ASSERT_TRUE(set.Load());
    EXPECT_EQ(set.m_strcellnum, "120");
    EXPECT_EQ(set.m_strcinnum, "4");
    // A statement the database rejects gives 0 and one message box instead of an exception.
    EXPECT_EQ(set.Execute("update sysbasicset set nosuchcolumn = 1"), 0);
    EXPECT_EQ(boxes.Count(), 1);
}

TEST(Password, HashedFormIsSaltedAndChecked) {
    const QString a = password::Hash("geheim");
    const QString b = password::Hash("geheim");
    EXPECT_TRUE(a.startsWith("$y$"));
    EXPECT_NE(a, b); // a random salt each time
    EXPECT_TRUE(password::IsHashed(a));
    // The salt is part of the stored text, so Verify() can repeat the hash although two hashes of
    // one password differ.
    EXPECT_EQ(password::Verify("geheim", a), password::Check::Right);
    EXPECT_EQ(password::Verify("Geheim", a), password::Check::Wrong);
    EXPECT_EQ(password::Verify("geheim ", a), password::Check::Wrong);
    EXPECT_EQ(password::Verify("", a), password::Check::Wrong);
    EXPECT_EQ(password::Verify("密码", password::Hash("密码")), password::Check::Right);
}

TEST(Password, PlainValueIsComparedExactly) {
    EXPECT_FALSE(password::IsHashed("739048"));
    // The prefix alone does not make a hash; such a value still counts as plain text.
    EXPECT_FALSE(password::IsHashed("$y$broken"));
    // RightPlain differs from Right so that a caller can see the stored value is not hashed yet.
    EXPECT_EQ(password::Verify("739048", "739048"), password::Check::RightPlain);
    EXPECT_EQ(password::Verify("739048 ", "739048"), password::Check::Wrong);
    EXPECT_EQ(password::Verify("abc", "ABC"), password::Check::Wrong);
    EXPECT_EQ(password::Verify("", ""), password::Check::RightPlain);
}

TEST(Password, UpgradeFromPlainToHashed) {
    ProgramDir pd;
    RunSql("update sysbasicset set UserPass = ? where Tag = 'tag'", {"op'1"});
    CSysBasicSet set;
    set.SetDbPath(kSystemDb);
    ASSERT_TRUE(set.Load());
    ASSERT_EQ(password::Verify("op'1", set.m_strUserPass), password::Check::RightPlain);
    // StorePassword() takes the plain text, hashes it and writes the row itself, so no separate
    // save follows.
    ASSERT_EQ(set.StorePassword("op'1"), 1);
    CSysBasicSet again;
    again.SetDbPath(kSystemDb);
    ASSERT_TRUE(again.Load());
    EXPECT_TRUE(password::IsHashed(again.m_strUserPass));
    EXPECT_EQ(password::Verify("op'1", again.m_strUserPass), password::Check::Right);
    EXPECT_EQ(password::Verify("op'2", again.m_strUserPass), password::Check::Wrong);
}

// Fills a record in memory only; the caller must still call Insert(). SignIn and bannerPath are
// left alone, which the test later reads back as empty.
CMottagSet MeetingNamed(const QString& name, const QString& insertdate) {
    CMottagSet m;
    m.SetDbPath(kSystemDb);
    m.m_strMeeName = name;
    m.m_strMeeAddr = "Hall 'A'";
    m.m_strDateStart = "2026-12-21";
    m.m_strDateEnd = "2026-12-22";
    m.m_strDueNum = "40";
    m.m_strbSetLimit = "1";
    m.m_strlimit = "50";
    m.m_strinsertdate = insertdate;
    return m;
}

TEST(MottagSet, EveryOperationWithANameHoldingQuotes) {
    ProgramDir pd;
    MessageBoxRecorder boxes;
    const QString name = QStringLiteral("O'Brien's \"annual\" 会议; drop table Mottag --");
    CMottagSet a = MeetingNamed(name, "20261221100000");
    ASSERT_EQ(a.Insert(), 1);
    CMottagSet b = MeetingNamed("second", "20261221100001");
    ASSERT_EQ(b.Insert(), 1);

    CMottagSet list;
    list.SetDbPath(kSystemDb);
    list.LoadList();
    EXPECT_EQ(list.m_listMeeName, (QStringList{name, "second"}));
    EXPECT_EQ(list.m_listDateStart, (QStringList{"2026-12-21", "2026-12-21"}));
    EXPECT_EQ(list.Exists(name), Presence::Yes);
    EXPECT_EQ(list.Exists("O'Brien"), Presence::No);

    CMottagSet one;
    one.SetDbPath(kSystemDb);
    ASSERT_TRUE(one.Load(name));
    EXPECT_EQ(one.m_strMeeAddr, "Hall 'A'");
    EXPECT_EQ(one.m_strlimit, "50");
    EXPECT_EQ(one.m_strSignIn, "");
    EXPECT_EQ(one.m_strbannerPath, "");

    one.m_strMeeName = name + "2";
    one.m_strlimit = "0";
    ASSERT_EQ(one.Update(), 1);
    EXPECT_EQ(one.Exists(name), Presence::No);
    ASSERT_TRUE(one.Load(name + "2"));
    EXPECT_EQ(one.m_strlimit, "0");

    EXPECT_EQ(one.Execute("update Mottag set SignIn = ? where MeeName = ?", {"12", name + "2"}), 1);
    ASSERT_TRUE(one.Load(name + "2"));
    EXPECT_EQ(one.m_strSignIn, "12");

    ASSERT_EQ(one.Delete(name + "2"), 1);
    list.LoadList();
    EXPECT_EQ(list.m_listMeeName, QStringList{"second"});
    EXPECT_EQ(boxes.Count(), 0);
}

TEST(MottagSet, LoadOfAMissingMeetingKeepsTheFieldsAndNullReadsEmpty) {
    ProgramDir pd;
    RunSql("insert into Mottag (MeeName, MeeAddr, bannerPath) values ('a', 'x', 'a.rtf')");
    RunSql("insert into Mottag (MeeName, MeeAddr, bannerPath) values ('b', NULL, NULL)");
    CMottagSet m;
    m.SetDbPath(kSystemDb);
    ASSERT_TRUE(m.Load("a"));
    // A name that is not found returns false, and the fields still hold meeting a.
    EXPECT_FALSE(m.Load("nobody"));
    EXPECT_EQ(m.m_strbannerPath, "a.rtf");
    ASSERT_TRUE(m.Load("b")); // a reused record: nothing of meeting a may remain
    EXPECT_EQ(m.m_strMeeAddr, "");
    EXPECT_EQ(m.m_strbannerPath, "");
}

} // namespace
