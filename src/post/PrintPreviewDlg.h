#pragma once
// The print preview: a maximised, resizable frame with a toolbar (first, previous | go to
// | next, last | close | print) and the page window below it, which shows one page at a
// time at its real size, half an inch from the top-left of its scrollable area. It knows
// nothing of what it shows: the caller hands it a page routine and a record.
//
//     CPrintPreviewDlg preview;                    // no parent
//     preview.SetPageCallback(DrawVoteResultPages, record);
//     preview.DoModal();                           // 0 at once when there are no pages
//
// Navigation keeps 1 <= current page <= last page; after each command the page window
// shows the page and the toolbar enables first and previous exactly when the current
// page is above 1, next and last exactly when it is below the last page.
#include <QDialog>

#include "controls/DialogToolBar.h"
#include "post/VotePrintRecord.h"

class CPreviewPageDlg;
class QFrame;
class QListWidget;

class CPrintPreviewDlg : public QDialog {
    Q_OBJECT
public:
    enum : int {
        IDD = 255,
        IDR_TOOLBAR = 256,
        IDI_ICON = 261,
        IDC_LIST_FOCUS = 1405,
        IDC_LINE_BELOW_BAR = 1406,
        IDC_LINE_TOP = 1407,
        ID_FIRST_PAGE = 32801,
        ID_PREV_PAGE = 32802,
        ID_GOTO_PAGE = 32803,
        ID_NEXT_PAGE = 32804,
        ID_LAST_PAGE = 32805,
        ID_CLOSE = 32806,
        ID_PRINT = 32807,
    };

    explicit CPrintPreviewDlg(QWidget* parent = nullptr);
    ~CPrintPreviewDlg() override;

    void SetPageCallback(PrintPageProc proc, const VotePrintRecord& record);
    // Runs the preview; returns when it is closed (ui::IDCANCEL by the close button,
    // Escape or the close box, ui::IDOK by Enter), or 0 at once when the record has no
    // pages.
    int DoModal();

    // The toolbar commands.
    void OnCommand(int id);

    void reject() override;

    CPreviewPageDlg* PageWindow() const { return m_pPageWnd; }
    CDialogToolBar& ToolBar() { return m_toolBar; }
    int CurrentPage() const { return m_nCurrentPage; }
    int LastPage() const { return m_nLastPage; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    bool OnInitDialog();
    void Layout();
    void AfterPageChange();

    QFrame* m_lineTop = nullptr;
    QFrame* m_lineBelowBar = nullptr;
    QListWidget* m_listFocus = nullptr;
    PrintPageProc m_pfnPage = nullptr;
    VotePrintRecord m_record;
    CDialogToolBar m_toolBar;
    QRect m_rcToolBar;
    CPreviewPageDlg* m_pPageWnd = nullptr;
    int m_nPageCount = 0;
    int m_nCurrentPage = 1;
    int m_nLastPage = 0;
};
