// The secondary screen window: made hidden once, placed beyond the primary screen,
// switching panels without touching their content, text background and RTF loading.
#include <QApplication>
#include <QContextMenuEvent>
#include <QFile>
#include <QGuiApplication>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTimer>
#include <QWindow>
#include <gtest/gtest.h>

#include "core/ConfApp.h"
#include "core/ScreenSize.h"
#include "screen/ScreenDlg.h"
#include "support/TestSupport.h"

namespace {

// charFormat describes the character before the cursor, so the cursor steps past the one at pos
// first. For pos 3 it reads from position 4.
QTextCharFormat FormatAt(const CRichTextCtrl& edit, int pos) {
    QTextCursor c(edit.document());
    c.setPosition(pos);
    c.movePosition(QTextCursor::NextCharacter);
    return c.charFormat();
}

// Only the named panel is shown inside the window.
void ExpectOnlyPanel(const CScreenDlg& dlg, const QWidget* shown) {
    // isVisibleTo tells whether a panel would show if the window did, so this also works while the
    // window is still hidden. The casts bring the three panel types to one pointer type for the
    // list and the comparison.
    for (const QWidget* panel :
         {static_cast<const QWidget*>(&dlg.m_wndText), static_cast<const QWidget*>(&dlg.m_wndChart),
          static_cast<const QWidget*>(&dlg.m_wndGrid)})
        EXPECT_EQ(panel->isVisibleTo(&dlg), panel == shown) << panel->objectName().toStdString();
}

// SwitchingPanelsKeepsTheChart reads back the title, the mode and the third line set here, so a
// change here must be made there as well.
void SetUpChart(CResultChart& chart) {
    chart.setGeometry(0, 0, 800, 600);
    chart.SetBackColors(0x000000, 0x000000);
    chart.SetTitle(QStringLiteral("表决结果"), 0xFFFFFF);
    chart.SetDrawMode(CHART_LINES, 0);
    chart.SetTextLines(QStringLiteral("应到 50 人"), QStringLiteral("实到 48 人"),
                       QStringLiteral("赞成 40 票"), 0x00FFFF);
}

// Members are destroyed in reverse order, so the window goes before the folder, the message
// recorder and the program directory it may have used. Keep dlg last.
struct ScreenFixture : ::testing::Test {
    testsupport::ProgramDir program;
    testsupport::MessageBoxRecorder boxes;
    QTemporaryDir dir;
    CScreenDlg dlg;

    QString Write(const QString& name, const QByteArray& bytes) {
        return testsupport::WriteFile(dir.filePath(name), bytes);
    }
    // A failed ASSERT_TRUE leaves only this helper, and the calling test runs on. The window is
    // shown before it is placed here; the hidden case has its own test.
    void ShowPlaced(int w, int h) {
        dlg.show();
        dlg.PlaceOnSecondMonitor(w, h);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
    }
};

// The sizes in RTF are half points, so fs90 is the 45 points the load test expects. The colour
// table opens with an empty entry, which makes cf1 the white one. Three paragraph ends before the
// word give the three leading newlines, and the last one adds no further block.
const QByteArray kBanner =
    "{\\rtf1\\ansi\\ansicpg936\\deff0{\\fonttbl{\\f0\\fnil\\fcharset134 \\'cb\\'ce\\'cc\\'e5;}}"
    "{\\colortbl ;\\red255\\green255\\blue255;}"
    "\\viewkind4\\uc1\\pard\\qc\\cf1\\b\\f0\\fs90\\par\\par\\par \\'bb\\'e1\\'d2\\'e9\\par}";

} // namespace

TEST(TwoScreenPlatform, PrimaryIs1280WideWithA1920By1080ScreenRightOfIt) {
    const QList<QScreen*> screens = QGuiApplication::screens();
    // Asserted, not expected, because screens[1] is read below. The placement tests rest on this
    // layout: the primary screen ends at x 1280, where the window has to begin.
    ASSERT_EQ(screens.size(), 2) << "the offscreen platform did not take its two-screen configuration";
    EXPECT_EQ(QGuiApplication::primaryScreen()->geometry(), QRect(0, 0, 1280, 1024));
    EXPECT_EQ(screens[1]->geometry(), QRect(1280, 0, 1920, 1080));
}

