#pragma once
// The window the audience sees on the second monitor. There is exactly one: the main
// window creates it hidden at start-up (CreateScreenWindow) and keeps it in
// theApp.m_pScreenWnd until the process ends. It has no frame and no caption, bypasses
// the window manager (so it stays where it is placed instead of being pulled onto the
// operator's screen), and shows one of three panels that cover it: the rich text
// (banners, motion texts, documents, inserted texts), the result chart and the name
// grid. The window draws nothing itself; callers fill the public panels directly and
// switch between them with the operations below.
#include <QWidget>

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

    // Moves the window to x = width of the primary screen, y = 0, size width x height,
    // and sizes the text panel to (0, 0, width, height).
    void PlaceOnSecondMonitor(int width, int height);
    void ShowTextPanel();
    // Shows the chart (the others hidden) at (0, 0) with the size, and repaints it.
    void ShowChartPanel(int width, int height);
    // Shows the name grid (the others hidden) at (0, 0) with the size, and repaints it.
    void ShowNameGridPanel(int width, int height);
    // Deletes the whole text of the text panel.
    void ClearText();
    void SetTextBackColor(ui::COLORREF colour);
    // Replaces the text panel's content by the RTF file and clears its modified flag.
    // A missing, unreadable or non-RTF file leaves the panel empty, without a message.
    void LoadRtfFile(const QString& path);

    CRichTextCtrl m_wndText;
    CResultChart m_wndChart;
    CNameGridStatic m_wndGrid;

protected:
    void paintEvent(QPaintEvent* event) override;
};
