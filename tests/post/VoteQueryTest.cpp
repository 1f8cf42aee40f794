// The vote-result query page: the cells of each result kind from the stored result and
// candidate strings, never-voted rows, all or voted only, the kind combo, the print
// button's state and hand-over, and the exports read back by openpyxl.
#include <QAccessible>
#include <QComboBox>
#include <QFile>

#include "ExportReader.h"
#include "PostFixture.h"
#include "core/ExcelList.h"
#include "post/VoteQueryDlg.h"

using namespace posttest;

namespace {

using K = CVoteQueryDlg;
using Rows = QList<QStringList>;

// Tests the vote-result page on a bare parent window, from choosing a kind in the combo to the
// cells, the print job and the exported file. The page keeps one list for each of the four result
// kinds; the combo decides which is on screen, and the show, export and print buttons act on the
// chosen one. A test therefore chooses a kind before it clicks, since without one the buttons do
// nothing. The print procedure is plugged in or cleared before the page is created, and the last
// test checks the splitting of stored strings without any page.
class VoteQuery : public PostFixture {
protected:
    void SetUp() override {
        PostFixture::SetUp();
        m_frame.setFixedSize(1024, 741);
        m_page = std::make_unique<CVoteQueryDlg>();
        // Decided before Create, so the page has its final print procedure from the start. The
        // other branch clears it explicitly and does not rely on the default.
        if (m_plugPrint)
            m_page->m_fnPrintVoteResult = [this](const VoteQueryPrintJob& job) { m_jobs.push_back(job); };
        else
            m_page->m_fnPrintVoteResult = {};
        m_page->Create(&m_frame);
        m_page->setGeometry(200, 40, 816, 655);
        m_page->show();
        m_frame.show();
        m_page->m_strMeetingName = m_meeting;
        // Needs the meeting name set above. It also resets the kind to none, so each test starts
        // without a selection.
        m_page->ShowForMeeting();
    }
    void TearDown() override {
        // The page has to go before m_frame, its parent, and before the base fixture cleans up.
        m_page.reset();
        PostFixture::TearDown();
    }

    // Kinds count from 1 and names from 0, so KindVote (1) reads entry 0. KindNone (0) would give
    // index -1 and must not be passed.
    QString KindName(int kind) const { return m_page->m_strResultName[kind - 1]; }
    // The operator picks the entry of that text in the combo.
    void Choose(const QString& text) {
        QComboBox* combo = m_page->m_pComboKind;
        // The combo is sorted by text, so the position of an entry says nothing about its kind; it
        // has to be looked up.
        const int i = combo->findText(text);
        ASSERT_GE(i, 0) << text.toStdString();
        combo->setCurrentIndex(i);
        // setCurrentIndex does not emit textActivated, which Qt reserves for a choice by the user,
        // so it is sent by hand.
        emit combo->textActivated(text);
    }
    // Takes the column count from the list itself, because the four kinds have different widths.
    // Hidden lists can be read too.
    Rows ListRows(int kind) {
        const CListCtrlCl* list = m_page->ListOf(kind);
        Rows rows;
        for (int r = 0; r < list->GetItemCount(); ++r) {
            QStringList cells;
            for (int c = 0; c < list->GetColumnCount(); ++c)
                cells << list->GetItemText(r, c);
            rows << cells;
        }
        return rows;
    }

