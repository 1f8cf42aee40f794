/*
 * Builds the databases a hold-meeting test works on, reads them back, and puts the application
 * object into a known state. AddMeeting writes the Mottag row and creates the meeting's own
 * database, so it has to come before AddDelegate for that meeting. MeetingTest holds the program
 * directory and the message box recorder, and calls ResetShared before and after each test because
 * theApp outlives them. Query1 and QueryPairs open their own connection, so a test sees what was
 * stored and not what a dialog keeps in memory.
 */
#pragma once
// A program directory with meetings, delegates, banners and screen settings for the
// hold-meeting tests, and the shared state of the application object reset around
// each test.
#include <QDir>
#include <QTest>
#include <gtest/gtest.h>

#include "core/ConfApp.h"
#include "core/DbConnection.h"
#include "core/MeetingDb.h"
#include "core/MeetingPaths.h"
#include "meeting/MeetingSelectDlg.h"
#include "screen/ScreenDlg.h"
#include "support/TestSupport.h"

namespace meetingtest {

// Unit counts go to 0, so a test that needs units calls SetUnitCounts afterwards. m_strSystemType
// and m_pScreenWnd are left alone; MeetingTest deals with both.
inline void ResetShared() {
    theApp.m_units.fill(UnitState{});
    theApp.SetUnitCounts(0, 0);
    theApp.m_bSignInDone = theApp.m_bVotePollDone = theApp.m_bSignInPollDone = theApp.m_bCheckPollDone = 0;
    theApp.m_bHideMain = theApp.m_bShowMain = theApp.m_bNewCommand = 0;
    theApp.m_nLinkMode = theApp.m_nCommand = 0;
    theApp.m_bLinkReady = theApp.m_bScanFailed = 0;
    theApp.m_hSignInPage = nullptr;
    theApp.m_hVotePage = nullptr;
    theApp.m_hDiscussionPage = nullptr;
}

// Defaults for everything but the name and the banner. WriteBanner builds the file name from an
// insertdate, so two meetings with banners need different ones.
struct Meeting {
    QString name;
    QString due = QStringLiteral("15");
    QString setLimit = QStringLiteral("2");
    QString limit = QStringLiteral("50");
    QString insertdate = QStringLiteral("20261221090000");
    QString banner; // bannerPath
    QString dateStart = QStringLiteral("2026-12-21");
};

// The text of a small RTF banner.
inline QByteArray BannerRtf(const QByteArray& text) {
    // The colour table starts with an empty entry, so \cf1 is the white one; \fs60 counts half
    // points, which makes 30 points. The text goes in unescaped, so braces and backslashes in it
    // act as RTF.
    return "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}{\\colortbl ;\\red255\\green255\\blue255;}"
           "\\pard\\qc\\cf1\\f0\\fs60 " +
           text + "\\par}";
}

// A meeting row of Mottag and its database.
inline void AddMeeting(const Meeting& m) {
    CDbConnection conn;
    conn.Open(QStringLiteral("/System/SystemData.mdb"));
    ASSERT_EQ(conn.Execute(QStringLiteral("insert into Mottag (MeeName, MeeAddr, DateStart, DateEnd, DueNum, "
                                          "bSetLimit, \"limit\", insertdate, SignIn, bannerPath) "
                                          "values (?, '', ?, '', ?, ?, ?, ?, '0', ?)"),
                           {m.name, m.dateStart, m.due, m.setLimit, m.limit, m.insertdate, m.banner}),
              1);
    conn.Close();
    // Runs once the row is in and conn is closed. A failed ASSERT leaves this helper, not the
    // calling test.
    ASSERT_EQ(CreateMeetingDatabase(m.name), MeetingDbResult::Created);
}

inline void AddDelegate(const QString& meeting, const QString& cellNo, const QString& name) {
    CDbConnection conn;
    conn.Open(QStringLiteral("/Data/") + meeting + QStringLiteral(".mdb"));
    ASSERT_EQ(
        conn.Execute(QStringLiteral("insert into Employees (CellNo, EmpName) values (?, ?)"), {cellNo, name}),
        1);
}

inline void SetScreen(const QString& size, const QString& back, const QString& text) {
    CDbConnection conn;
    conn.Open(QStringLiteral("/System/SystemData.mdb"));
    ASSERT_EQ(
        conn.Execute(QStringLiteral("update sysbasicset set ScrSize = ?, ScrColor = ?, ScrTextColor = ?"),
                     {size, back, text}),
        1);
}

// The first column of the first row of a query, or an empty text.
inline QString Query1(const QString& dbRel, const QString& sql, const QVariantList& params = {}) {
    CDbConnection conn;
    conn.Open(dbRel);
    db::Recordset& rs = conn.Query(sql, params);
    // An empty text can also be a stored empty value, so use count(*) to prove that a row is
    // missing.
    return rs.IsEOF() ? QString() : rs.Text(rs.Columns().value(0));
}

// Every row of a two-column query as "a=b".
inline QStringList QueryPairs(const QString& dbRel, const QString& sql) {
    QStringList out;
    CDbConnection conn;
    conn.Open(dbRel);
    db::Recordset& rs = conn.Query(sql);
    for (; !rs.IsEOF(); rs.MoveNext())
        out << rs.Text(rs.Columns().value(0)) + QStringLiteral("=") + rs.Text(rs.Columns().value(1));
    return out;
}

inline QString MeetingDb(const QString& name) {
    return QStringLiteral("/Data/") + name + QStringLiteral(".mdb");
}

class MeetingTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_savedType = theApp.m_strSystemType;
        ResetShared();
        theApp.m_strSystemType = QStringLiteral("1");
        // Has to follow ResetShared, which sets the counts to 0.
        theApp.SetUnitCounts(20, 1);
        dir.UseLanguage(QStringLiteral("/System/Menu/menu.ini"));
    }
    void TearDown() override {
        ResetShared();
        theApp.m_strSystemType = m_savedType;
        // theApp keeps the screen window for the next test, so it is hidden, not deleted. The
        // pointer may still be null here.
        if (theApp.m_pScreenWnd)
            theApp.m_pScreenWnd->hide();
    }

    // The banner file of a meeting; returns its file name (the bannerPath).
    QString WriteBanner(const QString& insertdate, const QByteArray& text) {
        const QString name = insertdate + QStringLiteral(".rtf");
        QDir().mkpath(dir.File(QStringLiteral("/MeeFile/Meebanner")));
        testsupport::WriteFile(dir.File(QStringLiteral("/MeeFile/Meebanner/") + name), BannerRtf(text));
        return name;
    }

    // Picks the meeting of that name in the selection dialog by clicking its row, then
    // OK; returns the dialog's result.
    static int PickMeeting(CMeetingSelectDlg& dlg, const QString& name) {
        dlg.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&dlg));
        for (int row = 0; row < dlg.m_listMeetings.GetItemCount(); ++row) {
            if (dlg.m_listMeetings.GetItemText(row, 1) != name)
                continue;
            // visualItemRect gives viewport coordinates, so the click goes to the viewport and not
            // to the list itself.
            const QRect cell = dlg.m_listMeetings.visualItemRect(dlg.m_listMeetings.item(row, 1));
            QTest::mouseClick(dlg.m_listMeetings.viewport(), Qt::LeftButton, {}, cell.center());
            QTest::mouseClick(&dlg.m_btnOk, Qt::LeftButton);
            return dlg.result();
        }
        // The dialog is still ended through Cancel, so the caller gets a result.
        ADD_FAILURE() << "no meeting " << name.toStdString();
        QTest::mouseClick(&dlg.m_btnCancel, Qt::LeftButton);
        return dlg.result();
    }

    testsupport::ProgramDir dir;
    testsupport::MessageBoxRecorder boxes;
    QString m_savedType;
};

} // namespace meetingtest
