#include <QDir>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include "app/ConnectDlg.h"
#include "app/LinkErrorDlg.h"
#include "core/ConfApp.h"
#include "link/LinkProtocol.h"
#include "support/TestSupport.h"

using testsupport::ProgramDir;

namespace {

TEST(ConnectDlg, ProgressRunsInStepsOfTenAndWraps) {
    ProgramDir pd;
    CConnectDlg dlg;
    EXPECT_EQ(dlg.size(), QSize(510, 480));
    EXPECT_FALSE(dlg.m_btnRefresh.isEnabled());
    EXPECT_FALSE(dlg.m_btnOk.isVisible());
    QList<int> seen;
    // Eleven ticks are needed to see the wrap: the ninth shows 90, the tenth shows 0 rather than
    // 100, and the eleventh starts again at 10.
    for (int i = 0; i < 11; ++i) {
        dlg.OnTimer(1);
        seen << dlg.m_pProgress->value();
    }
    EXPECT_EQ(seen, (QList<int>{10, 20, 30, 40, 50, 60, 70, 80, 90, 0, 10}));
    ASSERT_FALSE(dlg.Skin().isNull());
    QDir().mkpath(QStringLiteral("review"));
    dlg.grab().save(QStringLiteral("review/connect.png"));
}

// The status line reads black on white, as shown on screen (the dialog drawn whole).
TEST(ConnectDlg, StatusLineIsBlackTextOnWhite) {
    ProgramDir pd;
    CConnectDlg dlg;
    dlg.show();
    ASSERT_FALSE(dlg.m_pStatus->text().isEmpty());
    const QImage shot = dlg.grab().toImage();
    const QRect r = dlg.m_pStatus->geometry();
    int white = 0, dark = 0, other = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x) {
            const QColor c = shot.pixelColor(x, y);
            if (c.lightness() >= 245)
                ++white;
            else if (c.lightness() <= 100)
                ++dark;
            else
                ++other;
        }
    const int all = r.width() * r.height();
    EXPECT_GT(white, all * 7 / 10) << white << " white, " << dark << " dark of " << all;
    EXPECT_GT(dark, all / 100) << "the text shows";
}

TEST(ConnectDlg, LinkReadyStopsTheWatch) {
    ProgramDir pd;
    CConnectDlg dlg;
    dlg.Start();
    EXPECT_TRUE(dlg.m_timers.IsActive(1));
    EXPECT_EQ(dlg.m_timers.Interval(1), 100);
    // The tick takes the flag as a one-time signal: it sets it back to 0, empties the bar and
    // stops timer 1, so the same result is not handled twice.
    theApp.m_bLinkReady = 1;
    dlg.OnTimer(1);
    EXPECT_EQ(theApp.m_bLinkReady, 0);
    EXPECT_EQ(dlg.m_pProgress->value(), 0);
    EXPECT_FALSE(dlg.m_timers.IsActive(1));
}

TEST(ConnectDlg, FailedSearchThenOkEnablesRefreshWhichSearchesAgain) {
    ProgramDir pd;
    CConnectDlg dlg;
    int shown = 0;
    // The callback must be in place before the tick that sees the failure, because OnTimer runs it
    // at once. The counter shows that one failure opens one dialog.
    dlg.m_runLinkError = [&](CLinkErrorDlg& err) {
        ++shown;
        EXPECT_FALSE(err.m_pLines[0]->text().isEmpty());
        QTest::mouseClick(err.m_pOk, Qt::LeftButton);
        return err.result();
    };
    dlg.Start();
    theApp.m_bScanFailed = 1;
    dlg.OnTimer(1);
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(theApp.m_bScanFailed, 0);
    EXPECT_FALSE(dlg.m_timers.IsActive(1));
    EXPECT_TRUE(dlg.m_btnRefresh.isEnabled());
    EXPECT_TRUE(dlg.isVisible());
    EXPECT_EQ(theApp.m_bShowMain, 0);

    // Refresh hands the link a new request through theApp (the scan mode plus m_bNewCommand) and
    // starts timer 1 again. The button is disabled again while that search runs.
    QTest::mouseClick(&dlg.m_btnRefresh, Qt::LeftButton);
    EXPECT_FALSE(dlg.m_btnRefresh.isEnabled());
    EXPECT_EQ(theApp.m_bNewCommand, 1);
    EXPECT_EQ(theApp.m_nLinkMode, LINK_MODE_SCAN);
    EXPECT_TRUE(dlg.m_timers.IsActive(1));
}

TEST(ConnectDlg, GoOnHidesItAndAsksForTheMainWindow) {
    ProgramDir pd;
    CConnectDlg dlg;
    dlg.m_runLinkError = [](CLinkErrorDlg& err) {
        QTest::mouseClick(err.m_pGoOn, Qt::LeftButton);
        return err.result();
    };
    dlg.Start();
    theApp.m_bScanFailed = 1;
    dlg.OnTimer(1);
    EXPECT_FALSE(dlg.isVisible());
    // Going on sets the same flag a successful search would, although this search failed, and
    // m_bShowMain asks for the main window.
    EXPECT_EQ(theApp.m_bLinkReady, 1);
    EXPECT_EQ(theApp.m_bShowMain, 1);
}

TEST(ConnectDlg, ClosingTheFailureDialogLeavesOnlyTheExit) {
    ProgramDir pd;
    CConnectDlg dlg;
    dlg.m_runLinkError = [](CLinkErrorDlg& err) {
        // Unlike OK, a rejected failure dialog does not enable Refresh, so the dialog stays open
        // with Cancel as the way out.
        err.reject();
        return int(QDialog::Rejected);
    };
    dlg.Start();
    theApp.m_bScanFailed = 1;
    dlg.OnTimer(1);
    EXPECT_FALSE(dlg.m_btnRefresh.isEnabled());
    EXPECT_TRUE(dlg.m_btnCancel.isEnabled());
    EXPECT_TRUE(dlg.isVisible());
}

TEST(ConnectDlg, EnterAndEscapeDoNothingAndExitEndsTheProcess) {
    ProgramDir pd;
    testsupport::ExitRecorder exits;
    CConnectDlg dlg;
    dlg.Start();
    // A plain QDialog would close on Escape, and Return could press a default button. Here neither
    // may hide the dialog or end the process.
    QTest::keyClick(&dlg, Qt::Key_Escape);
    QTest::keyClick(&dlg, Qt::Key_Return);
    EXPECT_TRUE(dlg.isVisible());
    EXPECT_TRUE(exits.codes.isEmpty());
    QTest::mouseClick(&dlg.m_btnCancel, Qt::LeftButton, {}, QPoint(48, 18));
    EXPECT_EQ(exits.codes, QList<int>{0});
}

} // namespace
