#include "settings/SystemSetDlg.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QLabel>
#include <QPixmap>
#include <QScreen>
#include <QShowEvent>

#include "controls/ResPicture.h"
#include "core/Built.h"
#include "core/ConfApp.h"
#include "core/DbError.h"
#include "core/UiText.h"
#include "platform/text/TextNum.h"
#include "platform/ui/Font.h"
#include "platform/ui/MessageBox.h"

namespace {

using D = CSystemSetDlg;

constexpr int kSkin = 190;
// The indicators' pictures, in the order of the pages.
constexpr int kIndicatorPictures[3] = {267, 268, 269};
// The order must also follow the Page enum: the constructor fills m_pIndicator by position from
// this table, and ShowPage reads it by Page value.
constexpr int kIndicatorIds[3] = {D::IDC_MARK_BASIC, D::IDC_MARK_VIDEO, D::IDC_MARK_SEAT};

// Places in the dialog; the heading and the status line grow to the width of their text.
constexpr ControlPlace kPlaces[] = {
    {D::IDC_BASIC_SETUP, 20, 60, 150, 50},  {D::IDC_VIDEO_SETUP, 20, 160, 150, 50},
    {D::IDC_AROOM_SETUP, 20, 260, 150, 50}, {D::IDC_SYSTEM_EXIT, 20, 550, 150, 50},
    {D::IDC_STATIC_SYSSET, 20, 5, 170, 30}, {D::IDC_STATUS, 205, 5, 810, 30},
    {D::IDC_MARK_BASIC, 176, 72, 25, 25},   {D::IDC_MARK_VIDEO, 176, 172, 25, 25},
    {D::IDC_MARK_SEAT, 176, 272, 25, 25},
};
// The pages: voting-only systems show the basic page alone, a little to the right.
constexpr QRect kVideoPage(205, 40, 810, 672);
constexpr QRect kBasicPage(205, 40, 810, 660);
// Starts 45 further right than kBasicPage and is 40 narrower, so its right edge is 250 + 770 =
// 1020, still inside the dialog's 1024.
constexpr QRect kBasicPageAlone(250, 40, 770, 660);
// The canvas ends at 40 + 550 = 590, exactly where the toolbar below begins; a change to one
// height has to be carried over to the other rectangle.
constexpr QRect kSeatCanvas(205, 40, 810, 550);
constexpr QRect kSeatTool(205, 590, 810, 106);

} // namespace

CSystemSetDlg::CSystemSetDlg(QWidget* parent)
    : CSkinnedDialog(parent), m_btnExit(this), m_btnSeat(this), m_btnVideo(this), m_btnBasic(this) {
    setObjectName(QStringLiteral("CSystemSetDlg"));
    // Every control and page sits at absolute coordinates, so the size is fixed and no layout is
    // needed.
    setFixedSize(1024, 741);
    SetSkinPicture(kSkin, QColor(0xEB, 0xE9, 0xEE));

    const QFont captionFont = ui::MakeFont(QStringLiteral("Arial"), 18);
    m_pHeading = new QLabel(QStringLiteral("系统设置"), this);
    m_pStatus = new QLabel(QStringLiteral("系统设置-基本设置"), this);
    m_pHeading->setObjectName(QStringLiteral("IDC_STATIC_SYSSET"));
    m_pStatus->setObjectName(QStringLiteral("IDC_STATUS"));
    m_pHeading->setGeometry(PlaceOf(kPlaces, IDC_STATIC_SYSSET));
    m_pStatus->setGeometry(PlaceOf(kPlaces, IDC_STATUS));
    for (QLabel* l : {m_pHeading, m_pStatus}) {
        l->setFont(captionFont);
        l->setAlignment(Qt::AlignCenter);
        l->setStyleSheet(QStringLiteral("QLabel { color: #FFFFFF; background-color: #D80101; }"));
    }
    for (int i = 0; i < 3; ++i) {
        m_pIndicator[i] = new QLabel(this);
        m_pIndicator[i]->setObjectName(QStringLiteral("IDC_%1").arg(kIndicatorIds[i]));
        m_pIndicator[i]->setGeometry(PlaceOf(kPlaces, kIndicatorIds[i]));
        m_pIndicator[i]->setPixmap(QPixmap::fromImage(LoadResImage(kIndicatorPictures[i])));
    }
    m_btnBasic.setObjectName(QStringLiteral("IDC_BASIC_SETUP"));
    m_btnVideo.setObjectName(QStringLiteral("IDC_VIDEO_SETUP"));
    m_btnSeat.setObjectName(QStringLiteral("IDC_AROOM_SETUP"));
    m_btnExit.setObjectName(QStringLiteral("IDC_SYSTEM_EXIT"));
    connect(&m_btnBasic, &QAbstractButton::clicked, this, &CSystemSetDlg::OnBasicPage);
    connect(&m_btnVideo, &QAbstractButton::clicked, this, &CSystemSetDlg::OnVideoPage);
    connect(&m_btnSeat, &QAbstractButton::clicked, this, &CSystemSetDlg::OnSeatPage);
    connect(&m_btnExit, &QAbstractButton::clicked, this, &CSystemSetDlg::OnExit);
    // The basic page has no pointer to this class; it reports a new unit count through this
    // callback, set before the page is created.
    m_basicPage.m_fnUnitCountChanged = [this] { OnUnitCountChanged(); };

    // Comes last because it writes into the labels and indicators made above.
    OnInitDialog();
}

