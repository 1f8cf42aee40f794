// The counting of a vote on its own: key bits counted by vote type, the result of each
// type with its percentages, verdict and average, the rounding, and the store.
#include <gtest/gtest.h>

#include "core/DbConnection.h"
#include "core/MeetingDb.h"
#include "link/LinkProtocol.h"
#include "meeting/VoteCount.h"
#include "support/TestSupport.h"

namespace {

// The order is base expected, base signed in, "more than", passed, not passed. ComputeResult
// compares the motion's base and rule with these texts, and a base that matches neither gives no
// percentages.
const VoteTexts kTexts = {QStringLiteral("应到人数"), QStringLiteral("实到人数"), QStringLiteral("超过"),
                          QStringLiteral("获得通过"), QStringLiteral("未获通过")};

// The defaults judge "more than 50 percent" and head the verdict with 本议案, so a test names only
// the base and the unit flag unless its case needs more.
VoteMotion Motion(const QString& base, const QString& unit, const QString& rule = QStringLiteral("超过"),
                  const QString& threshold = QStringLiteral("50"),
                  const QString& head = QStringLiteral("本议案")) {
    VoteMotion m;
    m.m_strVoteBase = base;
    m.m_strUnit = unit;
    m.m_strVoteAbet = rule;
    m.m_strVoteAbetValue = threshold;
    m.m_strytText = head;
    return m;
}

// A yes/no count with the given key counts, as CountKeys leaves them.
CVoteCount Counted(int type, int e, int s, std::array<int, 5> k) {
    // m_nNotPressed is left unset, because for a yes/no vote ComputeResult derives it from the
    // signed-in number and the presses.
    CVoteCount c;
    c.m_nVoteType = type;
    c.m_nExpected = e;
    c.m_nSignedIn = s;
    c.m_nKeyCount = k;
    return c;
}

// The keys go to the units from the first one on; the others stay as units{} makes them. The list
// must not be longer than MAX_UNITS, as the index is not checked.
std::array<UnitState, MAX_UNITS> Units(std::initializer_list<int> keys) {
    std::array<UnitState, MAX_UNITS> units{};
    size_t i = 0;
    for (int k : keys)
        units[i++].keys = k;
    return units;
}

} // namespace

// The result has eleven fields, each closed by a colon: unit flag, expected, signed in, for,
// against, abstained, not pressed, three percentages and the verdict. With 50 expected as the
// base, 30, 10 and 5 give 60, 20 and 10 percent, and 60 is more than 50.
TEST(VoteCount, WorkedExampleBaseExpected) {
    CVoteCount c = Counted(VOTE_TYPE_MOTION, 50, 48, {30, 10, 5, 0, 0});
    c.ComputeResult(Motion(kTexts.baseOne, "2"), kTexts);
    EXPECT_EQ(c.m_nNotPressed, 3);
    EXPECT_TRUE(c.m_bPassed);
    EXPECT_EQ(c.m_strVerdict, QStringLiteral("本议案获得通过"));
    EXPECT_EQ(c.m_strResult, QStringLiteral("2:50:48:30:10:5:3:60.00%:20.00%:10.00%:本议案获得通过:"));
}

// Unit flag "1" adds those who did not press to the abstentions before the percentages are taken:
// 5 + 3 = 8, and 8 of 48 is 16.67%. The three percentages then make up 100.
TEST(VoteCount, NotVotedCountAsAbstentionsWithBaseSignedIn) {
    CVoteCount c = Counted(VOTE_TYPE_MOTION, 50, 48, {30, 10, 5, 0, 0});
    c.ComputeResult(Motion(kTexts.baseTwo, "1"), kTexts);
    EXPECT_EQ(c.m_nNotPressed, 3);
    // The sum is written back into the count itself while m_nNotPressed keeps its 3, so the same
    // three appear in two fields of the result.
    EXPECT_EQ(c.m_nKeyCount[2], 8);
    EXPECT_EQ(c.m_strResult, QStringLiteral("1:50:48:30:10:8:3:62.50%:20.83%:16.67%:本议案获得通过:"));
}

