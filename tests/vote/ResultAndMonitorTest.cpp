// The result dialog (its fields, labels and views on both charts) and the key monitor
// (placement of the units, names by unit number, key states, every unit shown).
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include "meeting/KeyMonitorDlg.h"
#include "screen/ResultDlg.h"
#include "vote/VoteFixture.h"

using namespace votetest;

namespace {

// Both fixtures fill a dialog's public members, show it and read the result back from its
// controls. A result goes to two charts at once, the preview in the dialog and the one on the
// application's screen window, so most checks compare both models. The key monitor instead reads
// the key bits of theApp.m_units and the names in the meeting's database, and lays the units out
// in groups of 22 rows. The application object is shared state: unit counts have to be set before
// the unit entries are written and before the dialog is opened.
class ResultDialog : public MeetingTest {
protected:
    // The dialog as the voting page fills it, shown (which runs its initialisation).
    std::unique_ptr<CResultDlg> Open(int type, const QString& result, const QString& candidates = QString(),
                                     int percentLayout = 1) {
        auto dlg = std::make_unique<CResultDlg>();
        // The name contains %1 on purpose: it has to come out unchanged and not be taken for a
        // placeholder of a text being formatted.
        dlg->m_strMotionName = QStringLiteral("议案%1");
        dlg->m_nVoteType = type;
        dlg->m_strCandidates = candidates;
        dlg->m_strResult = result;
        dlg->m_nPercentLayout = percentLayout;
        dlg->m_strScreenWidth = QStringLiteral("1024");
        dlg->m_strScreenHeight = QStringLiteral("768");
        // Every member has to be set before this call, since the initialisation it runs reads
        // them.
        dlg->show();
        return dlg;
    }
    // This chart belongs to the application's screen window, so it outlives a dialog and keeps the
    // view shown last.
    const ResultChartModel& ScreenModel() const { return theApp.m_pScreenWnd->m_wndChart.Model(); }
};

} // namespace

TEST_F(ResultDialog, AYesNoResultAsTableBarsAndPie) {
    // Fields separated by colons, each closed by one. The percentages agree with the counts 30, 10
    // and 5 out of 50: 60%, 20% and 10%.
    const QString result = QStringLiteral("2:50:48:30:10:5:3:60.00%:20.00%:10.00%:本议案获得通过:");
    auto dlg = Open(0, result);
    EXPECT_EQ(dlg->windowTitle(), Text("Public", "VoteTitle"));
    EXPECT_EQ(dlg->m_editName->text(), QStringLiteral("议案%1"));
    EXPECT_EQ(dlg->m_editType->text(), VoteType(0));
    EXPECT_TRUE(dlg->m_radioText->isChecked());
    EXPECT_EQ(dlg->m_btnExit.text(), Text("FrmResult", "IDC_RESULT_EXIT"));
    const QString labels = Text("FrmMeeVote", "strYD") + ":" + Text("FrmMeeVote", "strQD") + ":" +
                           Text("FrmResult", "MsgVote1") + ":" + Text("FrmResult", "MsgVote2") + ":" +
                           Text("FrmResult", "MsgVote3") + ":" + Text("FrmResult", "MsgVote4") + ":";
    for (const ResultChartModel* m : {&ScreenModel(), &dlg->m_chart.Model()}) {
        EXPECT_EQ(m->DrawMode(), CHART_TABLE);
        EXPECT_EQ(m->Kind(), 1);
        EXPECT_EQ(m->Data1(), result);
        EXPECT_EQ(m->Data2(), labels);
        EXPECT_EQ(m->Caption(), QStringLiteral("投票结果"));
        EXPECT_EQ(m->TitleColour(), 0xFFFFFFu);
        EXPECT_EQ(m->BackColour(), 0xFF0000u);
        EXPECT_EQ(m->m_nPercentLayout, 1);
    }
    EXPECT_TRUE(theApp.m_pScreenWnd->m_wndChart.isVisible());
    // QRadioButton takes clicks only on its indicator and text; the centre, where mouseClick aims
    // by default, can lie beside a short text, so the click goes near the left edge.
    QTest::mouseClick(dlg->m_radioBar, Qt::LeftButton, {}, QPoint(8, 12));
    EXPECT_EQ(ScreenModel().DrawMode(), CHART_BAR);
    // Only the table view carries the caption; it goes with bars and pie and comes back with the
    // table.
    EXPECT_EQ(ScreenModel().Caption(), "");
    EXPECT_EQ(dlg->m_chart.Model().DrawMode(), CHART_BAR);
    QTest::mouseClick(dlg->m_radioPie, Qt::LeftButton, {}, QPoint(8, 12));
    EXPECT_EQ(ScreenModel().DrawMode(), CHART_PIE);
    EXPECT_EQ(dlg->m_chart.Model().Caption(), "");
    QTest::mouseClick(dlg->m_radioText, Qt::LeftButton, {}, QPoint(8, 12));
    EXPECT_EQ(ScreenModel().Caption(), QStringLiteral("投票结果"));
    // Closing leaves the last view on the screen.
    QTest::mouseClick(&dlg->m_btnExit, Qt::LeftButton);
    EXPECT_EQ(dlg->result(), ui::IDCANCEL);
    EXPECT_EQ(ScreenModel().DrawMode(), CHART_TABLE);
}