// The pages and buttons are members and Qt children at once. Members are destroyed before the
// QWidget base deletes its remaining children, so each one has left the child list by then and is
// not deleted twice.
CSystemSetDlg::~CSystemSetDlg() = default;

void CSystemSetDlg::OnInitDialog() {
    // 2. Texts.
    m_strBtnBasic = ReadUiText("FrmSysset", "IDC_BASIC_SETUP");
    m_strBtnVideo = ReadUiText("FrmSysset", "IDC_VIDEO_SETUP");
    m_strBtnSeat = ReadUiText("FrmSysset", "IDC_AROOM_SETUP");
    m_strBtnExit = ReadUiText("FrmSysset", "IDC_SYSTEM_EXIT");
    SetCaptionText(m_pHeading, ReadUiText("FrmSysset", "IDC_STATIC_SYSSET"));
    m_strMsgBasic = ReadUiText("FrmSysset", "MsgClew1");
    m_strMsgVideo = ReadUiText("FrmSysset", "MsgClew2");
    m_strMsgSeat = ReadUiText("FrmSysset", "MsgClew3");
    SetCaptionText(m_pStatus, m_strMsgBasic);
    setWindowTitle(ReadUiText("FrmSysset", "DlgName"));
    m_strMsgBusy = ReadUiText("FrmSysset", "MsgErrClew");
    m_strMsgCaption = ReadUiText("FrmSysset", "MsgClew ");

    // 3, 4. The buttons.
    m_btnBasic.SetStandardLook(m_strBtnBasic, 130);
    m_btnVideo.SetStandardLook(m_strBtnVideo, 130);
    m_btnSeat.SetStandardLook(m_strBtnSeat, 130);
    m_btnExit.SetStandardLook(m_strBtnExit, 130);
    m_btnBasic.setGeometry(PlaceOf(kPlaces, IDC_BASIC_SETUP));
    m_btnVideo.setGeometry(PlaceOf(kPlaces, IDC_VIDEO_SETUP));
    m_btnSeat.setGeometry(PlaceOf(kPlaces, IDC_AROOM_SETUP));
    m_btnExit.setGeometry(PlaceOf(kPlaces, IDC_SYSTEM_EXIT));
    // The indicators are named after the page they mark.
    m_pIndicator[PageBasic]->setAccessibleName(m_strBtnBasic);
    m_pIndicator[PageVideo]->setAccessibleName(m_strBtnVideo);
    m_pIndicator[PageSeat]->setAccessibleName(m_strBtnSeat);

    // 5. The pages of the system type. Any type but 0 and 2 (voting-only systems, and
    // a type this program does not know) gets the basic page alone. The pages' reads
    // of the settings row give at most one database message, however many fail.
    DbOneMessage once;
    const int type = text::WToI(theApp.m_strSystemType);
    const bool full = type == 0 || type == 2;
    if (full) {
        if (IsBuilt<CVideoSetDlg>()) {
            m_videoPage.Create(this);
            m_videoPage.setGeometry(kVideoPage);
            m_bHasPage[PageVideo] = true;
        }
        m_basicPage.Create(this);
        m_basicPage.setGeometry(kBasicPage);
        if (IsBuilt<CSeatCanvasDlg>() && IsBuilt<CSeatToolDlg>()) {
            m_seatCanvas.Create(this);
            m_hSeatCanvas = &m_seatCanvas;
            m_seatTool.Create(this);
            m_seatCanvas.setGeometry(kSeatCanvas);
            m_seatTool.setGeometry(kSeatTool);
            m_bHasPage[PageSeat] = true;
        }
    } else {
        m_basicPage.Create(this);
        m_basicPage.setGeometry(kBasicPageAlone);
    }
    m_bHasPage[PageBasic] = true;
    m_btnVideo.setVisible(m_bHasPage[PageVideo]);
    m_btnSeat.setVisible(m_bHasPage[PageSeat]);

    // A page whose values could not be read would show and store guesses (empty fields,
    // zero scores, no seat layout): no page takes input, and exec ends the dialog at once.
    m_bOpeningFailed = once.Failed();
    if (m_bOpeningFailed)
        for (QWidget* page : {static_cast<QWidget*>(&m_basicPage), static_cast<QWidget*>(&m_videoPage),
                              static_cast<QWidget*>(&m_seatCanvas), static_cast<QWidget*>(&m_seatTool)})
            page->setEnabled(false);

    // 6. The basic page on screen.
    ShowPage(PageBasic);
}