// 超过 needs strictly more, so 25 of 50 fails it but satisfies 不少于. A base of 0 gives 0.00% without
// a division, and that 0 is still judged: it passes "at least 0" and fails "more than 0".
TEST(VoteCount, BasesUnitFlagsAndThePassRule) {
    struct Case {
        const char* name;
        int e, s;
        // A row may list three counts, as the two left out become zero. With 8 + 3 + 1 = 12
        // presses and 10 signed in, the number not pressed stops at 0 and does not become -2.
        std::array<int, 5> k;
        // The threshold is held against the exact share: 2 of 3 is 66.67 and fails "at least 67",
        // though it would reach 67 as a whole number. An empty unit leaves the first field empty,
        // so that result starts with a colon.
        QString base, unit, rule, threshold;
        const char16_t* result;
        bool passed;
    } cases[] = {
        {"more than 50 with exactly 50",
         50,
         50,
         {25, 20, 5},
         kTexts.baseOne,
         "2",
         "超过",
         "50",
         u"2:50:50:25:20:5:0:50.00%:40.00%:10.00%:本议案未获通过:",
         false},
        {"at least 50 with exactly 50",
         50,
         50,
         {25, 20, 5},
         kTexts.baseOne,
         "2",
         "不少于",
         "50",
         u"2:50:50:25:20:5:0:50.00%:40.00%:10.00%:本议案获得通过:",
         true},
        {"the threshold is not compared rounded",
         3,
         3,
         {2, 1, 0},
         kTexts.baseOne,
         "2",
         "不少于",
         "67",
         u"2:3:3:2:1:0:0:66.67%:33.33%:0.00%:本议案未获通过:",
         false},
        {"base of 0, at least 0",
         0,
         0,
         {0, 0, 0},
         kTexts.baseOne,
         "2",
         "不少于",
         "0",
         u"2:0:0:0:0:0:0:0.00%:0.00%:0.00%:本议案获得通过:",
         true},
        {"base of 0, more than 0",
         0,
         0,
         {0, 0, 0},
         kTexts.baseOne,
         "2",
         "超过",
         "0",
         u"2:0:0:0:0:0:0:0.00%:0.00%:0.00%:本议案未获通过:",
         false},
        {"base of 0 still adds the not voted",
         10,
         0,
         {0, 0, 0},
         kTexts.baseTwo,
         "1",
         "超过",
         "50",
         u"1:10:0:0:0:0:0:0.00%:0.00%:0.00%:本议案未获通过:",
         false},
        {"base of 0 with presses",
         0,
         5,
         {3, 1, 0},
         kTexts.baseOne,
         "1",
         "超过",
         "50",
         u"1:0:5:3:1:1:1:0.00%:0.00%:0.00%:本议案未获通过:",
         false},
        {"no base text: no percentages, k3 as counted",
         50,
         48,
         {30, 10, 5},
         "其他",
         "1",
         "超过",
         "50",
         u"1:50:48:30:10:5:3:0.00%:0.00%:0.00%:本议案未获通过:",
         false},
        {"unknown unit flag: no abstain percentage",
         50,
         48,
         {30, 10, 5},
         kTexts.baseOne,
         "0",
         "超过",
         "50",
         u"0:50:48:30:10:5:3:60.00%:20.00%:0.00%:本议案获得通过:",
         true},
        {"empty unit flag counts like 2",
         50,
         48,
         {30, 10, 5},
         kTexts.baseOne,
         "",
         "超过",
         "50",
         u":50:48:30:10:5:3:60.00%:20.00%:10.00%:本议案获得通过:",
         true},
        {"more pressed than signed in: N is 0",
         10,
         10,
         {8, 3, 1},
         kTexts.baseTwo,
         "1",
         "超过",
         "50",
         u"1:10:10:8:3:1:0:80.00%:30.00%:10.00%:本议案获得通过:",
         true},
        {"1 of 32 rounds half up",
         32,
         32,
         {1, 31, 0},
         kTexts.baseOne,
         "2",
         "超过",
         "3",
         u"2:32:32:1:31:0:0:3.13%:96.88%:0.00%:本议案获得通过:",
         true},
    };
    for (const Case& t : cases) {
        CVoteCount c = Counted(VOTE_TYPE_MOTION, t.e, t.s, t.k);
        c.ComputeResult(Motion(t.base, t.unit, t.rule, t.threshold), kTexts);
        EXPECT_EQ(c.m_strResult, QString::fromUtf16(t.result)) << t.name;
        EXPECT_EQ(c.m_bPassed, t.passed) << t.name;
    }
}