TEST_F(ResultDialog, LabelsFromTheSplitCandidateNames) {
    // The number of labels follows from the type and not from the string: type 2 drops what
    // follows three names, type 3 fills two names up to five with empty labels, and type 4 cuts
    // six names to five. Type 6 takes fixed texts and shares kind 1 with type 0.
    struct Case {
        int type;
        QString candidates;
        QString labels;
        int kind;
    } cases[] = {
        // Three candidates of a string with five: three names and the not-voted label.
        {1, QStringLiteral("甲:乙:丙:丁:戊:"),
         QStringLiteral("甲:乙:丙:") + Text("FrmResult", "MsgClewNokey") + ":", 2},
        {2, QStringLiteral("甲:乙:丙:tail"), QStringLiteral("甲:乙:丙:"), 3},
        {3, QStringLiteral("甲:乙:"), QStringLiteral("甲:乙::::"), 4},
        {4, QStringLiteral("机:会:为:民:说:多余:"), QStringLiteral("机:会:为:民:说:"), 5},
        {6, QString(),
         Text("FrmMeeVote", "strYD") + ":" + Text("FrmMeeVote", "strQD") +
             QStringLiteral(":满意:基本满意:不满意:") + Text("FrmResult", "MsgVote4") + ":",
         1},
    };
    for (const Case& c : cases) {
        auto dlg = Open(c.type, QStringLiteral("1:2:3:4:5:"), c.candidates);
        EXPECT_EQ(dlg->m_chart.Model().Data2(), c.labels) << c.type;
        EXPECT_EQ(dlg->m_chart.Model().Kind(), c.kind) << c.type;
        EXPECT_EQ(dlg->m_editType->text(), VoteType(c.type)) << c.type;
    }
    // The names also go to the dialog's own edit fields, one each, in the order of the string.
    auto dlg = Open(3, QStringLiteral("1:2:3:4:5:"), QStringLiteral("张三:李四:王五:赵六:钱七:"));
    EXPECT_EQ(dlg->m_editCandidate[0]->text(), QStringLiteral("张三"));
    EXPECT_EQ(dlg->m_editCandidate[4]->text(), QStringLiteral("钱七"));
}

TEST_F(ResultDialog, ScoringIsAlwaysATableWithItsLabel) {
    auto dlg = Open(5, QStringLiteral("56.25:"));
    const QString label = Text("FrmResult", "MsgClewMark");
    // The colon is added by the dialog; a text already ending in one would make the next check
    // ambiguous.
    ASSERT_FALSE(label.endsWith(':'));
    EXPECT_EQ(dlg->m_chart.Model().Data2(), label + ":");
    EXPECT_EQ(dlg->m_chart.Model().Label(0), label);
    EXPECT_EQ(dlg->m_chart.Model().Kind(), 6);
    // The click on the pie must not change the view: both charts stay a table and keep the
    // caption.
    QTest::mouseClick(dlg->m_radioPie, Qt::LeftButton, {}, QPoint(8, 12));
    EXPECT_EQ(dlg->m_chart.Model().DrawMode(), CHART_TABLE);
    EXPECT_EQ(ScreenModel().DrawMode(), CHART_TABLE);
    EXPECT_EQ(ScreenModel().Caption(), QStringLiteral("投票结果"));
}