int CSystemSetDlg::exec() {
    if (m_bOpeningFailed) {
        setResult(ui::IDOK);
        return ui::IDOK;
    }
    return CSkinnedDialog::exec();
}

// The label keeps its left edge and height and takes the measured text width plus 8, so a text of
// 120 pixels gives a label of 128. An empty text gives width 0, which leaves no red strip behind.
void CSystemSetDlg::SetCaptionText(QLabel* label, const QString& text) {
    label->setText(text);
    const int width = text.isEmpty() ? 0 : QFontMetrics(label->font()).horizontalAdvance(text) + 8;
    label->resize(width, label->height());
}

void CSystemSetDlg::ShowPageOnly(Page page) {
    m_nPage = page;
    if (m_bHasPage[PageBasic])
        m_basicPage.setVisible(page == PageBasic);
    // Hiding the video page fires its hideEvent, which stops the camera preview; showing it starts
    // the preview again.
    if (m_bHasPage[PageVideo])
        m_videoPage.setVisible(page == PageVideo);
    if (m_bHasPage[PageSeat]) {
        m_seatCanvas.setVisible(page == PageSeat);
        m_seatTool.setVisible(page == PageSeat);
    }
    // The disabled button marks the current page and keeps it from being chosen a second time.
    m_btnBasic.setEnabled(page != PageBasic);
    m_btnVideo.setEnabled(page != PageVideo);
    m_btnSeat.setEnabled(page != PageSeat);
}

void CSystemSetDlg::ShowPage(Page page) {
    const QString* status[3] = {&m_strMsgBasic, &m_strMsgVideo, &m_strMsgSeat};
    SetCaptionText(m_pStatus, *status[page]);
    ShowPageOnly(page);
    for (int i = 0; i < 3; ++i)
        m_pIndicator[i]->setVisible(i == page);
}

// The page flag is tested first, because without the seat page the toolbar was never initialised.
// Callers must return at once on true, since the user has already been told.
bool CSystemSetDlg::RefuseWhileMoving() {
    if (!m_bHasPage[PageSeat] || !m_seatTool.m_bMoveMode)
        return false;
    ui::MessageBox(this, m_strMsgBusy, m_strMsgCaption, ui::MB_OK | ui::MB_ICONINFORMATION);
    return true;
}

void CSystemSetDlg::OnBasicPage() {
    if (RefuseWhileMoving())
        return;
    ShowPage(PageBasic);
}

void CSystemSetDlg::OnVideoPage() {
    if (!m_bHasPage[PageVideo] || RefuseWhileMoving())
        return;
    // The page reloads the unit count and the chosen camera each time it is shown.
    m_videoPage.LoadSettings();
    ShowPage(PageVideo);
}

// Needs no move mode test: the seats are moved on these very pages, so coming here does not leave
// them.
void CSystemSetDlg::OnSeatPage() {
    if (!m_bHasPage[PageSeat])
        return;
    ShowPage(PageSeat);
}

// The pages are switched before the toolbar is called, so that its question and the rebuilt seats
// appear with the canvas in view.
void CSystemSetDlg::OnUnitCountChanged() {
    if (!m_bHasPage[PageSeat])
        return;
    ShowPageOnly(PageSeat);
    m_seatTool.OnUnitCountChanged();
}

void CSystemSetDlg::OnExit() {
    if (RefuseWhileMoving())
        return;
    done(ui::IDOK);
}

// QDialog sends Escape and the close box here, so both meet the same move mode refusal as the exit
// button and end with the same result.
void CSystemSetDlg::reject() {
    OnExit();
}

void CSystemSetDlg::showEvent(QShowEvent* event) {
    CSkinnedDialog::showEvent(event);
    // A spontaneous show comes from the window system, for instance after minimising; centring
    // again would throw away the place the user gave the window.
    if (event->spontaneous())
        return;
    if (const QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen()) {
        const QRect g = s->availableGeometry();
        // On a free area of 1920 x 1040 at the origin this gives x = (1920 - 1024) / 2 = 448 and y
        // = (1040 - 741) / 2 = 149.
        move(g.x() + (g.width() - width()) / 2, g.y() + (g.height() - height()) / 2);
    }
}
