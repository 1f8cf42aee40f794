#include "settings/CameraPadDlg.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QHideEvent>
#include <QMoveEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScreen>

#include "core/ConfApp.h"
#include "core/PageMessage.h"
#include "core/UiText.h"
#include "link/LinkMailbox.h"
#include "link/LinkProtocol.h"
#include "platform/capture/Capture.h"
#include "platform/ui/Font.h"

namespace {

using D = CCameraPadDlg;

const QColor kFill(0xEE, 0xF1, 0xF6);
const QColor kPreviewBack(0x2B, 0x32, 0x40);
const QColor kPreviewGlyph(0x5A, 0x66, 0x80);

// The buttons: id, the word sent on press (0: a speed button, caption only), template
// caption, place.
struct PadKey {
    int id;
    int word;
    const char* text;
    int x, y, w, h;
};
// Rows are found by id, so their order is free. A row with a nonzero word also needs a case in
// HoldButton, and a row with 0 a branch in SpeedButton, because the constructor works on the
// pointer they return. The lowest row ends at 318 + 30 = 348, inside the height of 354.
constexpr PadKey kKeys[] = {
    {D::IDC_VIDUP_BNT, LINK_CMD_CAM_UP, "上", 60, 250, 52, 30},
    {D::IDC_VIDLEFT_BNT, LINK_CMD_CAM_LEFT, "左", 6, 284, 52, 30},
    {D::IDC_VIDRIGHT_BNT, LINK_CMD_CAM_RIGHT, "右", 114, 284, 52, 30},
    {D::IDC_VIDDOWN_BNT, LINK_CMD_CAM_DOWN, "下", 60, 318, 52, 30},
    {D::IDC_VIDNEAR_BNT, LINK_CMD_CAM_ZOOM_IN, "Button5", 176, 250, 66, 30},
    {D::IDC_FARNESS_BNT, LINK_CMD_CAM_ZOOM_OUT, "Button6", 248, 250, 66, 30},
    {D::IDC_APERTUREADD_BNT, LINK_CMD_CAM_IRIS_OPEN, "Button7", 176, 284, 66, 30},
    {D::IDC_APERTUREDEC_BNT, LINK_CMD_CAM_IRIS_CLOSE, "Button8", 248, 284, 66, 30},
    {D::IDC_PACEADD_BNT, 0, "Button9", 176, 318, 66, 30},
    {D::IDC_PACEDEC_BNT, 0, "Button10", 248, 318, 66, 30},
};

const PadKey* FindKey(int id) {
    for (const PadKey& k : kKeys)
        if (k.id == id)
            return &k;
    return nullptr;
}

} // namespace

CCameraPadDlg::CCameraPadDlg(QWidget* owner)
    : CSkinnedDialog(owner, DialogFlags() | Qt::WindowStaysOnTopHint), m_btnDown(this), m_btnUp(this),
      m_btnLeft(this), m_btnRight(this), m_btnZoomIn(this), m_btnZoomOut(this), m_btnIrisOpen(this),
      m_btnIrisClose(this) {
    setObjectName(QStringLiteral("CCameraPadDlg"));
    setModal(false);
    setFixedSize(kWidth, kHeight);
    setFont(ui::MakeFont(QStringLiteral("Arial"), 9));
    SetSkinFill(kFill);
    m_format.bmiHeader = codec::Rgb24Header(kPreviewW, kPreviewH);

    m_pSpeedUp = new QPushButton(this);
    m_pSpeedDown = new QPushButton(this);
    for (const PadKey& k : kKeys) {
        QPushButton* b = k.word ? HoldButton(k.id) : SpeedButton(k.id);
        b->setObjectName(QStringLiteral("IDC_%1").arg(k.id));
        b->setGeometry(k.x, k.y, k.w, k.h);
        b->setText(QString::fromUtf8(k.text));
        b->setAutoDefault(false);
        if (k.word) {
            const int id = k.id;
            connect(HoldButton(id), &CHoldButton::Notify, this,
                    [this, id](int code) { OnCommand(id, code); });
        }
    }
    OnInitDialog();
}