TEST(ScreenWindow, MadeOnceHiddenFramelessAndOutsideTheWindowManager) {
    CScreenDlg* first = CScreenDlg::CreateScreenWindow();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(theApp.m_pScreenWnd, first);
    EXPECT_EQ(CScreenDlg::CreateScreenWindow(), first);
    EXPECT_FALSE(first->isVisible());
    EXPECT_EQ(first->parentWidget(), nullptr);
    EXPECT_TRUE(first->isWindow());
    const Qt::WindowFlags flags = first->windowFlags();
    EXPECT_TRUE(flags & Qt::FramelessWindowHint);
    // With this flag the window manager neither decorates nor moves the window, so its position is
    // the one the program sets.
    EXPECT_TRUE(flags & Qt::X11BypassWindowManagerHint);
    // Deleting on close would leave theApp.m_pScreenWnd pointing at a destroyed window.
    EXPECT_FALSE(first->testAttribute(Qt::WA_DeleteOnClose));
    ExpectOnlyPanel(*first, &first->m_wndText);
    // Hiding and closing keep the one window alive.
    first->show();
    first->close();
    // Asking for the window again after a close gives the same object and does not bring it back
    // on screen.
    EXPECT_EQ(CScreenDlg::CreateScreenWindow(), first);
    EXPECT_FALSE(first->isVisible());
}

TEST_F(ScreenFixture, PlacedRightOfThePrimaryScreenAtTheStoredSize) {
    struct Case {
        const char* scrSize;
        QRect expected;
    };
    // The left edge is x 1280 whatever the size. The empty text stands for a size never stored and
    // takes the 1024 by 768 fallback of ParseScrSize.
    const Case cases[] = {
        {"1920*1080", {1280, 0, 1920, 1080}}, {"800*600", {1280, 0, 800, 600}}, {"", {1280, 0, 1024, 768}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scrSize);
        const ScreenSize size = ParseScrSize(QString::fromUtf8(c.scrSize));
        ShowPlaced(size.width, size.height);
        // The geometry may settle only after events are handled, hence the wait. The comparison is
        // repeated below because a failed EXPECT_EQ prints both rectangles.
        EXPECT_TRUE(testsupport::WaitUntil([&] { return dlg.geometry() == c.expected; }));
        EXPECT_EQ(dlg.geometry(), c.expected);
        // Equal frame and client rectangles mean that no border or title bar was added. The native
        // window must agree with the widget as well.
        EXPECT_EQ(dlg.frameGeometry(), c.expected);
        EXPECT_EQ(dlg.windowHandle()->geometry(), c.expected);
        EXPECT_EQ(dlg.windowHandle()->screen()->name(), QStringLiteral("b"));
        // Panel coordinates are relative to the window, so the origin is 0, 0 and not 1280, 0.
        EXPECT_EQ(dlg.m_wndText.geometry(), QRect(0, 0, size.width, size.height));
    }
}

TEST_F(ScreenFixture, PlacingAHiddenWindowHoldsWhenItIsShown) {
    // No native window has to exist yet. The position set now must outlast show(), and the window
    // handle is read only after that.
    dlg.PlaceOnSecondMonitor(1920, 1080);
    EXPECT_FALSE(dlg.isVisible());
    dlg.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
    EXPECT_EQ(dlg.geometry(), QRect(1280, 0, 1920, 1080));
    EXPECT_EQ(dlg.windowHandle()->screen()->name(), QStringLiteral("b"));
}

