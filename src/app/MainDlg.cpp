#include "app/MainDlg.h"

#include <QApplication>
#include <QEventLoop>
#include <QGraphicsOpacityEffect>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QTimer>
#include <optional>

#include "app/LineCheckDlg.h"
#include "app/LoginDlg.h"
#include "controls/LinkDownMark.h"
#include "core/Built.h"
#include "core/ConfApp.h"
#include "core/DbError.h"
#include "core/Help.h"
#include "core/UiText.h"
#include "meeting/HoldMeetingDlg.h"
#include "meeting/ProcedureMark.h"
#include "platform/text/SafeName.h"
#include "platform/text/TextNum.h"
#include "platform/ui/Font.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/ProcessExit.h"
#include "post/PostMeetingDlg.h"
#include "prep/PreMeetingDlg.h"
#include "screen/ScreenDlg.h"
#include "settings/SystemSetDlg.h"

namespace {

// Place of each button (112 x 112 discs) and its label, in the set-up order
// 1004, 1005, 1006, 1008, 1003, 1007, 1307.
struct ButtonPlace {
    int id;
    int x, y;
    int hover, normal, pressed;
    int label;
};
constexpr ButtonPlace kPlaces[] = {
    {CMainDlg::IDC_PREMEETING, 185, 214, 186, 185, 231, 1393},
    {CMainDlg::IDC_HOLDMEETING, 366, 214, 200, 199, 232, 1394},
    {CMainDlg::IDC_POSTMEETING, 546, 214, 202, 201, 234, 1395},
    {CMainDlg::IDC_EXIT, 682, 398, 204, 203, 235, 1396},
    {CMainDlg::IDC_LINECHECK, 230, 398, 206, 205, 233, 1397},
    {CMainDlg::IDC_SYSTEMSET, 727, 214, 208, 207, 236, 1392},
    {CMainDlg::IDC_HELP, 456, 398, 229, 228, 230, 1398},
};
constexpr int kButtonSize = 112;

// Runs the module's dialog modally, without a parent (it stands alone on screen while
// the main window is hidden); no runner for a dialog not in this build.
template <class Dlg> CMainDlg::ModuleRunner RunnerFor() {
    if constexpr (IsBuilt<Dlg>())
        return [] {
            // The reads of the module's opening give at most one database message;
            // what the operator does in it afterwards has messages of its own.
            std::optional<DbOneMessage> opening(std::in_place);
            Dlg dlg;
            opening.reset();
            return dlg.exec();
        };
    else
        return {};
}

// The modal modules: button, the result with which the module ends normally, runner.
// Plugging a module in is its runner here: RunnerFor<CTheModuleDlg>().
std::vector<CMainDlg::Module> ModuleTable() {
    return {
        {CMainDlg::IDC_PREMEETING, ui::IDOK, RunnerFor<CPreMeetingDlg>()},
        {CMainDlg::IDC_HOLDMEETING, ui::IDCANCEL, RunnerFor<CHoldMeetingDlg>()},
        {CMainDlg::IDC_POSTMEETING, ui::IDCANCEL, RunnerFor<CPostMeetingDlg>()},
        {CMainDlg::IDC_SYSTEMSET, ui::IDOK, RunnerFor<CSystemSetDlg>()},
    };
}

} // namespace

CMainDlg::CMainDlg(QWidget* parent)
    : CSkinnedDialog(parent,
                     Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                         Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint,
                     DialogKeys::Default),
      m_connectDlg(this), m_btnLineCheck(this), m_btnPreMeeting(this), m_btnHoldMeeting(this),
      m_btnPostMeeting(this), m_btnSettings(this), m_btnExit(this), m_btnHelp(this), m_link(this),
      m_property(CConfApp::InstanceName()), m_modules(ModuleTable()) {
    theApp.m_pMainWnd = this;
    setWindowTitle(QStringLiteral("电脑会议管理系统"));
    // The picture named by the Manage row, only as a plain name inside System/photo; it
    // is read on the first paint, never again.
    SetSkinFile(text::PathInFolder(theApp.AppPath(QStringLiteral("/System/photo")), theApp.m_strMainBitmap),
                QColor(0xEE, 0xF2, 0xF8));
    const QFont labelFont = ui::MakeFont(QStringLiteral("Arial"), 15);
    for (int i = 0; i < 7; ++i)
        m_pLabels[i] = AddLabel(QRect(), QString(), labelFont, Qt::black, Qt::AlignHCenter | Qt::AlignTop);
    connect(&m_btnLineCheck, &QAbstractButton::clicked, this, &CMainDlg::OnLineCheck);
    connect(&m_btnPreMeeting, &QAbstractButton::clicked, this, &CMainDlg::OnPreMeeting);
    connect(&m_btnHoldMeeting, &QAbstractButton::clicked, this, &CMainDlg::OnHoldMeeting);
    connect(&m_btnPostMeeting, &QAbstractButton::clicked, this, &CMainDlg::OnPostMeeting);
    connect(&m_btnSettings, &QAbstractButton::clicked, this, &CMainDlg::OnSystemSet);
    connect(&m_btnExit, &QAbstractButton::clicked, this, &CMainDlg::OnExit);
    connect(&m_btnHelp, &QAbstractButton::clicked, this, &CMainDlg::OnHelp);
    for (const Module& m : m_modules)
        EnableModuleButton(m.button, bool(m.run));
    m_pLinkDownMark = new CLinkDownMark(this);
    m_pLinkDownMark->setGeometry(362, 600, 300, 44);
}

