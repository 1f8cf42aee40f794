#include "post/PrintPreviewDlg.h"

#include <QFrame>
#include <QKeyEvent>
#include <QListWidget>
#include <QPainter>
#include <QResizeEvent>
#include <algorithm>

#include "core/ConfApp.h"
#include "core/UiText.h"
#include "platform/ui/Color.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Resource.h"
#include "platform/ui/WindowPlacement.h"
#include "post/GoToPageDlg.h"
#include "post/PreviewPageDlg.h"

namespace {
constexpr const char* kSection = "FrmSysPre";
constexpr ui::COLORREF kFrameBack = 0x78463C;

// The toolbar's buttons in order (0 = separator) and the keys of their names.
struct ToolButton {
    int id;
    const char* key;
};
constexpr ToolButton kButtons[] = {
    {CPrintPreviewDlg::ID_FIRST_PAGE, "BtnFirst"},
    {CPrintPreviewDlg::ID_PREV_PAGE, "BtnPrev"},
    {0, nullptr},
    {CPrintPreviewDlg::ID_GOTO_PAGE, "BtnGoTo"},
    {0, nullptr},
    {CPrintPreviewDlg::ID_NEXT_PAGE, "BtnNext"},
    {CPrintPreviewDlg::ID_LAST_PAGE, "BtnLast"},
    {0, nullptr},
    {CPrintPreviewDlg::ID_CLOSE, "BtnClose"},
    {0, nullptr},
    {CPrintPreviewDlg::ID_PRINT, "BtnPrint"},
};
} // namespace

CPrintPreviewDlg::CPrintPreviewDlg(QWidget* parent)
    : QDialog(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint),
      m_toolBar(this) {
    setSizeGripEnabled(true);
    m_lineTop = new QFrame(this);
    m_lineBelowBar = new QFrame(this);
    for (QFrame* line : {m_lineTop, m_lineBelowBar})
        line->setFrameStyle(QFrame::HLine | QFrame::Sunken);
    m_listFocus = new QListWidget(this);
    m_listFocus->setGeometry(-1000, -1000, 10, 10);
    // It only holds the focus for the keys; it is named after the window.
    m_listFocus->setAccessibleName(ReadUiText("FrmSysPre", "DlgText"));
}

CPrintPreviewDlg::~CPrintPreviewDlg() = default;

void CPrintPreviewDlg::SetPageCallback(PrintPageProc proc, const VotePrintRecord& record) {
    m_pfnPage = proc;
    m_record = record;
    m_nPageCount = record.nPageCount;
    m_nLastPage = record.nPageCount;
    // PrintJob in VotePrint.cpp loops up to the record's own nLastPage, which MakeVotePrintRecord
    // does not set, so the copy kept here has to carry it.
    m_record.nLastPage = record.nPageCount;
}

int CPrintPreviewDlg::DoModal() {
    if (!OnInitDialog())
        return 0;
    // The frame covers the screen's available area also where no window manager
    // maximises it (a bare X server); a window manager then maximises it as well.
    const QRect area = ui::AvailableArea(parentWidget() ? parentWidget()->screen() : nullptr);
    if (!area.isEmpty())
        setGeometry(area);
    setWindowState(windowState() | Qt::WindowMaximized);
    return exec();
}

void CPrintPreviewDlg::reject() {
    // QDialog calls reject for Escape and for the close box; without the override both would end
    // with QDialog::Rejected.
    done(ui::IDCANCEL);
}

void CPrintPreviewDlg::keyPressEvent(QKeyEvent* event) {
    // Enter ends the frame as its OK, Escape as its cancel.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        done(ui::IDOK);
        return;
    }
    QDialog::keyPressEvent(event);
}