TEST(VoteCount, SatisfactionPollIsJudgedLikeAMotion) {
    CVoteCount c = Counted(VOTE_TYPE_SATISFACTION, 50, 48, {30, 10, 5, 0, 0});
    c.ComputeResult(Motion(kTexts.baseOne, "2", "", "0", "测评"), kTexts);
    EXPECT_EQ(c.m_strResult, QStringLiteral("2:50:48:30:10:5:3:60.00%:20.00%:10.00%:测评获得通过:"));
}

TEST(VoteCount, AColonInTheVerdictStaysOneField) {
    CVoteCount c = Counted(VOTE_TYPE_MOTION, 4, 4, {4, 0, 0, 0, 0});
    // A plain colon closes a field, so the one in the head is replaced by the full-width form in
    // the verdict. The count of 11 below proves that no twelfth field has appeared.
    c.ComputeResult(Motion(kTexts.baseOne, "2", "超过", "50", "议案:一"), kTexts);
    EXPECT_EQ(c.m_strVerdict, QStringLiteral("议案：一获得通过"));
    EXPECT_TRUE(c.m_strResult.endsWith(QStringLiteral("100.00%:0.00%:0.00%:议案：一获得通过:")));
    EXPECT_EQ(c.m_strResult.count(u':'), 11);
}