TEST_F(ResultDialog, ANeverVotedMotionShowsNoData) {
    auto dlg = Open(0, QString());
    for (const ResultChartModel* m : {&ScreenModel(), &dlg->m_chart.Model()}) {
        EXPECT_EQ(m->DrawMode(), CHART_NONE);
        EXPECT_EQ(m->Caption(), QStringLiteral("投票结果"));
    }
    EXPECT_EQ(dlg->m_chart.Model().Value(1), "50"); // the chart's initial slots are not drawn
    // Choosing a view must not bring up the chart's initial values while there is no result.
    QTest::mouseClick(dlg->m_radioBar, Qt::LeftButton, {}, QPoint(8, 12));
    EXPECT_EQ(dlg->m_chart.Model().DrawMode(), CHART_NONE);
    // An unknown type draws nothing and names no type.
    auto other = Open(9, QStringLiteral("1:2:3:"));
    EXPECT_EQ(other->m_editType->text(), "");
    EXPECT_EQ(other->m_chart.Model().DrawMode(), CHART_NONE);
    // Escape closes it.
    CResultDlg modal;
    // Queued before exec(), which blocks; the key press arrives once the modal loop runs.
    QTimer::singleShot(0, [&] { QTest::keyClick(&modal, Qt::Key_Escape); });
    EXPECT_EQ(modal.exec(), ui::IDCANCEL);
}

namespace {

// Gives each test a meeting whose database names five units. "1" and "01" are both stored, so that
// a comparison by number would be noticed.
class KeyMonitor : public MeetingTest {
protected:
    void SetUp() override {
        MeetingTest::SetUp();
        AddMeeting(QStringLiteral("50"), QStringLiteral("48"));
        CDbConnection conn;
        conn.Open(DbPath());
        const std::pair<const char*, const char16_t*> delegates[] = {
            {"1", u"张三"}, {"01", u"李四"}, {"23", u"王五"}, {"45", u"赵六"}, {"250", u"钱七"}};
        for (const auto& d : delegates)
            EXPECT_EQ(conn.Execute(QStringLiteral("insert into Employees (CellNo, EmpName) values (?, ?)"),
                                   {QString::fromLatin1(d.first), QString::fromUtf16(d.second)}),
                      1);
        conn.Close();
    }
    std::unique_ptr<CKeyMonitorDlg> Open(int type) {
        auto dlg = std::make_unique<CKeyMonitorDlg>();
        dlg->m_strMeetingName = meeting;
        dlg->m_nVoteType = type;
        dlg->show();
        return dlg;
    }
};

} // namespace

TEST_F(KeyMonitor, PlacesNamesAndKeyStates) {
    theApp.SetUnitCounts(60, 1);
    theApp.m_units[0].keys = 1;
    // keys holds one bit for each key: 3 is two keys at once, 16 is a single key. Entry 22 is unit
    // 23, since the entries count from 0.
    theApp.m_units[22].keys = 3; // two keys in a one-choice vote
    theApp.m_units[43].keys = 16;
    auto dlg = Open(0);
    EXPECT_EQ(dlg->windowTitle(), QStringLiteral("在线监测按键情况"));
    EXPECT_EQ(dlg->size(), QSize(1024, 741));
    // A hidden column 0 and 8 groups of number, name and state: 1 + 3 * 8 = 25. The 60 units need
    // only three groups, so the rest stay empty.
    EXPECT_EQ(dlg->m_listKeys.GetColumnCount(), 25);
    EXPECT_EQ(dlg->m_listKeys.GetColumnWidth(0), 0);
    EXPECT_EQ(dlg->m_listKeys.GetHeaderCtrl()->m_headings.value(4), QStringLiteral("单元号"));
    // Called directly, so that the checks need not wait for the timer.
    dlg->RefreshKeys();
    CListCtrlCl& l = dlg->m_listKeys;
    // Unit n stands in row (n - 1) % 22, with its number in column 1 + 3 * ((n - 1) / 22). Unit
    // 60: row 59 % 22 = 15, group 59 / 22 = 2, column 7.
    EXPECT_EQ(l.GetItemCount(), 22);
    EXPECT_EQ(l.GetItemText(0, 1), "1");
    EXPECT_EQ(l.GetItemText(0, 2), QStringLiteral("张三")); // "01" is not unit 1
    EXPECT_EQ(l.GetItemText(0, 3), QStringLiteral("已按键"));
    EXPECT_EQ(l.GetItemText(1, 3), QStringLiteral("----"));
    EXPECT_EQ(l.GetItemText(0, 4), "23"); // unit 23: first row, columns 4-6
    EXPECT_EQ(l.GetItemText(0, 5), QStringLiteral("王五"));
    EXPECT_EQ(l.GetItemText(0, 6), "");    // two keys: no text
    EXPECT_EQ(l.GetItemText(21, 4), "44"); // unit 44: the 22nd row
    EXPECT_EQ(l.GetItemText(21, 6), QStringLiteral("已按键"));
    EXPECT_EQ(l.GetItemText(0, 7), "45"); // unit 45: first row, columns 7-9
    EXPECT_EQ(l.GetItemText(0, 8), QStringLiteral("赵六"));
    EXPECT_EQ(l.GetItemText(15, 7), "60");
    // Unit 61 would stand here; cells past the last unit stay empty.
    EXPECT_EQ(l.GetItemText(16, 7), "");

    // The same bits in a several-choice vote are a press.
    dlg->m_nVoteType = 4;
    dlg->RefreshKeys();
    EXPECT_EQ(l.GetItemText(0, 6), QStringLiteral("已按键"));
    // The timer refreshes once a second.
    theApp.m_units[1].keys = 2;
    ASSERT_TRUE(
        testsupport::WaitUntil([&] { return l.GetItemText(1, 3) == QStringLiteral("已按键"); }, 3000));
    EXPECT_EQ(boxes.Count(), 0);
}