CMainDlg::~CMainDlg() = default;

CHoverButton* CMainDlg::Button(int id) {
    switch (id) {
    case IDC_LINECHECK:
        return &m_btnLineCheck;
    case IDC_PREMEETING:
        return &m_btnPreMeeting;
    case IDC_HOLDMEETING:
        return &m_btnHoldMeeting;
    case IDC_POSTMEETING:
        return &m_btnPostMeeting;
    case IDC_SYSTEMSET:
        return &m_btnSettings;
    case IDC_EXIT:
        return &m_btnExit;
    case IDC_HELP:
        return &m_btnHelp;
    default:
        return nullptr;
    }
}

QLabel* CMainDlg::Label(int id) {
    for (int i = 0; i < 7; ++i)
        if (kPlaces[i].id == id)
            return m_pLabels[i];
    return nullptr;
}

int CMainDlg::DoModal() {
    OnInitDialog();
    int result = QDialog::Rejected;
    QEventLoop loop;
    connect(this, &QDialog::finished, &loop, [&](int r) {
        result = r;
        loop.quit();
    });
    loop.exec();
    return result;
}

void CMainDlg::SetUpWindow() {
    // 2. Hidden at (0, 0) until the link shows it.
    move(0, 0);
    setFixedSize(1024, 741);
    hide();

    // 3. Texts.
    Label(IDC_SYSTEMSET)->setText(ReadUiText("FrmMain", "IDC_STATIC_BTNSYSET"));
    Label(IDC_PREMEETING)->setText(ReadUiText("FrmMain", "IDC_STATIC_BTNMEEFIT"));
    Label(IDC_HOLDMEETING)->setText(ReadUiText("FrmMain", "IDC_STATIC_BTNMEESTART"));
    Label(IDC_POSTMEETING)->setText(ReadUiText("FrmMain", "IDC_STATIC_BTNMEEMANAGE"));
    Label(IDC_EXIT)->setText(ReadUiText("FrmMain", "IDC_STATIC_BTNEXITSYTEM"));
    Label(IDC_HELP)->setText(ReadUiText("FrmMain", "IDC_STATIC_BTNHELP"));
    Label(IDC_LINECHECK)->setText(ReadUiText("FrmMain", "IDC_STATIC_BTNLISTIST"));
    m_strMsgCaption = ReadUiText("FrmMain", "Msgclew");
    m_strMsgExit = ReadUiText("FrmMain", "MsgExit");
    m_strTitle = ReadUiText("FrmMain", "DlgName");
    m_strMsgScreenSize = ReadUiText("FrmMain", "MsgSceSizeErr");
    m_strMsgLinkLost = ReadUiText("LinkState", "MsgLinkLost");
    m_strMsgLinkBack = ReadUiText("LinkState", "MsgLinkBack");
    setWindowTitle(m_strTitle);

    // 4. The seven buttons, each named after its label for assistive technology.
    for (int i = 0; i < 7; ++i) {
        const ButtonPlace& place = kPlaces[i];
        CHoverButton* b = Button(place.id);
        b->setGeometry(place.x, place.y, kButtonSize, kButtonSize);
        const QRect r = b->geometry();
        b->SetBackground(184, r.left(), r.top(), r.right() + 1, r.bottom() + 1);
        b->SetRegionBitmap(198, 1);
        b->SetMaskBitmap(198, 1);
        b->SetBitmaps(place.hover, place.normal, place.pressed);
        b->SetText(m_pLabels[i]->text());
        m_pLabels[i]->setGeometry(place.x - 44, place.y + kButtonSize + 8, kButtonSize + 88, 30);
    }
}

void CMainDlg::OnInitDialog() {
    SetUpWindow();

    // 6. The window property: a second start finds and raises this window.
    m_property.Set([this] {
        if (isMinimized())
            showNormal();
        raise();
        activateWindow();
    });

    // 7. Serial buffers.
    m_link.AttachBuffers();

    // 8. Login: anything but a correct password ends the process.
    {
        CLoginDlg login;
        if (login.exec() != ui::IDOK) {
            ui::ExitProcess(0);
            return;
        }
    }

    // A sign-in or vote that ran when the program last ended abnormally left its mark:
    // the operator learns which stored result is partial.
    procmark::ReportInterrupted(nullptr, m_strMsgCaption);

    // 5. The secondary screen: hidden, its text panel the one shown later. Made after
    // the login (nothing reaches it before), so that the login comes up sooner.
    CScreenDlg* screen = CScreenDlg::CreateScreenWindow();
    screen->hide();
    screen->m_wndChart.hide();
    screen->m_wndGrid.hide();

    // 9. The settings row.
    m_sysBasicSet.SetDbPath(QStringLiteral("/System/SystemData.mdb"));
    m_sysBasicSet.Load();
    theApp.SetUnitCounts(text::WToI(m_sysBasicSet.m_strcellnum), text::WToI(m_sysBasicSet.m_strcinnum));
    m_link.m_nComHigh = text::WToI(m_sysBasicSet.m_strcomHigh);
    m_link.m_nComLow = text::WToI(m_sysBasicSet.m_strcomlow);

    // 10. - 12. The connect dialog, then the first link request and the tick.
    m_connectDlg.Start();
    m_link.Start();
}

