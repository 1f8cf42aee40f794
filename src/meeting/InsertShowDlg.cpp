#include "meeting/InsertShowDlg.h"

#include <QApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QSaveFile>
#include <QScreen>

#include "controls/DialogHelpers.h"
#include "core/ConfApp.h"
#include "core/UiText.h"
#include "platform/rtf/Rtf.h"
#include "platform/ui/Font.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/WindowPlacement.h"
#include "screen/ScreenDlg.h"

namespace {

// The bytes run blue, green, red: 0xEEE9EB is red EB, green E9, blue EE.
constexpr ui::COLORREF kBrush = 0xEEE9EB;

} // namespace

// Template 221 in pixels (800 x 400): the text field over the full width, the two
// buttons below it.
const ControlPlace CInsertShowDlg::kPlaces[] = {
    {IDC_INSERT_TEXT, 10, 10, 780, 326},
    {IDC_SEND_INSBNT, 240, 348, 180, 36},
    {IDC_EXIT, 440, 348, 120, 36},
};

CInsertShowDlg::CInsertShowDlg(QWidget* parent)
    : CSkinnedDialog(parent, Qt::Dialog | Qt::FramelessWindowHint, DialogKeys::Default), m_richText(this),
      m_btnSend(this), m_btnExit(this) {
    setFont(ui::MakeFont(QStringLiteral("Arial"), 9));
    SetSkinFill(ui::ToQColor(kBrush));
    resize(800, 400);
    m_richText.setGeometry(PlaceOf(kPlaces, IDC_INSERT_TEXT));
    m_btnSend.setGeometry(PlaceOf(kPlaces, IDC_SEND_INSBNT));
    m_btnSend.SetText(QStringLiteral("发送到副屏幕"));
    m_btnExit.setGeometry(PlaceOf(kPlaces, IDC_EXIT));
    m_btnExit.SetText(QStringLiteral("退出"));
    // Push buttons in a QDialog are auto-default, so without this Enter could press one of them.
    for (CGradientButton* b : {&m_btnSend, &m_btnExit}) {
        b->setAutoDefault(false);
        b->setDefault(false);
    }
    connect(&m_btnSend, &QAbstractButton::clicked, this, &CInsertShowDlg::OnSendToScreen);
    connect(&m_btnExit, &QAbstractButton::clicked, this, &CInsertShowDlg::OnExit);
    // Installed on the application because key events go to the focused child, not to the dialog;
    // eventFilter therefore has to sort out foreign widgets itself.
    qApp->installEventFilter(this);
    OnInitDialog();
}

CInsertShowDlg::~CInsertShowDlg() {
    if (qApp)
        qApp->removeEventFilter(this);
    ReleaseScreen();
}

// The inserted text stays on the screen after the dialog closes, but other pages may
// replace it again.
void CInsertShowDlg::ReleaseScreen() {
    if (m_bHoldsScreen && theApp.m_pScreenWnd)
        theApp.m_pScreenWnd->SetInsertShowing(false);
    m_bHoldsScreen = false;
}

void CInsertShowDlg::hideEvent(QHideEvent* event) {
    ReleaseScreen();
    CSkinnedDialog::hideEvent(event);
}

void CInsertShowDlg::OnInitDialog() {
    m_btnSend.SetText(ReadUiText("FrmInser", "IDC_SEND_INSBNT"));
    m_btnExit.SetText(ReadUiText("FrmInser", "IDOK"));
    m_richText.setAccessibleName(m_btnSend.text());
    m_richText.m_strMenuUndo = ReadUiText("Public", "RiceUndo");
    m_richText.m_strMenuCut = ReadUiText("Public", "RiceCut");
    m_richText.m_strMenuCopy = ReadUiText("Public", "RiceCopy");
    m_richText.m_strMenuPaste = ReadUiText("Public", "RicePaste");
    m_richText.m_strMenuClear = ReadUiText("Public", "RiceClear");
    m_richText.m_strMenuSelectAll = ReadUiText("Public", "RiceSele");
    m_richText.m_strMenuFont = ReadUiText("Public", "RiceSetFont");
    for (CGradientButton* b : {&m_btnSend, &m_btnExit}) {
        b->SetShade(CGradientButton::SHS_HARDBUMP, 0, 100, 5, 0xFF0000);
        b->SetFlatFocus(1);
        b->SetColor(COwnerDrawButton::BTNST_COLOR_FG_OUT, 0);
    }
}

void CInsertShowDlg::showEvent(QShowEvent* event) {
    CSkinnedDialog::showEvent(event);
    if (m_bInitDone)
        return;
    m_bInitDone = true;
    // Centred on the primary screen.
    ui::CentreInsideScreen(this);
}

QString CInsertShowDlg::InsertFilePath() {
    return theApp.AppPath(QStringLiteral("/System/insretview.rtf"));
}

void CInsertShowDlg::OnSendToScreen() {
    CScreenDlg* screen = theApp.m_pScreenWnd;
    if (screen)
        screen->ShowTextPanel();

    const QString path = InsertFilePath();
    QString error;
    QSaveFile file(path);
    bool written = file.open(QIODevice::WriteOnly);
    if (!written)
        error = file.errorString();
    else if (!m_richText.StreamOutRtf(file, &error))
        written = false;
    if (written && !file.commit()) {
        written = false;
        error = file.errorString();
    }
    if (!written)
        file.cancelWriting();
    m_richText.SetModify(false);

    if (screen) {
        if (written) {
            screen->LoadRtfFile(path);
        } else {
            // The screen shows the text even though its file could not be written.
            rtf::ReadBytes(rtf::WriteBytes(*m_richText.document()), screen->m_wndText.document());
            screen->m_wndText.SetModify(false);
        }
    }
    setWindowTitle(QStringLiteral("MyRtf - ") + path);
    if (screen) {
        screen->SetTextBackColor(m_clrBack);
        screen->SetTextColor(m_clrScreenText);
        screen->SetInsertShowing(true);
        m_bHoldsScreen = true;
    }
    if (!written)
        ui::MessageBox(this,
                       ReadUiText("FrmInser", "MsgSaveErr") + QStringLiteral("\n") + path +
                           QStringLiteral("\n") + error,
                       ReadUiText("FrmInser", "MsgClew"), ui::MB_OK | ui::MB_ICONWARNING);
}

void CInsertShowDlg::OnExit() {
    done(ui::IDOK);
}

// Escape never ends the dialog; Enter is a new line in the text field and nothing
// anywhere else.
bool CInsertShowDlg::eventFilter(QObject* watched, QEvent* event) {
    if (!IsDialogKeyEvent(event) || !watched->isWidgetType())
        return false;
    auto* w = static_cast<QWidget*>(watched);
    // isAncestorOf is true only within one window, so a message box opened over this dialog keeps
    // its own Enter and Escape.
    if (w != this && !isAncestorOf(w))
        return false;
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key != Qt::Key_Escape && (w == &m_richText || m_richText.isAncestorOf(w)))
        return false;
    // Returning true alone is not enough: Qt offers a key event that is not accepted to the parent
    // widget next.
    event->accept();
    return true;
}