// Halves round away from zero: 1/200 is 0.005 and gives 0.01, 1/201 lies just below and gives
// 0.00. -1/8 is -0.125 and gives -0.13, whichever of the two numbers carries the sign. A divisor
// of 0 gives 0.00.
TEST(VoteCount, HundredthsRoundHalfUpWithoutLocale) {
    struct Case {
        int64_t n, d;
        const char* text;
    } cases[] = {
        {100, 32, "3.13"},      {1, 3, "0.33"},
        {2, 3, "0.67"},         {5, 1, "5.00"},
        {1, 200, "0.01"},       {1, 201, "0.00"},
        {0, 7, "0.00"},         {7, 0, "0.00"},
        {-1, 8, "-0.13"},       {1, -8, "-0.13"},
        {25000, 250, "100.00"}, {225, 4, "56.25"},
        {2499, 100000, "0.02"}, {1234567, 100, "12345.67"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CVoteCount::Hundredths(c.n, c.d), QString::fromLatin1(c.text)) << c.n << "/" << c.d;
}

TEST(VoteCount, OneChoiceAndSeveralChoices) {
    // 0 none, 1, 2, 4, keys 1 and 2 together, 8, 16, all five.
    const auto units = Units({0, 1, 2, 4, 3, 8, 16, 31, 0, 1});
    CVoteCount one;
    one.m_nVoteType = VOTE_TYPE_ELECT5;
    one.CountKeys(units, 10);
    EXPECT_EQ(one.m_nNotPressed, 2);
    // The units with 3 and 31 hold several keys and count for none of them: 2 not pressed, 6
    // counted and 2 unclear make up the 10 units.
    EXPECT_EQ(one.m_nKeyCount, (std::array<int, 5>{2, 1, 1, 1, 1}));
    one.ComputeResult({}, kTexts);
    EXPECT_EQ(one.m_strResult, "2:1:1:1:1:");

    CVoteCount several;
    several.m_nVoteType = VOTE_TYPE_ELECT5_MULTI;
    several.CountKeys(units, 10);
    EXPECT_EQ(several.m_nNotPressed, 2);
    // Now each set bit counts for its own key. Key 1 is in 1, 3, 31 and 1, which makes 4, and 8
    // units give 13 presses.
    EXPECT_EQ(several.m_nKeyCount, (std::array<int, 5>{4, 3, 2, 2, 2}));
    several.ComputeResult({}, kTexts);
    EXPECT_EQ(several.m_strResult, "4:3:2:2:2:");

    CVoteCount three;
    three.m_nVoteType = VOTE_TYPE_ELECT3_MULTI;
    three.CountKeys(Units({3, 5, 0, 2}), 4);
    three.ComputeResult({}, kTexts);
    EXPECT_EQ(three.m_strResult, "2:2:1:");
    three.m_nVoteType = VOTE_TYPE_ELECT3;
    // The object is used again after another count, so CountKeys has to start from zero. Only the
    // unit with 2 holds a single key; the 3 and the 5 are dropped.
    three.CountKeys(Units({3, 5, 0, 2}), 4);
    three.ComputeResult({}, kTexts);
    EXPECT_EQ(three.m_strResult, "0:1:0:");
    EXPECT_EQ(three.m_nNotPressed, 1);
}

// A unit marked offline still counts, as the 20 below includes unit 0. A unit count above
// MAX_UNITS is cut to it, and a negative one counts no units and leaves zeros, not the numbers of
// the count before.
TEST(VoteCount, CountStopsAtTheUnitCountAndEveryUnitCounts) {
    std::array<UnitState, MAX_UNITS> units{};
    for (UnitState& u : units)
        u.keys = 1;
    units[0].online = 0;
    CVoteCount c;
    c.m_nVoteType = VOTE_TYPE_MOTION;
    c.CountKeys(units, 20);
    EXPECT_EQ(c.m_nKeyCount[0], 20);
    c.CountKeys(units, 400);
    EXPECT_EQ(c.m_nKeyCount[0], MAX_UNITS);
    c.CountKeys(units, -3);
    EXPECT_EQ(c.m_nKeyCount[0], 0);
    EXPECT_EQ(c.m_nNotPressed, 0);
}

// The average is the sum of presses times score, divided by the presses: 1 x 0 + 1 x 25 + 2 x 100
// = 225, over 4 gives 56.25. A score without a leading number is 0 yet its presses still divide: 5
// + 7 + 0 over 3 is 4.00.
TEST(VoteCount, ScoringAverage) {
    struct Case {
        std::array<QString, 5> scores;
        std::array<int, 5> k;
        const char* result;
    } cases[] = {
        {{"0", "25", "50", "75", "100"}, {1, 1, 0, 0, 2}, "56.25:"},
        {{"0", "25", "50", "75", "100"}, {3, 0, 0, 0, 0}, "0.00:"}, // only score 0 pressed
        {{"0", "25", "50", "75", "100"}, {0, 0, 0, 0, 0}, "0.00:"}, // nobody
        {{"1", "0", "", "", ""}, {1, 2, 0, 0, 0}, "0.33:"},
        {{"10", "20", "30", "40", "50"}, {0, 0, 0, 0, 250}, "50.00:"},
        {{"5x", " 7", "abc", "", ""}, {1, 1, 1, 0, 0}, "4.00:"}, // scores read as _wtoi
        {{"-10", "0", "", "", ""}, {1, 2, 0, 0, 0}, "-3.33:"},
    };
    for (const Case& t : cases) {
        CVoteCount c = Counted(VOTE_TYPE_SCORING, 0, 0, t.k);
        c.m_strScore = t.scores;
        c.ComputeResult({}, kTexts);
        EXPECT_EQ(c.m_strResult, QString::fromLatin1(t.result));
    }
}

// With a type outside the known range the counts stay zero even though two units pressed, and the
// earlier result text is left as it was, not emptied.
TEST(VoteCount, UnknownTypeCountsAndComputesNothing) {
    CVoteCount c;
    c.m_nVoteType = 7;
    c.m_strResult = QStringLiteral("earlier:");
    c.CountKeys(Units({1, 2, 0}), 3);
    EXPECT_EQ(c.m_nNotPressed, 0);
    EXPECT_EQ(c.m_nKeyCount, (std::array<int, 5>{}));
    c.ComputeResult(Motion(kTexts.baseOne, "1"), kTexts);
    EXPECT_EQ(c.m_strResult, "earlier:");
    EXPECT_EQ(CVoteCount::StartWord(7), 0);
    EXPECT_EQ(CVoteCount::StartWord(-1), 0);
}

TEST(VoteCount, StartWordsTypesAndKeyStates) {
    // The index is the vote type, so the order of this table must follow the VOTE_TYPE values.
    const int words[] = {LINK_CMD_VOTE_3KEY, LINK_CMD_VOTE_3KEY,       LINK_CMD_VOTE_3KEY_MULTI,
                         LINK_CMD_VOTE_5KEY, LINK_CMD_VOTE_5KEY_MULTI, LINK_CMD_VOTE_5KEY,
                         LINK_CMD_VOTE_3KEY};
    for (int i = 0; i < VOTE_TYPE_COUNT; ++i)
        EXPECT_EQ(CVoteCount::StartWord(i), words[i]) << i;

    const std::array<QString, VOTE_TYPE_COUNT> types = {"a", "b", "c", "d", "e", "f", "g"};
    EXPECT_EQ(CVoteCount::FindVoteType("a", types), 0);
    EXPECT_EQ(CVoteCount::FindVoteType("g", types), 6);
    EXPECT_EQ(CVoteCount::FindVoteType("", types), -1);
    EXPECT_EQ(CVoteCount::FindVoteType("A", types), -1);

    EXPECT_EQ(CVoteCount::KeyStateOf(0, 0), KeyState::NotPressed);
    EXPECT_EQ(CVoteCount::KeyStateOf(5, 16), KeyState::Pressed);
    // Keys 1 and 2 together are unclear for a one-choice type, but a valid press for the
    // several-choice type 2 on the next line. For the unknown type 7 even a single key is unclear.
    EXPECT_EQ(CVoteCount::KeyStateOf(1, 3), KeyState::Unclear);
    EXPECT_EQ(CVoteCount::KeyStateOf(2, 3), KeyState::Pressed);
    EXPECT_EQ(CVoteCount::KeyStateOf(4, 0), KeyState::NotPressed);
    EXPECT_EQ(CVoteCount::KeyStateOf(7, 1), KeyState::Unclear);
}

TEST(VoteCount, CountdownText) {
    EXPECT_EQ(CVoteCount::CountdownText(90), QStringLiteral("倒计时:01:30"));
    EXPECT_EQ(CVoteCount::CountdownText(600), QStringLiteral("倒计时:010:00"));
    EXPECT_EQ(CVoteCount::CountdownText(5), QStringLiteral("倒计时:00:05"));
    EXPECT_EQ(CVoteCount::CountdownText(70), QStringLiteral("倒计时:01:10"));
    EXPECT_EQ(CVoteCount::CountdownText(0), QStringLiteral("倒计时:00:00"));
}

// Rows are found by insertdate, and the return value tells three outcomes apart: 1 for a row
// written, 0 for a key that matches no row, -1 for a failure.
TEST(VoteCount, StoreWritesTheRowOfTheKeyAndCountsTheRowsChanged) {
    testsupport::ProgramDir pd;
    testsupport::MessageBoxRecorder boxes;
    ASSERT_EQ(CreateMeetingDatabase(QStringLiteral("会议")), MeetingDbResult::Created);
    const QString db = QStringLiteral("/Data/会议.mdb");
    {
        CDbConnection conn;
        conn.Open(db);
        ASSERT_EQ(conn.Execute(QStringLiteral("insert into Overture (OveName, insertdate) values (?, ?)"),
                               {QStringLiteral("it's \"one\""), QStringLiteral("20260101120000")}),
                  1);
        ASSERT_EQ(conn.Execute(QStringLiteral("insert into Overture (OveName, insertdate) values (?, ?)"),
                               {QStringLiteral("two"), QStringLiteral("20260101120001")}),
                  1);
    }
    CVoteCount c;
    // The apostrophe must arrive in the column as plain text, just as the quotes in the first
    // motion's name do above.
    c.m_strResult = QStringLiteral("2:50:48:30:10:5:3:60.00%:20.00%:10.00%:x'y获得通过:");
    EXPECT_EQ(c.StoreResult(db, QStringLiteral("20260101120000"), QStringLiteral("已表决"),
                            QStringLiteral("2026/01/01/-12:00:05")),
              1);
    EXPECT_EQ(c.StoreResult(db, QStringLiteral("19990101000000"), QStringLiteral("已表决"), QString()), 0);
    CDbConnection conn;
    conn.Open(db);
    // The recordset is a reference obtained from conn, so it is read to the end before conn is
    // closed.
    db::Recordset& rs =
        conn.Query(QStringLiteral("select OveName, result, VoteState, PollTimel from Overture order by id"));
    ASSERT_FALSE(rs.IsEOF());
    EXPECT_EQ(rs.Text("result"), c.m_strResult);
    EXPECT_EQ(rs.Text("VoteState"), QStringLiteral("已表决"));
    EXPECT_EQ(rs.Text("PollTimel"), QStringLiteral("2026/01/01/-12:00:05"));
    rs.MoveNext();
    // The second row was not named by either key, so its result must still be empty.
    EXPECT_EQ(rs.Text("result"), QString());
    conn.Close();
    EXPECT_EQ(boxes.Count(), 0);

    // A missing database: the connection reports it, the store says it failed.
    EXPECT_EQ(c.StoreResult(QStringLiteral("/Data/none.mdb"), QStringLiteral("1"), QString(), QString()), -1);
    EXPECT_EQ(boxes.Count(), 1);
}