void CMainDlg::HideConnectDialog() {
    m_connectDlg.hide();
}

void CMainDlg::HideMain() {
    hide();
}

void CMainDlg::ShowMainCentered() {
    QTimer::singleShot(0, this, [this] { ShowCentered(); });
}

void CMainDlg::LinkStateChanged(bool down) {
    m_pLinkDownMark->Follow();
    QTimer::singleShot(0, this, [this, down] {
        QWidget* front = QApplication::activeModalWidget();
        if (!front)
            front = isVisible() ? this : nullptr;
        // One notice that does not wait: a port that comes and goes replaces its text
        // (in front, where the operator is now) instead of stacking boxes.
        m_pLinkNotice = std::make_unique<ui::Notice>(); // the earlier one closes
        m_pLinkNotice->Show(front, down ? m_strMsgLinkLost : m_strMsgLinkBack, m_strMsgCaption,
                            ui::MB_OK | (down ? ui::MB_ICONWARNING : ui::MB_ICONINFORMATION));
    });
}

void CMainDlg::ShowCentered() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    ShowCenteredOn(screen ? screen->geometry() : QRect(0, 0, 1024, 768));
}

QPoint CMainDlg::CenteredPosition(const QRect& g) {
    // Integer division truncating toward zero, as the window system's arithmetic did.
    return QPoint(g.x() + (g.width() - 1024) / 2, g.y() + (g.height() - 741) / 2 - 16);
}

void CMainDlg::ShowCenteredOn(const QRect& g) {
    const int w = g.width();
    if (w < 1024)
        ui::MessageBox(this, m_strMsgScreenSize, m_strMsgCaption, ui::MB_OK);
    move(CenteredPosition(g));
    setFixedSize(1024, 741);
    update();
    show();
}

void CMainDlg::OnLineCheck() {
    theApp.m_bHideMain = 1;
    // A top-level window of its own: hiding the main window must not hide it.
    QPointer<CMainDlg> self(this);
    auto* dlg = new CLineCheckDlg(nullptr, [self](int flag) {
        if (self)
            self->SetTickPeriod(flag);
    });
    m_hLineCheckWnd = dlg;
    dlg->show();
}

const CMainDlg::Module* CMainDlg::ModuleOf(int button) const {
    for (const Module& m : m_modules)
        if (m.button == button)
            return &m;
    return nullptr;
}

void CMainDlg::EnableModuleButton(int button, bool enable) {
    CHoverButton* b = Button(button);
    QLabel* label = Label(button);
    b->setEnabled(enable);
    QPalette pal = label->palette();
    // A module this build does not have stays visible, dimmed, but cannot be used.
    pal.setColor(QPalette::WindowText, enable ? QColor(Qt::black) : QColor(0x70, 0x70, 0x70));
    label->setPalette(pal);
    if (enable) {
        b->setGraphicsEffect(nullptr);
        return;
    }
    auto* dim = new QGraphicsOpacityEffect(b);
    dim->setOpacity(0.35);
    b->setGraphicsEffect(dim);
}

void CMainDlg::SetModuleRunner(int button, ModuleRunner run) {
    for (Module& m : m_modules)
        if (m.button == button) {
            m.run = std::move(run);
            EnableModuleButton(button, bool(m.run));
        }
}

int CMainDlg::NormalisedResult(int result) {
    return result == QDialog::Rejected ? int(ui::IDCANCEL) : result;
}

void CMainDlg::ModuleReturned(int button, int result) {
    const Module* m = ModuleOf(button);
    if (m && NormalisedResult(result) == m->normalEnd)
        theApp.m_bShowMain = 1;
}

void CMainDlg::RunModule(int button) {
    const Module* m = ModuleOf(button);
    if (!m || !m->run)
        return;
    theApp.m_bHideMain = 1;
    const ModuleRunner run = m->run; // the table may change while the module runs
    const int result = run();
    ModuleReturned(button, result);
}

void CMainDlg::OnPreMeeting() {
    RunModule(IDC_PREMEETING);
}
void CMainDlg::OnHoldMeeting() {
    RunModule(IDC_HOLDMEETING);
}
void CMainDlg::OnPostMeeting() {
    RunModule(IDC_POSTMEETING);
}
void CMainDlg::OnSystemSet() {
    RunModule(IDC_SYSTEMSET);
}

void CMainDlg::OnHelp() {
    OpenHelpDocument();
}

void CMainDlg::OnExit() {
    if (ui::MessageBox(this, m_strMsgExit, m_strMsgCaption, ui::MB_YESNO | ui::MB_ICONINFORMATION) ==
        ui::IDYES)
        ui::ExitProcess(0);
}
