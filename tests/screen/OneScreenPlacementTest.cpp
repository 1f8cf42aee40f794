// With a single screen (this executable's offscreen platform has one) the secondary
// screen window stands just beyond the primary screen's right edge, as it always did.
#include <QGuiApplication>
#include <QScreen>
#include <gtest/gtest.h>

#include "screen/ScreenDlg.h"

TEST(OneScreen, TheWindowStandsBeyondThePrimarysRightEdge) {
    ASSERT_EQ(QGuiApplication::screens().size(), 1);
    const int width = QGuiApplication::primaryScreen()->geometry().width();
    EXPECT_EQ(CScreenDlg::SecondMonitor(), nullptr);
    EXPECT_EQ(CScreenDlg::SecondMonitorOrigin(), QPoint(width, 0));
    CScreenDlg dlg;
    dlg.PlaceOnSecondMonitor(1920, 1080);
    EXPECT_EQ(dlg.geometry(), QRect(width, 0, 1920, 1080));
    EXPECT_EQ(dlg.m_wndText.geometry(), QRect(0, 0, 1920, 1080));
}