CCameraPadDlg::~CCameraPadDlg() {
    // A camera still moving under a held button is stopped before the pad goes.
    for (const PadKey& k : kKeys)
        if (k.word && HoldButton(k.id)->IsHeld())
            PostLinkCommand(LINK_CMD_CAM_STOP);
    // The capture window is a child widget that the base destructor deletes later. It still exists
    // here, so the driver can be disconnected through it.
    StopPreview();
}

void CCameraPadDlg::OnInitDialog() {
    setWindowTitle(ReadUiText("FrmVidAdj", "DlgVidAdjText"));
    m_btnUp.setText(ReadUiText("FrmVidAdj", "IDC_VIDUP_BNT"));
    m_btnLeft.setText(ReadUiText("FrmVidAdj", "IDC_VIDLEFT_BNT"));
    m_btnRight.setText(ReadUiText("FrmVidAdj", "IDC_VIDRIGHT_BNT"));
    m_btnDown.setText(ReadUiText("FrmVidAdj", "IDC_VIDDOWN_BNT"));
    m_btnZoomIn.setText(ReadUiText("FrmVidAdj", "IDC_VIDNEAR_BNT"));
    m_btnZoomOut.setText(ReadUiText("FrmVidAdj", "IDC_FARNESS_BNT"));
    m_btnIrisOpen.setText(ReadUiText("FrmVidAdj", "IDC_APERTUREADD_BNT"));
    m_btnIrisClose.setText(ReadUiText("FrmVidAdj", "IDC_APERTUREDEC_BNT"));
    m_pSpeedUp->setText(ReadUiText("FrmVidAdj", "IDC_PACEADD_BNT"));
    m_pSpeedDown->setText(ReadUiText("FrmVidAdj", "IDC_PACEDEC_BNT"));
    const QScreen* screen = QGuiApplication::primaryScreen();
    m_nScreenX = screen ? screen->geometry().width() : 0;
    if (!m_hCapture) {
        m_hCapture =
            capture::CreateCaptureWindow(QStringLiteral("Capture Window"), this, 0, 0, kPreviewW, kPreviewH);
        m_hCapture->setObjectName(QStringLiteral("IDC_%1").arg(int(IDC_CAPTURE)));
        m_hCapture->setAccessibleName(ReadUiText("FrmVidAdj", "IDC_CAPTURE"));
        m_hCapture->hide();
    }
}

// Speed buttons and unknown ids both give 0, which OnCommand takes as nothing to send.
int CCameraPadDlg::HoldWord(int id) {
    const PadKey* k = FindKey(id);
    return k ? k->word : 0;
}

void CCameraPadDlg::OnCommand(int id, int code) {
    const int word = HoldWord(id);
    if (word == 0)
        return;
    if (code == HOLDBTN_DOWN)
        m_camera.Move(word);
    else if (code == HOLDBTN_UP)
        m_camera.Stop();
}

void CCameraPadDlg::OnPadCommand(intptr_t /*wParam*/, intptr_t lParam) {
    if (lParam == PAD_DOCK) {
        const QScreen* screen = QGuiApplication::primaryScreen();
        const QPoint origin = screen ? screen->geometry().topLeft() : QPoint();
        // move() places the outer frame; the client keeps its size.
        move(origin.x() + m_nScreenX - frameGeometry().width(), origin.y());
        StartPreview();
    } else if (lParam == PAD_STOP_PREVIEW) {
        StopPreview();
    }
}

bool CCameraPadDlg::StartPreview() {
    if (!capture::IsCaptureWindow(m_hCapture) || !capture::DriverConnect(m_hCapture, 0))
        return false;
    // The pad's own format is requested only when the driver reports one; a refusal does not keep
    // the preview from starting.
    if (capture::GetVideoFormatSize(m_hCapture) > 0)
        capture::SetVideoFormat(m_hCapture, &m_format, int(sizeof m_format));
    m_hCapture->setGeometry(0, 0, kPreviewW, kPreviewH);
    m_hCapture->show();
    // 66 ms between pictures is about 15 a second (1000 / 66).
    capture::PreviewRate(m_hCapture, kPreviewRateMs);
    capture::Preview(m_hCapture, true);
    return capture::PreviewScale(m_hCapture, true);
}

