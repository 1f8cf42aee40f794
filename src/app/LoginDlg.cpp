#include "app/LoginDlg.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>

#include "core/ConfApp.h"
#include "core/DbError.h"
#include "core/Password.h"
#include "core/UiText.h"
#include "platform/ui/Font.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/ProcessExit.h"
#include "platform/ui/SysColor.h"

namespace {
constexpr ControlPlace kPlaces[] = {
    {CLoginDlg::IDC_PROMPT, 166, 180, 320, 45},
    {CLoginDlg::IDC_PASSWORD, 166, 220, 320, 45},
    {CLoginDlg::IDC_LOGIN, 196, 308, 110, 40},
    {CLoginDlg::IDC_EXIT, 350, 308, 110, 40},
};
} // namespace

CLoginDlg::CLoginDlg(QWidget* parent)
    : CSkinnedDialog(parent, DialogFlags() | Qt::WindowMinimizeButtonHint | Qt::WindowStaysOnTopHint),
      m_btnLogin(this), m_btnExit(this) {
    setFixedSize(654, 435);
    // The picture shows its top-left 654 x 435; without it, the button face.
    SetSkinFile(theApp.AppPath(QStringLiteral("/System/photo/LumarBmp.bmp")),
                ui::SysColor(ui::COLOR_BTNFACE));

    m_pPrompt = AddLabel(PlaceOf(kPlaces, IDC_PROMPT), QStringLiteral("请输入密码："),
                         ui::MakeFont(QStringLiteral("黑体"), 15), Qt::black, Qt::AlignCenter);

    m_pPassword = new QLineEdit(this);
    m_pPassword->setObjectName(QStringLiteral("password"));
    m_pPassword->setEchoMode(QLineEdit::Password);
    // Longer input is cut by the field itself, so OnLogin gets at most 50 characters.
    m_pPassword->setMaxLength(50);
    m_pPassword->setGeometry(PlaceOf(kPlaces, IDC_PASSWORD));
    m_pPassword->setFont(ui::MakeFont(QStringLiteral("黑体"), 25));
    // Black on the button face.
    QPalette pal = m_pPassword->palette();
    pal.setColor(QPalette::Base, ui::SysColor(ui::COLOR_BTNFACE));
    pal.setColor(QPalette::Text, Qt::black);
    m_pPassword->setPalette(pal);
    m_pPrompt->setBuddy(m_pPassword);

    m_btnLogin.setGeometry(PlaceOf(kPlaces, IDC_LOGIN));
    m_btnExit.setGeometry(PlaceOf(kPlaces, IDC_EXIT));

    // Texts, in the order the dialog reads them.
    m_strBtnOk = ReadUiText("FrmPass", "BtnOK");
    m_strBtnExit = ReadUiText("FrmPass", "BtnExit");
    m_strPassErr = ReadUiText("FrmPass", "PassErr");
    m_strClew = ReadUiText("FrmPass", "clew");
    m_pPrompt->setText(ReadUiText("FrmPass", "ClewPass"));
    setWindowTitle(ReadUiText("FrmPass", "DlgName"));

    // Both buttons share one look; only the text differs, chosen by comparing the address.
    for (CRoundButton* b : {&m_btnLogin, &m_btnExit}) {
        b->SetText(b == &m_btnLogin ? m_strBtnOk : m_strBtnExit);
        b->SetFont(130, QStringLiteral("微软雅黑"));
        b->SetTextColor(0xFFFFFF);
        b->SetDisabledTextColor(0xFFFFFF);
        b->SetFaceColor(0x616161);
        b->SetHoverColor(0x3E3E3E);
        b->SetPressedColor(0x0101D8);
        b->SetDisabledColor(0x0101D8);
    }
    connect(&m_btnLogin, &QAbstractButton::clicked, this, &CLoginDlg::OnLogin);
    connect(&m_btnExit, &QAbstractButton::clicked, this, &CLoginDlg::OnExit);
    // The operator can type at once without clicking into the field.
    m_pPassword->setFocus();
}

CLoginDlg::~CLoginDlg() = default;

void CLoginDlg::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Centred again at each show. On a 1920 x 1080 screen at the origin, the 654 x 435 window goes
    // to (633, 322), the half pixel being dropped.
    if (QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen()) {
        const QRect g = s->geometry();
        move(g.x() + (g.width() - width()) / 2, g.y() + (g.height() - height()) / 2);
    }
}

void CLoginDlg::OnLogin() {
    m_strPassword = m_pPassword->text();
    m_sysSet.SetDbPath(QStringLiteral("/System/SystemData.mdb"));
    bool found = false;
    QString dbError;
    {
        DbErrorCollector errors;
        found = m_sysSet.Load();
        dbError = errors.First();
    }
    password::Check check = password::Check::Wrong;
    if (found) {
        check = password::Verify(m_strPassword, m_sysSet.m_strUserPass);
    } else {
        // Without the settings row the stored password reads as empty: only the empty
        // password logs in, and the operator is told what is missing (or why the row
        // could not be read).
        ui::MessageBox(
            this,
            !dbError.isEmpty()
                ? dbError
                : DbText("MsgNoSettingsRow",
                         "The system database \"%1\" has no settings row (table sysbasicset, Tag \"tag\"): "
                         "the password is taken as empty, and the settings cannot be stored.")
                      .arg(theApp.AppPath(QStringLiteral("/System/SystemData.mdb"))),
            !dbError.isEmpty() ? ui::ApplicationTitle() : m_strClew, ui::MB_OK | ui::MB_ICONWARNING);
        if (m_strPassword.isEmpty())
            check = password::Check::Right;
    }
    if (check == password::Check::Wrong) {
        ui::MessageBox(this, m_strPassErr, m_strClew, ui::MB_OK | ui::MB_ICONINFORMATION);
        m_strPassword.clear();
        m_pPassword->clear();
        return;
    }
    if (check == password::Check::RightPlain)
        m_sysSet.StorePassword(m_strPassword); // an older database: keep only the hash from now on
    done(ui::IDOK);
}

void CLoginDlg::OnExit() {
    ui::ExitProcess(0);
    reject(); // reached only when a test has taken over the exit
}

void CLoginDlg::closeEvent(QCloseEvent* event) {
    // Qt must not close the dialog by itself here; what happens next is left to OnExit.
    event->ignore();
    OnExit();
}