TEST_F(ScreenFixture, SwitchingPanelsKeepsTheChart) {
    ShowPlaced(800, 600);
    SetUpChart(dlg.m_wndChart);
    dlg.ShowChartPanel(800, 600);
    ExpectOnlyPanel(dlg, &dlg.m_wndChart);
    EXPECT_EQ(dlg.m_wndChart.geometry(), QRect(0, 0, 800, 600));
    // This picture is the reference for the last check: after a trip through both other panels the
    // chart must draw the same pixels.
    const QImage before = dlg.m_wndChart.grab().toImage();

    dlg.ShowTextPanel();
    ExpectOnlyPanel(dlg, &dlg.m_wndText);
    // The grid is smaller than the 800 by 600 window, which shows that a panel takes the size
    // passed in and not the window's size.
    dlg.ShowNameGridPanel(640, 480);
    ExpectOnlyPanel(dlg, &dlg.m_wndGrid);
    EXPECT_EQ(dlg.m_wndGrid.geometry(), QRect(0, 0, 640, 480));

    dlg.ShowChartPanel(800, 600);
    ExpectOnlyPanel(dlg, &dlg.m_wndChart);
    EXPECT_EQ(dlg.m_wndChart.Model().Title(), QStringLiteral("表决结果"));
    EXPECT_EQ(dlg.m_wndChart.Model().DrawMode(), CHART_LINES);
    EXPECT_EQ(dlg.m_wndChart.Model().Line(2), QStringLiteral("赞成 40 票"));
    EXPECT_EQ(dlg.m_wndChart.grab().toImage(), before);
}

TEST_F(ScreenFixture, TextBackgroundColourShowsAndSurvivesLoading) {
    ShowPlaced(800, 600);
    dlg.ShowTextPanel();
    dlg.SetTextBackColor(0x0000FF); // red
    EXPECT_EQ(dlg.m_wndText.GetBackgroundColor(), 0x0000FFu);
    // The viewport is where the text and its background are painted. The point lies near the lower
    // right corner of the 800 by 600 panel, to read background and not a letter of the centred
    // banner.
    auto pixel = [&] { return dlg.m_wndText.viewport()->grab().toImage().pixel(700, 500); };
    EXPECT_EQ(pixel(), qRgb(255, 0, 0));
    // The banner names no background of its own, so the colour set before must still show once the
    // document is replaced.
    dlg.LoadRtfFile(Write(QStringLiteral("banner.rtf"), kBanner));
    EXPECT_EQ(pixel(), qRgb(255, 0, 0));
    dlg.SetTextBackColor(0xFF8000); // COLORREF blue-ish: r 0, g 0x80, b 0xFF
    EXPECT_EQ(pixel(), qRgb(0, 0x80, 0xFF));
}