// May run with no preview on: a close calls it, and the hide that follows calls it again. The
// picture is switched off before the driver that feeds it is disconnected.
void CCameraPadDlg::StopPreview() {
    if (!capture::IsCaptureWindow(m_hCapture))
        return;
    capture::Preview(m_hCapture, false);
    capture::DriverDisconnect(m_hCapture);
    m_hCapture->hide();
}

CHoldButton* CCameraPadDlg::HoldButton(int id) {
    switch (id) {
    case IDC_VIDUP_BNT:
        return &m_btnUp;
    case IDC_VIDLEFT_BNT:
        return &m_btnLeft;
    case IDC_VIDRIGHT_BNT:
        return &m_btnRight;
    case IDC_VIDDOWN_BNT:
        return &m_btnDown;
    case IDC_VIDNEAR_BNT:
        return &m_btnZoomIn;
    case IDC_FARNESS_BNT:
        return &m_btnZoomOut;
    case IDC_APERTUREADD_BNT:
        return &m_btnIrisOpen;
    case IDC_APERTUREDEC_BNT:
        return &m_btnIrisClose;
    default:
        return nullptr;
    }
}

QPushButton* CCameraPadDlg::SpeedButton(int id) const {
    if (id == IDC_PACEADD_BNT)
        return m_pSpeedUp;
    if (id == IDC_PACEDEC_BNT)
        return m_pSpeedDown;
    return nullptr;
}

bool CCameraPadDlg::event(QEvent* e) {
    if (const CPageMessage* m = CPageMessage::From(e); m && m->message == WM_CAMERA_PAD_CMD) {
        OnPadCommand(m->wParam, m->lParam);
        return true;
    }
    return CSkinnedDialog::event(e);
}

void CCameraPadDlg::closeEvent(QCloseEvent* e) {
    StopPreview();
    // The page hides the pad and sets its camera button back.
    SendPageMessage(theApp.m_hDiscussionPage, WM_DISCUSS_NOTIFY, 2, 2);
    CSkinnedDialog::closeEvent(e);
}

// Catches the page's hide() as well as a close. Showing the pad again does not bring the picture
// back; that takes a new PAD_DOCK.
void CCameraPadDlg::hideEvent(QHideEvent* e) {
    StopPreview();
    CSkinnedDialog::hideEvent(e);
}

void CCameraPadDlg::moveEvent(QMoveEvent* e) {
    CSkinnedDialog::moveEvent(e);
    update();
}

void CCameraPadDlg::paintEvent(QPaintEvent* e) {
    CSkinnedDialog::paintEvent(e);
    // The preview area while no picture covers it: a dark panel with a camera outline.
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF area(0, 0, kPreviewW, kPreviewH);
    p.fillRect(area, kPreviewBack);
    p.setPen(QPen(kPreviewGlyph, 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    const QPointF c = area.center();
    // The centre is (160, 120), so the body spans x 114 to 186 and y 92 to 148. The lens path
    // starts at x 186, on the body's right edge, and widens to x 208.
    p.drawRoundedRect(QRectF(c.x() - 46, c.y() - 28, 72, 56), 8, 8);
    p.drawEllipse(QPointF(c.x() - 10, c.y()), 16, 16);
    QPainterPath lens;
    lens.moveTo(c.x() + 26, c.y() - 12);
    lens.lineTo(c.x() + 48, c.y() - 24);
    lens.lineTo(c.x() + 48, c.y() + 24);
    lens.lineTo(c.x() + 26, c.y() + 12);
    lens.closeSubpath();
    p.drawPath(lens);
    p.setPen(QPen(QColor(0xB8, 0xC2, 0xD4), 1));
    // The half pixel centres the thin pen on pixel row 240, the first below the preview. On a
    // whole coordinate, antialiasing would smear the line over two rows.
    p.drawLine(QPointF(0, kPreviewH + 0.5), QPointF(kWidth, kPreviewH + 0.5));
}