    // Read once in SetUp, so a derived fixture has to set it before calling that.
    bool m_plugPrint = false;
    // Collects the print jobs in place of a printer; it stays empty while m_plugPrint is false.
    std::vector<VoteQueryPrintJob> m_jobs;
    QWidget m_frame;
    std::unique_ptr<CVoteQueryDlg> m_page;
};

const QString kT1 = QStringLiteral("2026/03/05/-10:00:00");
const QString kT2 = QStringLiteral("2026/03/05/-11:00:00");

TEST_F(VoteQuery, ShowAllListsEveryMotionOfEachKindWithItsCells) {
    // Expected cells start with the row number and the motion name and end with the time. An
    // election has five pairs of name and votes in between, so 主席选举 with three candidates leaves
    // four cells empty.
    const struct {
        int kind;
        Rows rows;
    } cases[] = {
        {K::KindVote,
         {{"1", "预算报告", "6", "4", "3", "1", "0", "0", "预算报告通过", kT1},
          // Unit flag "1": the not-voted were counted as abstentions, the cell is empty.
          {"2", "人事议案", "6", "4", "2", "1", "1", "", "人事议案未通过", kT2},
          // Never voted, after a voted row: nothing of the row above.
          {"3", "未表决议案", "", "", "", "", "", "", "", ""}}},
        {K::KindElection,
         {{"1", "主席选举", "甲", "2", "乙", "1", "丙", "1", "", "", "", "", "2026/03/06/-09:00:00"},
          // Without candidates: empty, never the names of the election before it.
          {"2", "空名单选举", "", "", "", "", "", "", "", "", "", "", ""},
          // Only U+003A splits: the full-width colon and 机 (U+673A) stay in the names.
          {"3", "理事选举", "机器", "4", "B：C", "3", "D", "2", "", "1", "E", "0", "2026/03/06/-10:00:00"}}},
        {K::KindScore, {{"1", "服务评分", "62.50", "", "2026/03/07/-09:00:00"}, {"2", "未评分", "", "", ""}}},
        {K::KindPoll, {{"1", "食堂测评", "6", "4", "2", "1", "0", "1", "2026/03/07/-10:00:00"}}},
    };
    for (const auto& c : cases) {
        Choose(KindName(c.kind));
        // Stops here if the choice did not take, because the show button would then do nothing or
        // fill another list.
        ASSERT_EQ(m_page->ResultKind(), c.kind);
        Click(m_page->m_btnShowAll);
        EXPECT_EQ(ListRows(c.kind), c.rows) << "kind " << c.kind;
    }
    EXPECT_EQ(m_boxes.Count(), 0);
}

TEST_F(VoteQuery, ShowVotedListsOnlyMotionsMarkedVoted) {
    const struct {
        int kind;
        QStringList names;
    } cases[] = {
        {K::KindVote, {"预算报告", "人事议案"}},
        {K::KindElection, {"主席选举", "理事选举"}},
        {K::KindScore, {"服务评分"}},
        {K::KindPoll, {"食堂测评"}},
    };
    for (const auto& c : cases) {
        Choose(KindName(c.kind));
        Click(m_page->m_btnShowVoted);
        QStringList names, numbers;
        for (const QStringList& r : ListRows(c.kind))
            names << r[1], numbers << r[0];
        EXPECT_EQ(names, c.names) << "kind " << c.kind;
        // The numbers belong to the list, not to the motion: 理事选举 is row 3 among all elections but
        // row 2 among the voted ones, as the unvoted one before it is left out.
        QStringList expected;
        for (int i = 1; i <= c.names.size(); ++i)
            expected << QString::number(i);
        EXPECT_EQ(numbers, expected) << "rows numbered from 1 in the list";
    }
}

TEST_F(VoteQuery, ColumnsOfEachKind) {
    // The widths follow from the cells: an election has number, name, five pairs and time, 2 + 10
    // + 1 = 13, while a score has only 5 columns.
    const struct {
        int kind;
        int columns;
        QString third;
    } cases[] = {
        {K::KindVote, 10, T("FrmMeeVote", "strYD")},
        {K::KindElection, 13, T("FrmVoteput", "MsgEle1")},
        {K::KindScore, 5, T("FrmVoteput", "MsgGrade1")},
        {K::KindPoll, 9, T("FrmMeeVote", "strYD")},
    };
    for (const auto& c : cases) {
        const CListCtrlCl* list = m_page->ListOf(c.kind);
        EXPECT_EQ(list->GetColumnCount(), c.columns);
        EXPECT_EQ(list->GetHeaderCtrl()->m_headings, m_page->HeadingsOf(c.kind));
        EXPECT_EQ(m_page->HeadingsOf(c.kind).value(0), T("FrmVoteput", "MsgVote1"));
        EXPECT_EQ(m_page->HeadingsOf(c.kind).value(1), T("FrmVoteput", "MsgVote2"));
        EXPECT_EQ(m_page->HeadingsOf(c.kind).value(2), c.third);
        // An empty heading would mean a text that was not found.
        EXPECT_FALSE(m_page->HeadingsOf(c.kind).contains(QString()));
    }
    EXPECT_EQ(m_page->ListOf(K::KindVote)->GetColumnWidth(1), 320);
    EXPECT_EQ(m_page->ListOf(K::KindScore)->GetColumnWidth(1), 480);
}

TEST_F(VoteQuery, KindComboSwitchesListsWithoutRefilling) {
    // Four names, sorted; none chosen after the page came on screen.
    EXPECT_EQ(m_page->m_pComboKind->count(), 4);
    // Index -1 is no selection; KindNone has no entry in the combo.
    EXPECT_EQ(m_page->m_pComboKind->currentIndex(), -1);
    EXPECT_EQ(m_page->ResultKind(), K::KindNone);
    // With no kind chosen the yes/no list is the one on screen, although the show buttons do not
    // fill it yet.
    EXPECT_TRUE(m_page->ListOf(K::KindVote)->isVisible());

    Choose(KindName(K::KindScore));
    Click(m_page->m_btnShowAll);
    Choose(KindName(K::KindPoll));
    EXPECT_TRUE(m_page->ListOf(K::KindPoll)->isVisible());
    for (int k : {K::KindVote, K::KindElection, K::KindScore})
        EXPECT_FALSE(m_page->ListOf(k)->isVisible());
    // The poll list was never filled, so rows here could only come from the choice itself.
    EXPECT_EQ(m_page->ListOf(K::KindPoll)->GetItemCount(), 0) << "choosing a kind does not fill it";
    Choose(KindName(K::KindScore));
    // Each kind keeps its own rows while another is on screen, so coming back needs no new query.
    EXPECT_EQ(m_page->ListOf(K::KindScore)->GetItemCount(), 2) << "the list as it was";
    EXPECT_EQ(m_page->ListOf(K::KindScore)->geometry(), QRect(5, 10, 800, 540));

    // A text that names no kind changes nothing.
    m_page->OnSelectKind(QStringLiteral("no such kind"));
    // The kind chosen before stays in force; an unknown text does not fall back to none.
    EXPECT_EQ(m_page->ResultKind(), K::KindScore);

    // Shown again for a meeting: kind 0, the yes/no list on screen, rows kept.
    m_page->ShowForMeeting();
    EXPECT_EQ(m_page->ResultKind(), K::KindNone);
    EXPECT_EQ(m_page->m_pComboKind->currentIndex(), -1);
    EXPECT_TRUE(m_page->ListOf(K::KindVote)->isVisible());
    EXPECT_FALSE(m_page->ListOf(K::KindScore)->isVisible());
    EXPECT_EQ(m_page->ListOf(K::KindScore)->GetItemCount(), 2);
}

TEST_F(VoteQuery, NothingHappensWithoutAKind) {
    // Set so that the silence of the export below comes from the missing kind and not from a
    // missing export procedure.
    SetQueryListExport(&ExportList);
    Click(m_page->m_btnShowAll);
    Click(m_page->m_btnShowVoted);
    Click(m_page->m_btnExport);
    for (int k = K::KindVote; k <= K::KindPoll; ++k)
        EXPECT_EQ(m_page->ListOf(k)->GetItemCount(), 0);
    EXPECT_TRUE(m_files.Requests().isEmpty());
    EXPECT_EQ(m_boxes.Count(), 0);
}

TEST_F(VoteQuery, PrintStaysDisabledWithoutAPrintProcedure) {
    // The fixture has cleared the print procedure, and no choice of kind may enable the button
    // without one.
    EXPECT_FALSE(m_page->m_btnPrint.isEnabled());
    for (int k = K::KindVote; k <= K::KindPoll; ++k) {
        Choose(KindName(k));
        EXPECT_FALSE(m_page->m_btnPrint.isEnabled());
    }
    Choose(KindName(K::KindVote));
    Click(m_page->m_btnShowAll);
    // Called directly, because a disabled button ignores clicks. The list has rows, so only the
    // missing procedure keeps it from printing.
    m_page->OnPrint();
    EXPECT_EQ(m_boxes.Count(), 0);
}

// The same page with a print procedure that stores each job in m_jobs, for the tests of the print
// button.
class VoteQueryPrint : public VoteQuery {
protected:
    void SetUp() override {
        // Has to come before VoteQuery::SetUp, which reads the flag while it creates the page; set
        // afterwards it would have no effect.
        m_plugPrint = true;
        VoteQuery::SetUp();
    }
};

TEST_F(VoteQueryPrint, PrintButtonFollowsTheKindAndHandsOverTheList) {
    EXPECT_TRUE(m_page->m_btnPrint.isEnabled()) << "enabled before any kind is chosen";
    const struct {
        // Printing is offered for yes/no votes and elections only. The kinds alternate so that the
        // state has to change at every step, and the last one, the election, stays chosen for the
        // jobs below.
        int kind;
        bool enabled;
    } cases[] = {{K::KindScore, false}, {K::KindVote, true}, {K::KindPoll, false}, {K::KindElection, true}};
    for (const auto& c : cases) {
        Choose(KindName(c.kind));
        EXPECT_EQ(m_page->m_btnPrint.isEnabled(), c.enabled) << "kind " << c.kind;
    }

    // An empty list prints nothing.
    Click(m_page->m_btnPrint);
    // The button is enabled here, so it is the empty list that stops the job.
    EXPECT_TRUE(m_jobs.empty());

    Click(m_page->m_btnShowAll);
    Click(m_page->m_btnPrint);
    ASSERT_EQ(m_jobs.size(), 1u);
    EXPECT_EQ(m_jobs[0].nResultKind, int(K::KindElection));
    // The job carries a pointer to the list of the page, not a copy of its rows, so it may be used
    // only while the page exists.
    EXPECT_EQ(m_jobs[0].list, m_page->ListOf(K::KindElection));
    EXPECT_EQ(m_jobs[0].list->GetItemCount(), 3);
    EXPECT_EQ(m_jobs[0].title, m_meeting);
    // Label i is the text szTag(i + 1): index 0 holds szTag1 and index 16 holds szTag17.
    ASSERT_EQ(m_jobs[0].labels.size(), 17);
    EXPECT_EQ(m_jobs[0].labels[0], T("FrmVoteput", "szTag1"));
    EXPECT_EQ(m_jobs[0].labels[16], T("FrmVoteput", "szTag17"));
    EXPECT_EQ(m_jobs[0].owner, m_page.get());
}

TEST_F(VoteQuery, ExportsOfEveryKindReadBackAsTheListShows) {
    if (!wbtest::HaveOpenpyxl())
        GTEST_SKIP() << "python3-openpyxl is not installed for /usr/bin/python3";
    SetQueryListExport(&ExportList);
    int numbers = 0;
    for (int k = K::KindVote; k <= K::KindPoll; ++k) {
        Choose(KindName(k));
        Click(m_page->m_btnShowAll);
        const QString path = m_dir.File(QStringLiteral("/kind%1.xlsx").arg(k));
        m_files.AnswerNext(path);
        Click(m_page->m_btnExport);
        ASSERT_TRUE(QFile::exists(path)) << m_boxes.Texts().join(QStringLiteral("|")).toStdString();
        const ReadBack back = ReadExport(path);
        ASSERT_FALSE(back.rows.isEmpty());
        // Row 1: the list's own headings, as many columns as the list has.
        EXPECT_EQ(back.rows[0], m_page->HeadingsOf(k));
        EXPECT_EQ(back.rows[0].size(), m_page->ListOf(k)->GetColumnCount());
        EXPECT_EQ(back.rows, Trimmed(Rows{m_page->HeadingsOf(k)} + ListRows(k))) << "kind " << k;
        EXPECT_TRUE(back.cellsAsWritten);
        numbers += back.numberCells;
    }
    EXPECT_GT(numbers, 0); // the counts, as numbers that sums in the workbook add up
    EXPECT_EQ(m_boxes.Count(), 0);
}

TEST_F(VoteQuery, ListsAndControlsCarryNames) {
    std::vector<QWidget*> widgets{&m_page->m_btnShowAll, &m_page->m_btnShowVoted, &m_page->m_btnExport,
                                  &m_page->m_btnReturn,  &m_page->m_btnPrint,     m_page->m_pComboKind};
    for (int k = K::KindVote; k <= K::KindPoll; ++k)
        widgets.push_back(m_page->ListOf(k));
    // The lists are checked whether or not they are on screen: with no kind chosen, three of the
    // four are hidden.
    for (QWidget* w : widgets) {
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(w);
        ASSERT_NE(a, nullptr);
        EXPECT_FALSE(a->text(QAccessible::Name).isEmpty()) << w->objectName().toStdString();
    }
}

// RowCells is called without a page or a database, so odd stored strings can be tried directly.
TEST(VoteQueryCells, ResultSlotsFollowTheColonListRule) {
    // The position in this list gives a type its meaning: t3 is an election of three, while t1 and
    // t6 are no elections and give no cells at all for that kind.
    const QStringList types{"t1", "t2", "t3", "t4", "t5", "t6", "t7"};
    using M = CVoteQueryDlg::Motion;
    // A leading "1" leaves the last count of a poll empty: "1:9:8:7:1:0:0:" gives 9 8 7 1 0 and
    // then an empty cell, although a 0 is stored there. With a leading "2", as in the second vote
    // case, the 6 in the same slot is shown.
    const struct {
        int kind;
        M motion;
        QStringList cells;
    } cases[] = {
        // A result cut short: the slots it does not reach stay empty; text after the
        // last colon is no item.
        {K::KindVote, {"m", "2:50:48:30", "t", "t1", ""}, {"7", "m", "50", "48", "", "", "", "", "", "t"}},
        // Items beyond the eleventh are dropped.
        {K::KindVote,
         {"m", "2:1:2:3:4:5:6:a:b:c:v:extra:", "t", "t1", ""},
         {"7", "m", "1", "2", "3", "4", "5", "6", "v", "t"}},
        // Elections of three: the fourth and fifth pairs empty even when stored.
        {K::KindElection,
         {"m", "1:2:3:4:5:", "t", "t3", "a:b:c:d:e:"},
         {"7", "m", "a", "1", "b", "2", "c", "3", "", "", "", "", "t"}},
        {K::KindElection, {"m", "1:2:3:", "t", "t1", "a:b:c:"}, {}},
        {K::KindElection, {"m", "1:2:3:", "t", "t6", "a:b:c:"}, {}},
        {K::KindPoll, {"m", "1:9:8:7:1:0:0:", "t", "t7", ""}, {"7", "m", "9", "8", "7", "1", "0", "", "t"}},
        {K::KindScore, {"m", "0.00:", "t", "t6", ""}, {"7", "m", "0.00", "", "t"}},
    };
    // The 7 passed as row number has to come back as the first cell, unchanged by the motion.
    for (const auto& c : cases)
        EXPECT_EQ(CVoteQueryDlg::RowCells(c.kind, 7, c.motion, types), c.cells)
            << c.kind << " " << c.motion.result.toStdString();
}

} // namespace