bool CPrintPreviewDlg::OnInitDialog() {
    setWindowTitle(ReadUiText(kSection, "DlgText"));
    // Stops before the page window exists; DoModal then returns 0 without entering the event loop.
    if (m_nPageCount <= 0)
        return false;
    m_listFocus->setFocus();
    const QImage icon = ui::LoadResourceImage(theApp.m_strAppDir, IDI_ICON);
    if (!icon.isNull())
        setWindowIcon(QIcon(QPixmap::fromImage(icon)));

    std::vector<int> ids;
    // The zeros go along as separators; the loop below skips them, since they have neither text
    // nor command.
    for (const ToolButton& b : kButtons)
        ids.push_back(b.id);
    m_toolBar.setMovable(false);
    m_toolBar.setContentsMargins(4, 4, 0, 0);
    m_toolBar.LoadToolBar(IDR_TOOLBAR, ids, QSize(16, 15));
    for (const ToolButton& b : kButtons) {
        if (!b.id)
            continue;
        m_toolBar.SetButtonText(b.id, ReadUiText(kSection, b.key));
        m_toolBar.OnCommand(b.id, [this, id = b.id] { OnCommand(id); });
    }
    // The conditions read the members anew at UpdateCommandUI. With a single page, 1 > 1 and 1 < 1
    // both fail, so all four buttons are off.
    m_toolBar.OnUpdate(ID_FIRST_PAGE, [this](CCmdUI& cmd) { cmd.Enable(m_nCurrentPage > 1); });
    m_toolBar.OnUpdate(ID_PREV_PAGE, [this](CCmdUI& cmd) { cmd.Enable(m_nCurrentPage > 1); });
    m_toolBar.OnUpdate(ID_NEXT_PAGE, [this](CCmdUI& cmd) { cmd.Enable(m_nCurrentPage < m_nLastPage); });
    m_toolBar.OnUpdate(ID_LAST_PAGE, [this](CCmdUI& cmd) { cmd.Enable(m_nCurrentPage < m_nLastPage); });
    m_toolBar.show();
    // Measured after the button texts are set; Layout takes the bar's height from it.
    m_rcToolBar = QRect(QPoint(0, 0), m_toolBar.sizeHint());

    m_pPageWnd = new CPreviewPageDlg(this);
    m_pPageWnd->SetPageCallback(m_pfnPage, m_record);
    m_pPageWnd->show();
    m_nCurrentPage = 1;
    Layout();
    m_toolBar.UpdateCommandUI();
    return true;
}

void CPrintPreviewDlg::Layout() {
    // With a bar 40 high in an 800 by 600 frame, the lower line sits at 40 and the page window
    // gets 558 pixels from 42 down. A resize before OnInitDialog finds an empty bar rectangle and
    // no page window.
    const int w = width(), h = height(), t = m_rcToolBar.height();
    m_toolBar.setGeometry(0, 0, w, t);
    m_lineTop->setGeometry(0, 0, w, 2);
    m_lineBelowBar->setGeometry(0, t, w, 2);
    m_lineTop->raise();
    m_lineBelowBar->raise();
    if (m_pPageWnd)
        m_pPageWnd->setGeometry(0, t + 2, w, std::max(0, h - t - 2));
}

void CPrintPreviewDlg::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    Layout();
}

void CPrintPreviewDlg::paintEvent(QPaintEvent* event) {
    QPainter p(this);
    p.fillRect(rect(), ui::ToQColor(kFrameBack));
    QDialog::paintEvent(event);
}

void CPrintPreviewDlg::OnCommand(int id) {
    // Page moves break out to AfterPageChange; the other commands return, as the page stays the
    // same.
    switch (id) {
    case ID_FIRST_PAGE:
        m_nCurrentPage = 1;
        break;
    case ID_PREV_PAGE:
        m_nCurrentPage = std::max(1, m_nCurrentPage - 1);
        break;
    case ID_NEXT_PAGE:
        m_nCurrentPage = std::min(m_nLastPage, m_nCurrentPage + 1);
        break;
    case ID_LAST_PAGE:
        m_nCurrentPage = m_nLastPage;
        break;
    case ID_GOTO_PAGE: {
        CGoToPageDlg dlg(this);
        dlg.m_nPageCount = m_nLastPage;
        dlg.m_nCurrentPage = m_nCurrentPage;
        // Cancelling keeps the page. The inner max holds the upper bound at 1 or more, because
        // std::clamp needs low <= high.
        if (dlg.DoModal() == ui::IDOK)
            m_nCurrentPage = std::clamp(dlg.m_nChosenPage, 1, std::max(1, m_nLastPage));
        break;
    }
    case ID_CLOSE:
        done(ui::IDCANCEL);
        return;
    case ID_PRINT:
        if (m_pPageWnd)
            m_pPageWnd->Print();
        return;
    default:
        return;
    }
    AfterPageChange();
}

void CPrintPreviewDlg::AfterPageChange() {
    if (m_pPageWnd) {
        m_pPageWnd->SetPage(m_nLastPage, m_nCurrentPage);
        // Paints at once instead of queuing an update; a scroll area draws on its viewport.
        m_pPageWnd->viewport()->repaint();
    }
    m_toolBar.UpdateCommandUI();
}
