#pragma once
// The window the audience sees on the second monitor. There is exactly one: the main
// window creates it hidden at start-up (CreateScreenWindow) and keeps it in
// theApp.m_pScreenWnd until the process ends. It has no frame and no caption, bypasses
// the window manager (so it stays where it is placed instead of being pulled onto the
// operator's screen), and shows one of three panels that cover it: the rich text
// (banners, motion texts, documents, inserted texts), the result chart and the name
// grid. The window draws nothing itself; callers fill the public panels directly and
// switch between them with the operations below. The text panel is for reading only:
// it takes no typing, no focus and has no context menu.
#include <QWidget>

class QScreen;

#include "controls/RichTextCtrl.h"
#include "platform/ui/Color.h"
#include "screen/NameGridStatic.h"
#include "screen/ResultChart.h"

class CScreenDlg : public QWidget {
    Q_OBJECT
public:
    // Window id and the panels' control ids.
    enum : int { IDD_SCREEN = 156, IDC_SCREEN_TEXT = 1206, IDC_SCREEN_CHART = 1235, IDC_SCREEN_GRID = 1597 };

    // A hidden top-level window with no parent; the text panel is its visible child.
    CScreenDlg();
    ~CScreenDlg() override;

    // The one window of the program: made hidden on the first call and stored in
    // theApp.m_pScreenWnd; later calls return it. Nothing deletes it.
    static CScreenDlg* CreateScreenWindow();

    // The audience's monitor: the first screen of the application's list that is not the
    // primary one (wherever it lies, or on another X screen); none with a single screen.
    static QScreen* SecondMonitor();
    // Its top-left corner; with a single screen the point just beyond the primary
    // screen's right edge (x = its width, y = 0).
    static QPoint SecondMonitorOrigin();
    // Moves the window to SecondMonitorOrigin() with size width x height, on that
    // monitor, and sizes the text panel to (0, 0, width, height).
    void PlaceOnSecondMonitor(int width, int height);
    void ShowTextPanel();
    // Shows the chart (the others hidden) at (0, 0) with the size, and repaints it.
    void ShowChartPanel(int width, int height);
    // Shows the name grid (the others hidden) at (0, 0) with the size, and repaints it.
    void ShowNameGridPanel(int width, int height);
    // Deletes the whole text of the text panel.
    void ClearText();
    void SetTextBackColor(ui::COLORREF colour);
    // The colour of the text panel's texts that carry no colour of their own (the
    // screen's text colour); a run with an explicit colour keeps it.
    void SetTextColor(ui::COLORREF colour);
    ui::COLORREF GetTextColor() const;
    // Replaces the text panel's content by the RTF file and clears its modified flag.
    // A missing, unreadable or non-RTF file leaves the panel empty, without a message.
    void LoadRtfFile(const QString& path);

    // Set while the insert display has its text on the text panel: prompts that would
    // switch to another panel wait until it is cleared.
    void SetInsertShowing(bool showing) { m_bInsertShowing = showing; }
    bool InsertShowing() const { return m_bInsertShowing; }

    CRichTextCtrl m_wndText;
    CResultChart m_wndChart;
    CNameGridStatic m_wndGrid;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool m_bInsertShowing = false;
};