TEST_F(ScreenFixture, LoadRtfFileReplacesTheContentAndClearsTheModifiedFlag) {
    // Old text and a set modified flag make sure that the checks below fail if loading does
    // nothing.
    dlg.m_wndText.setPlainText(QStringLiteral("上一个议题"));
    dlg.m_wndText.SetModify(true);
    dlg.LoadRtfFile(Write(QStringLiteral("banner.rtf"), kBanner));
    EXPECT_EQ(dlg.m_wndText.toPlainText(), QStringLiteral("\n\n\n会议"));
    EXPECT_FALSE(dlg.m_wndText.GetModify());
    // Three block separators come first, so the last block starts at position 3, on the first
    // character of the word.
    const QTextBlock last = dlg.m_wndText.document()->lastBlock();
    EXPECT_EQ(last.blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    const QTextCharFormat f = FormatAt(dlg.m_wndText, last.position());
    EXPECT_EQ(f.fontPointSize(), 45.0);
    EXPECT_GE(f.fontWeight(), int(QFont::Bold));
    EXPECT_EQ(f.foreground().color(), QColor(255, 255, 255));
    EXPECT_EQ(f.fontFamilies().toStringList().value(0), QStringLiteral("宋体"));
    EXPECT_EQ(boxes.Count(), 0);
}

TEST_F(ScreenFixture, MissingOrBrokenFilesLeaveThePanelEmptyWithoutAMessage) {
    // Four ways to fail: no such file, text that is not RTF, a file of zero bytes, and a folder in
    // place of a file.
    const QString cases[] = {dir.filePath(QStringLiteral("deleted.rtf")),
                             Write(QStringLiteral("plain.rtf"), "just words, no rich text"),
                             Write(QStringLiteral("empty.rtf"), QByteArray()), dir.path()};
    for (const QString& path : cases) {
        SCOPED_TRACE(path.toStdString());
        // Filled again for each path, so that an empty panel proves this very load cleared it.
        dlg.m_wndText.setPlainText(QStringLiteral("上一个议题"));
        dlg.LoadRtfFile(path);
        EXPECT_TRUE(dlg.m_wndText.document()->isEmpty());
        EXPECT_FALSE(dlg.m_wndText.GetModify());
        // An undo step left behind would let the previous text be brought back.
        EXPECT_FALSE(dlg.m_wndText.document()->isUndoAvailable());
    }
    EXPECT_EQ(boxes.Count(), 0);
}

TEST_F(ScreenFixture, ClearTextEmptiesThePanel) {
    dlg.LoadRtfFile(Write(QStringLiteral("banner.rtf"), kBanner));
    // Without this check a failed load would let the test pass with nothing to clear.
    ASSERT_FALSE(dlg.m_wndText.document()->isEmpty());
    dlg.ClearText();
    EXPECT_TRUE(dlg.m_wndText.toPlainText().isEmpty());
}

namespace {

// White default text, one red run: "\\cf0" has no colour of its own, "\\cf1" is red.
const QByteArray kTwoColours =
    "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}{\\colortbl ;\\red255\\green0\\blue0;}"
    "\\pard\\fs200\\cf0 WWWW\\cf1 WWWW\\par}";

} // namespace

TEST_F(ScreenFixture, DefaultColouredTextShowsInTheScreensTextColourExplicitColoursStay) {
    ShowPlaced(800, 600);
    dlg.ShowTextPanel();
    dlg.SetTextBackColor(0x000000);
    dlg.SetTextColor(0x00FFFF); // yellow
    EXPECT_EQ(dlg.GetTextColor(), 0x00FFFFu);
    dlg.LoadRtfFile(Write(QStringLiteral("two.rtf"), kTwoColours));
    const QImage image = dlg.m_wndText.viewport()->grab().toImage();
    int yellow = 0, red = 0, black = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            yellow += p == qRgb(255, 255, 0);
            red += p == qRgb(255, 0, 0);
            black += p == qRgb(0, 0, 0);
        }
    EXPECT_GT(yellow, 500) << "the default-coloured run is not in the screen's text colour";
    EXPECT_GT(red, 500) << "the red run lost its colour";
    EXPECT_GT(black, 100000);
}

TEST_F(ScreenFixture, TheAudienceTextTakesNoTypingAndHasNoMenu) {
    ShowPlaced(800, 600);
    dlg.LoadRtfFile(Write(QStringLiteral("banner.rtf"), kBanner));
    const QString before = dlg.m_wndText.toPlainText();
    EXPECT_TRUE(dlg.m_wndText.isReadOnly());
    EXPECT_EQ(dlg.m_wndText.focusPolicy(), Qt::NoFocus);
    dlg.activateWindow();
    dlg.m_wndText.setFocus();
    QTest::keyClicks(dlg.m_wndText.viewport(), QStringLiteral("typed"));
    QTest::keyClick(dlg.m_wndText.viewport(), Qt::Key_Backspace);
    QTest::keyClick(&dlg.m_wndText, Qt::Key_Delete);
    EXPECT_EQ(dlg.m_wndText.toPlainText(), before);
    // A right click opens no menu.
    EXPECT_EQ(dlg.m_wndText.contextMenuPolicy(), Qt::NoContextMenu);
    bool opened = false;
    QTimer::singleShot(200, &dlg, [&opened] {
        if (QWidget* popup = QApplication::activePopupWidget()) {
            opened = true;
            popup->close();
        }
    });
    QContextMenuEvent menu(QContextMenuEvent::Mouse, QPoint(100, 100),
                           dlg.m_wndText.mapToGlobal(QPoint(100, 100)));
    QCoreApplication::sendEvent(dlg.m_wndText.viewport(), &menu);
    testsupport::Spin(300);
    EXPECT_FALSE(opened);
    // The program still writes it.
    dlg.ClearText();
    EXPECT_TRUE(dlg.m_wndText.toPlainText().isEmpty());
}
