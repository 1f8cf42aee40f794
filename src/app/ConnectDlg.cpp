#include "app/ConnectDlg.h"

#include <QCloseEvent>
#include <QLabel>
#include <QProgressBar>
#include <QScreen>

#include "app/LinkErrorDlg.h"
#include "core/ConfApp.h"
#include "core/UiText.h"
#include "link/LinkMailbox.h"
#include "link/LinkProtocol.h"
#include "platform/ui/Font.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/ProcessExit.h"
#include "platform/ui/WindowPlacement.h"

namespace {
constexpr int TIMER_WATCH = 1;

constexpr ControlPlace kPlaces[] = {
    {CConnectDlg::IDC_STATUS, 30, 362, 450, 24},  {CConnectDlg::IDC_PROGRESS, 30, 394, 450, 18},
    {CConnectDlg::IDC_REFRESH, 148, 426, 96, 36}, {CConnectDlg::IDCANCEL_, 266, 426, 96, 36},
    {CConnectDlg::IDOK_, 384, 426, 96, 36},
};

// Every button: background picture 148 at its own place, 254 as region and mask.
void SetUpButton(CHoverButton& b, int hover, int normal, int pressed) {
    // The geometry must be set before this call. QRect::right() is left + width - 1, so the
    // refresh button at 148, 96 wide, gives 243, and the + 1 below yields the true edge 244.
    const QRect r = b.geometry();
    b.SetBackground(148, r.left(), r.top(), r.right() + 1, r.bottom() + 1);
    b.SetRegionBitmap(254, 1);
    b.SetMaskBitmap(254, 1);
    b.SetBitmaps(hover, normal, pressed);
}
} // namespace

CConnectDlg::CConnectDlg(QWidget* parent)
    : CSkinnedDialog(parent), m_btnOk(this), m_btnRefresh(this), m_btnCancel(this),
      m_timers(this, [this](int id) { OnTimer(id); }) {
    setFixedSize(510, 480);
    setFont(ui::MakeFont(QStringLiteral("Arial"), 9));
    SetSkinPicture(148, Qt::white);
    // The program's title on the picture's title band, in the interface language.
    QFont titleFont = ui::MakeFont(QStringLiteral("微软雅黑"), 20);
    titleFont.setBold(true);
    m_pTitle = AddLabel(QRect(0, 30, 510, 40), ReadUiText("Texts", "AppTitle"), titleFont, Qt::white,
                        Qt::AlignCenter);

    // The status text: black on white.
    m_pStatus = AddLabel(PlaceOf(kPlaces, IDC_STATUS), QStringLiteral("连接中..."),
                         ui::MakeFont(QStringLiteral("微软雅黑"), 11), Qt::black, Qt::AlignCenter);
    // A translucent widget also has no system background; both go, or the filled
    // background comes out black.
    m_pStatus->setAttribute(Qt::WA_TranslucentBackground, false);
    m_pStatus->setAttribute(Qt::WA_NoSystemBackground, false);
    QPalette pal = m_pStatus->palette();
    pal.setColor(QPalette::Window, Qt::white);
    m_pStatus->setPalette(pal);
    m_pStatus->setAutoFillBackground(true);
    m_pProgress = new QProgressBar(this);
    m_pProgress->setGeometry(PlaceOf(kPlaces, IDC_PROGRESS));
    m_pProgress->setTextVisible(false);

    m_btnRefresh.setGeometry(PlaceOf(kPlaces, IDC_REFRESH));
    m_btnCancel.setGeometry(PlaceOf(kPlaces, IDCANCEL_));
    m_btnOk.setGeometry(PlaceOf(kPlaces, IDOK_));
    m_btnOk.hide();

    // Texts.
    m_pStatus->setText(ReadUiText("FrmLogo", "IDC_STATIC_NETLINK"));
    setWindowTitle(ReadUiText("FrmLogo", "DlgName"));
    m_btnRefresh.SetText(ReadUiText("FrmLogo", "BtnRefresh"));
    m_btnCancel.SetText(ReadUiText("FrmLogo", "BtnExit"));
    m_btnOk.SetText(ReadUiText("FrmLogo", "BtnOk"));

    SetUpButton(m_btnCancel, 188, 187, 189);
    SetUpButton(m_btnRefresh, 214, 213, 215);
    SetUpButton(m_btnOk, 218, 217, 219);

    m_pProgress->setRange(0, 100);
    m_pProgress->setValue(0);
    m_btnRefresh.setEnabled(false);

    connect(&m_btnRefresh, &QAbstractButton::clicked, this, &CConnectDlg::OnRefresh);
    connect(&m_btnCancel, &QAbstractButton::clicked, this, &CConnectDlg::OnCancel);
}

CConnectDlg::~CConnectDlg() = default;

void CConnectDlg::Start() {
    if (QWidget* owner = parentWidget(); owner && owner->isVisible() && owner->width() > 0) {
        const QRect g = owner->frameGeometry();
        move(g.center() - QPoint(width() / 2, height() / 2));
    } else {
        ui::CentreInsideScreen(this, screen());
    }
    show();
    m_timers.SetTimer(TIMER_WATCH, 100);
}

void CConnectDlg::OnTimer(int id) {
    if (id != TIMER_WATCH)
        return;
    if (theApp.m_bLinkReady) {
        // The flag is cleared once seen, so a later watch does not take it for a new success. The
        // window is not hidden here; CMainDlg::HideConnectDialog does that.
        theApp.m_bLinkReady = 0;
        m_pProgress->setValue(0);
        m_timers.KillTimer(TIMER_WATCH);
        return;
    }
    if (theApp.m_bScanFailed) {
        // The timer stops before the error dialog runs, because exec() has its own event loop in
        // which further ticks would arrive.
        m_timers.KillTimer(TIMER_WATCH);
        theApp.m_bScanFailed = 0;
        m_pProgress->setValue(0);
        CLinkErrorDlg err;
        const int result = m_runLinkError ? m_runLinkError(err) : err.exec();
        if (result == ui::IDOK) {
            if (err.m_bGoOn) {
                // Going on without a link raises the same ready flag as success and asks for the
                // main window.
                theApp.m_bLinkReady = 1;
                hide();
                theApp.m_bShowMain = 1;
            } else {
                m_btnRefresh.setEnabled(true);
            }
        }
        return;
    }
    // The bar shows activity, not a measured share: it runs from 0 to 90, and the next step, 100,
    // wraps to 0.
    int pos = m_pProgress->value() + 10;
    if (pos >= 100)
        pos = 0;
    m_pProgress->setValue(pos);
}

void CConnectDlg::OnRefresh() {
    // Disabled first, so a second click cannot request another scan while this one runs.
    m_btnRefresh.setEnabled(false);
    RequestLinkWord(0, LINK_MODE_SCAN);
    m_timers.SetTimer(TIMER_WATCH, 100);
}

void CConnectDlg::OnCancel() {
    ui::ExitProcess(0);
}

void CConnectDlg::closeEvent(QCloseEvent* event) {
    // Ignoring the event keeps Qt from just hiding the window; closing means leaving the program,
    // as with the cancel button.
    event->ignore();
    OnCancel();
}
