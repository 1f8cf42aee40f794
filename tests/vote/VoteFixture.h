/*
 * Prepares global state, a database and a live page for voting tests, so that a test only
 * describes its meeting and motions. The order is AddMeeting, AddMotion, then MakePage, because
 * AddMotion and Column open the database that AddMeeting creates. Checks read stored values back
 * through Column, over a connection of its own, instead of asking the page. The shared theApp
 * outlives a test, so its state is reset both before and after.
 */
#pragma once
// A program directory with one meeting and its motions, the secondary screen, and the
// voting page created as the hold-meeting frame creates it.
#include <QWidget>
#include <gtest/gtest.h>
#include <memory>

#include "core/ConfApp.h"
#include "core/DbConnection.h"
#include "core/MeetingDb.h"
#include "core/UiText.h"
#include "meeting/VoteDlg.h"
#include "screen/ScreenDlg.h"
#include "support/TestSupport.h"

namespace votetest {

inline QString VoteType(int index) {
    return ReadUiText(QStringLiteral("Public"), QStringLiteral("VoteType%1").arg(index + 1));
}
inline QString Text(const char* section, const char* key) {
    return ReadUiText(section, key);
}

// One row of Overture; the defaults are those of a new yes/no motion.
struct Motion {
    QString name;
    // Zero-based index for VoteType: 0 reads the key VoteType1 and 4 reads VoteType5. Ignored when
    // typeText is set.
    int type = 0;
    QString base = QStringLiteral("应到人数");
    QString abet = QStringLiteral("超过");
    QString abetValue = QStringLiteral("50");
    QString timelRes = QStringLiteral("2");
    QString timelValue = QStringLiteral("5");
    QString unit = QStringLiteral("2");
    QString viewPer = QStringLiteral("1");
    QString viewPass = QStringLiteral("1");
    QString voteDll = QStringLiteral("1");
    QString ytText = QStringLiteral("本议案");
    QString state = QStringLiteral("未表决");
    QString insertdate;
    // Entries with a colon after each, the last included. With 0:25:50:75:100: the scoring test
    // presses 0x01, 0x04, 0x10 and 0x10, so 0 + 50 + 100 + 100 = 250 over 4 units is stored as
    // 62.50.
    QString mark;
    QString candidate;
    QString rtf;
    QString result;
    QString typeText; // when set, stored instead of the text of `type`
};

inline void ResetShared() {
    theApp.m_units.fill(UnitState{});
    theApp.SetUnitCounts(0, 0);
    theApp.m_bSignInDone = theApp.m_bVotePollDone = theApp.m_bSignInPollDone = theApp.m_bCheckPollDone = 0;
    theApp.m_bHideMain = theApp.m_bShowMain = theApp.m_bNewCommand = 0;
    theApp.m_nLinkMode = theApp.m_nCommand = 0;
    theApp.m_bLinkReady = theApp.m_bScanFailed = 0;
}

// The one secondary screen of the process, shown and placed on the second monitor.
inline CScreenDlg* Screen() {
    CScreenDlg* screen = CScreenDlg::CreateScreenWindow();
    screen->show();
    screen->PlaceOnSecondMonitor(1024, 768);
    return screen;
}

class MeetingTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetShared();
        theApp.SetUnitCounts(20, 1);
        Screen()->ShowTextPanel();
        Screen()->ClearText();
    }
    void TearDown() override {
        // The page goes before the frame that was passed to its Create: a QWidget deletes its
        // children, so a page parented to the frame would otherwise be deleted by two owners.
        page.reset();
        frame.reset();
        ResetShared();
    }

    QString DbPath() const { return QStringLiteral("/Data/") + meeting + QStringLiteral(".mdb"); }

    void AddMeeting(const QString& due, const QString& signedIn) {
        CDbConnection conn;
        conn.Open(QStringLiteral("/System/SystemData.mdb"));
        // A failed ASSERT leaves only this helper, and the calling test runs on unless it checks
        // for the failure itself.
        ASSERT_EQ(conn.Execute(QStringLiteral("insert into Mottag (MeeName, DueNum, SignIn, insertdate) "
                                              "values (?, ?, ?, ?)"),
                               {meeting, due, signedIn, meetingDate}),
                  1);
        conn.Close();
        ASSERT_EQ(CreateMeetingDatabase(meeting), MeetingDbResult::Created);
    }

    // Adds the motion; returns its insertdate (its key).
    QString AddMotion(Motion m) {
        // A key given by the test is kept. Otherwise a four-digit counter is appended, so the
        // first motion ends in 0001, the second in 0002, and motions of one test stay distinct.
        if (m.insertdate.isEmpty())
            m.insertdate = QStringLiteral("2026010112%1").arg(++m_nMotions, 4, 10, QLatin1Char('0'));
        CDbConnection conn;
        conn.Open(DbPath());
        // The 18 values must stay in the order of the column list. EXPECT is used because ASSERT
        // cannot return from a function that has a result.
        EXPECT_EQ(
            conn.Execute(QStringLiteral("insert into Overture (OveName, OveType, VoteBase, VoteAbet, "
                                        "VoteAbetValue, VoteTimelRes, VoteTimelValue, Unit, ViewPer, "
                                        "ViewPass, VoteDll, ytText, VoteState, insertdate, mark, "
                                        "candidate, rtf, result) values "
                                        "(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                         {m.name, m.typeText.isEmpty() ? VoteType(m.type) : m.typeText, m.base, m.abet,
                          m.abetValue, m.timelRes, m.timelValue, m.unit, m.viewPer, m.viewPass, m.voteDll,
                          m.ytText, m.state, m.insertdate, m.mark, m.candidate, m.rtf, m.result}),
            1);
        conn.Close();
        return m.insertdate;
    }

    // A column of the motion's row, read back from the database.
    QString Column(const QString& name, const char* column) const {
        CDbConnection conn;
        conn.Open(DbPath());
        db::Recordset& rs = conn.Query(QStringLiteral("select * from Overture where OveName = ?"), {name});
        // The marker tells a missing row from an empty column. The text is taken before Close
        // because rs refers into the connection.
        const QString value = rs.IsEOF() ? QStringLiteral("<no row>") : rs.Text(QString::fromLatin1(column));
        conn.Close();
        return value;
    }

    // The page as the frame makes it: host values, Create, place, counts, shown.
    CVoteDlg& MakePage() {
        frame = std::make_unique<QWidget>();
        frame->resize(1024, 741);
        page = std::make_unique<CVoteDlg>();
        page->m_strMeetingName = meeting;
        page->m_strMeetingDate = meetingDate;
        page->m_strScreenWidth = QStringLiteral("1024");
        page->m_strScreenHeight = QStringLiteral("768");
        page->m_clrScreenBack = 0x000000;
        page->m_clrScreenText = 0xFFFFFF;
        page->Create(frame.get());
        page->setGeometry(196, 22, 815, 676);
        page->LoadMeetingCounts();
        page->show();
        frame->show();
        return *page;
    }

    // A click on the name cell of the row.
    void ClickRow(int row) {
        // No mouse event is sent: the row is selected first, then the click handler is called
        // directly.
        page->m_listMotions.SelectItem(row);
        page->OnMotionClick();
    }

    testsupport::ProgramDir pd;
    testsupport::MessageBoxRecorder boxes;
    QString meeting = QStringLiteral("第一次会议");
    QString meetingDate = QStringLiteral("20260101090000");
    std::unique_ptr<QWidget> frame;
    std::unique_ptr<CVoteDlg> page;
    int m_nMotions = 0;
};

} // namespace votetest
