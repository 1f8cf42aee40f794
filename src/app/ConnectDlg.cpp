#include "app/ConnectDlg.h"

#include <QCloseEvent>
#include <QLabel>
#include <QPainter>
#include <QProgressBar>

#include "app/LinkErrorDlg.h"
#include "controls/DialogHelpers.h"
#include "controls/ResPicture.h"
#include "core/ConfApp.h"
#include "core/UiText.h"
#include "link/LinkMailbox.h"
#include "link/LinkProtocol.h"
#include "platform/ui/Font.h"
#include "platform/ui/ProcessExit.h"

namespace {
constexpr int TIMER_WATCH = 1;

void SetUpButton(CHoverButton& b, int hover, int normal, int pressed) {
    const QRect r = b.geometry();
    b.SetBackground(148, r.left(), r.top(), r.right() + 1, r.bottom() + 1);
    b.SetRegionBitmap(254, 1);
    b.SetMaskBitmap(254, 1);
    b.SetBitmaps(hover, normal, pressed);
}
} // namespace

CConnectDlg::CConnectDlg(QWidget* parent)
    : QDialog(parent,
              Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      m_btnOk(this), m_btnRefresh(this), m_btnCancel(this), m_timers(this, [this](int id) { OnTimer(id); }) {
    setFixedSize(510, 480);
    setFont(ui::MakeFont(QStringLiteral("Arial"), 9));

    m_pStatus = new QLabel(QStringLiteral("连接中..."), this);
    m_pStatus->setGeometry(30, 362, 450, 24);
    m_pStatus->setAlignment(Qt::AlignCenter);
    m_pStatus->setFont(ui::MakeFont(QStringLiteral("微软雅黑"), 11));
    m_pStatus->setStyleSheet(QStringLiteral("color: black; background: white;"));
    m_pProgress = new QProgressBar(this);
    m_pProgress->setGeometry(30, 394, 450, 18);
    m_pProgress->setTextVisible(false);

    m_btnRefresh.setGeometry(148, 426, 96, 36);
    m_btnCancel.setGeometry(266, 426, 96, 36);
    m_btnOk.setGeometry(384, 426, 96, 36);
    m_btnOk.hide();

    // Texts.
    m_pStatus->setText(ReadUiText("FrmLogo", "IDC_STATIC_NETLINK"));
    setWindowTitle(ReadUiText("FrmLogo", "DlgName"));
    m_btnRefresh.SetText(QStringLiteral("刷新"));
    m_btnCancel.SetText(QStringLiteral("退出"));

    SetUpButton(m_btnCancel, 188, 187, 189);
    SetUpButton(m_btnRefresh, 214, 213, 215);
    SetUpButton(m_btnOk, 218, 217, 219);

    m_pProgress->setRange(0, 100);
    m_pProgress->setValue(0);
    m_btnRefresh.setEnabled(false);

    connect(&m_btnRefresh, &QAbstractButton::clicked, this, &CConnectDlg::OnRefresh);
    connect(&m_btnCancel, &QAbstractButton::clicked, this, &CConnectDlg::OnCancel);
    FilterDialogKeys(this);
}

CConnectDlg::~CConnectDlg() = default;

void CConnectDlg::Start() {
    if (QWidget* owner = parentWidget(); owner && owner->isVisible() && owner->width() > 0) {
        const QRect g = owner->frameGeometry();
        move(g.center() - QPoint(width() / 2, height() / 2));
    } else if (QScreen* s = screen()) {
        move(s->geometry().center() - QPoint(width() / 2, height() / 2));
    }
    show();
    m_timers.SetTimer(TIMER_WATCH, 100);
}

void CConnectDlg::OnTimer(int id) {
    if (id != TIMER_WATCH)
        return;
    if (theApp.m_bLinkReady) {
        theApp.m_bLinkReady = 0;
        m_pProgress->setValue(0);
        m_timers.KillTimer(TIMER_WATCH);
        return;
    }
    if (theApp.m_bScanFailed) {
        m_timers.KillTimer(TIMER_WATCH);
        theApp.m_bScanFailed = 0;
        m_pProgress->setValue(0);
        CLinkErrorDlg err;
        const int result = m_runLinkError ? m_runLinkError(err) : err.exec();
        if (result == QDialog::Accepted) {
            if (err.m_bGoOn) {
                theApp.m_bLinkReady = 1;
                hide();
                theApp.m_bShowMain = 1;
            } else {
                m_btnRefresh.setEnabled(true);
            }
        }
        return;
    }
    int pos = m_pProgress->value() + 10;
    if (pos >= 100)
        pos = 0;
    m_pProgress->setValue(pos);
}

void CConnectDlg::OnRefresh() {
    m_btnRefresh.setEnabled(false);
    RequestLinkWord(0, LINK_MODE_SCAN);
    m_timers.SetTimer(TIMER_WATCH, 100);
}

void CConnectDlg::OnCancel() {
    ui::ExitProcess(0);
}

void CConnectDlg::closeEvent(QCloseEvent* event) {
    event->ignore();
    OnCancel();
}

void CConnectDlg::paintEvent(QPaintEvent*) {
    if (m_bFirstPaint) {
        m_bmpBack = LoadResImage(148);
        m_bFirstPaint = 0;
    }
    QPainter p(this);
    if (m_bmpBack.isNull())
        p.fillRect(rect(), Qt::white);
    else
        p.drawImage(QPoint(0, 0), m_bmpBack, QRect(0, 0, 1024, 741));
}