TEST_F(KeyMonitor, EveryUnitUpToTheUnitCountIsShown) {
    theApp.SetUnitCounts(250, 1);
    theApp.m_units[249].keys = 4;
    auto dlg = Open(1);
    dlg->RefreshKeys();
    CListCtrlCl& l = dlg->m_listKeys;
    // 250 units need 12 groups of 22, as 11 groups hold only 242; the list grows past its usual 25
    // columns.
    EXPECT_EQ(l.GetColumnCount(), 1 + 3 * 12);
    // Unit 250: row 249 % 22 = 7 of group 249 / 22 = 11.
    EXPECT_EQ(l.GetItemText(7, 34), "250");
    EXPECT_EQ(l.GetItemText(7, 35), QStringLiteral("钱七"));
    EXPECT_EQ(l.GetItemText(7, 36), QStringLiteral("已按键"));
    EXPECT_EQ(l.GetItemText(8, 34), "");
    // Fewer units: the rows and cells beyond them go.
    theApp.SetUnitCounts(5, 1);
    dlg->RefreshKeys();
    EXPECT_EQ(l.GetItemCount(), 5);
    // This cell held unit 23 before the count went down to 5, so old text has to be cleared and
    // not just left behind.
    EXPECT_EQ(l.GetItemText(0, 4), "");
}

TEST_F(KeyMonitor, AMissingDatabaseIsReportedAndTheNamesStayEmpty) {
    theApp.SetUnitCounts(3, 1);
    auto dlg = Open(0);
    // Renamed after opening, so that it is the refresh that meets a meeting without a database.
    dlg->m_strMeetingName = QStringLiteral("没有的会议");
    dlg->RefreshKeys();
    EXPECT_EQ(boxes.Count(), 1);
    // The unit numbers do not depend on the database and are still placed. Unit 1 has a name in
    // the real meeting, so its empty cell shows that no name is kept.
    EXPECT_EQ(dlg->m_listKeys.GetItemText(2, 1), "3");
    EXPECT_EQ(dlg->m_listKeys.GetItemText(0, 2), "");
}

TEST_F(KeyMonitor, EscapeAndTheCloseButtonEndIt) {
    theApp.SetUnitCounts(3, 1);
    auto dlg = std::make_unique<CKeyMonitorDlg>();
    dlg->m_strMeetingName = meeting;
    QTimer::singleShot(0, [&] { QTest::keyClick(dlg.get(), Qt::Key_Escape); });
    EXPECT_EQ(dlg->exec(), ui::IDCANCEL);
    // The same dialog object is run a second time, so closing it must leave it fit for another
    // exec().
    QTimer::singleShot(0, [&] { QTest::mouseClick(&dlg->m_btnClose, Qt::LeftButton); });
    EXPECT_EQ(dlg->exec(), ui::IDCANCEL);
}
