#include "settings/SeatCanvasDlg.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QWheelEvent>
#include <algorithm>

#include "controls/LabelStatic.h"
#include "controls/SeatButton.h"
#include "controls/SeatWindows.h"
#include "core/ConfApp.h"
#include "core/PageMessage.h"
#include "core/SeatTable.h"
#include "core/UiText.h"
#include "platform/text/TextNum.h"
#include "platform/ui/MessageBox.h"
#include "settings/SeatToolDlg.h"
#include "settings/SystemSetDlg.h"

namespace {

// In the settings dialog's coordinates. The bottom, 40 + 550 = 590, is where the toolbar's
// rectangle starts.
constexpr QRect kCanvasRect(205, 40, 810, 550);
// Marks the seat windows whose clicks and moves already reach the canvas.
const char* const kHooked = "seatCanvasHooked";

} // namespace

// m_content is a child of m_viewport, so the class must keep declaring m_viewport first. Members
// are destroyed in reverse order, so the child also goes before its parent.
CSeatCanvasDlg::CSeatCanvasDlg(QWidget* parent)
    : CSkinnedDialog(parent, PageFlags()), m_hScroll(Qt::Horizontal, this), m_vScroll(Qt::Vertical, this),
      m_viewport(this), m_content(&m_viewport) {
    setObjectName(QStringLiteral("CSeatCanvasDlg"));
    SetSkinFill(Qt::white);
    m_viewport.setObjectName(QStringLiteral("SeatViewport"));
    m_content.setObjectName(QStringLiteral("SeatContent"));
    m_hScroll.setObjectName(QStringLiteral("SeatHScroll"));
    m_vScroll.setObjectName(QStringLiteral("SeatVScroll"));
    ScrollArea().SetUp(this, [this] { PlaceContent(); });
    // The carried seat follows the mouse wherever the pointer is over the canvas.
    for (QWidget* w : {static_cast<QWidget*>(this), &m_viewport, &m_content})
        w->setMouseTracking(true);
    resize(kCanvasRect.size());
}

CSeatCanvasDlg::~CSeatCanvasDlg() = default;

// The parent comes first: Tool() finds the toolbar through it, and the geometry is relative to it.
// setParent also hides the widget, so it has to be shown afterwards.
void CSeatCanvasDlg::Create(QWidget* frame) {
    setParent(frame, PageFlags());
    setGeometry(kCanvasRect);
    m_strMsgSaveErr = ReadUiText("Frmfound", "MsgSaveErr");
    m_strMsgCaption = ReadUiText("Frmfound", "Msgclew");
    // Assistive technology finds the canvas by the caption of the seat page's button.
    setAccessibleName(ReadUiText("FrmSysset", "IDC_AROOM_SETUP"));
}

QString CSeatCanvasDlg::SeatFile() {
    return theApp.AppPath(QStringLiteral("/System/seat.ini"));
}

CSeatToolDlg* CSeatCanvasDlg::Tool() const {
    auto* frame = qobject_cast<CSystemSetDlg*>(parentWidget());
    return frame ? &frame->m_seatTool : nullptr;
}

bool CSeatCanvasDlg::event(QEvent* e) {
    if (const CPageMessage* m = CPageMessage::From(e); m && m->message == WM_SEAT_LAYOUT_CMD) {
        OnSeatCommand(m->wParam);
        return true;
    }
    return CSkinnedDialog::event(e);
}

void CSeatCanvasDlg::OnSeatCommand(intptr_t command) {
    switch (command) {
    case SEATCMD_LOAD: {
        m_bCarrying = 0;
        QStringList damaged;
        LoadSeatIni(&m_content, SeatFile(), &damaged);
        HookSeats();
        PlaceContent();
        if (!damaged.isEmpty())
            ui::MessageBox(this, DamagedSeatFileText(SeatFile(), damaged), m_strMsgCaption,
                           ui::MB_OK | ui::MB_ICONWARNING);
        break;
    }
    case SEATCMD_BUILD:
        BuildGrid();
        break;
    case SEATCMD_CLEAR:
        ClearAll();
        break;
    case SEATCMD_RESET:
        ClearAll();
        BuildGrid();
        Save();
        break;
    case SEATCMD_SAVE:
        Save();
        break;
    case SEATCMD_SET_BACKGROUND:
        if (const CSeatToolDlg* tool = Tool())
            m_hBackground = tool->m_hBackground;
        update();
        break;
    case SEATCMD_CLEAR_BACKGROUND:
        m_hBackground = QImage();
        update();
        break;
    case SEATCMD_MOVE_ON:
        m_bMoveMode = 1;
        break;
    case SEATCMD_MOVE_OFF:
        m_bMoveMode = 0;
        break;
    default:
        break;
    }
}

void CSeatCanvasDlg::ClearAll() {
    m_bCarrying = 0;
    ClearSeats(&m_content);
    update();
}

void CSeatCanvasDlg::Save() {
    QString error;
    if (SaveSeatIni(&m_content, SeatFile(), &error))
        return;
    ui::MessageBox(this, m_strMsgSaveErr + QStringLiteral("\n\n") + SeatFile() + QStringLiteral("\n") + error,
                   m_strMsgCaption, ui::MB_OK | ui::MB_ICONWARNING);
}

void CSeatCanvasDlg::BuildGrid() {
    if (const CSeatToolDlg* tool = Tool()) {
        m_strColumns = tool->m_strColumns;
        m_strGapX = tool->m_strGapX;
        m_strGapY = tool->m_strGapY;
    }
    // The seat file is left as it is: the save that follows a build writes it whole.
    ClearAll();
    g_seatCount = 0;
    const int count = m_nSeatTarget;
    // The fields' ranges (a grid has at least one column), so that every seat lies in
    // the seat area and reads back from the file as it was built.
    const int columns = std::clamp(text::WToI(m_strColumns), SEAT_GRID_MIN_COLUMNS, SEAT_GRID_MAX_COLUMNS);
    const int gapX = std::clamp(text::WToI(m_strGapX), 0, SEAT_GRID_MAX_GAP_X);
    const int gapY = std::clamp(text::WToI(m_strGapY), 0, SEAT_GRID_MAX_GAP_Y);
    for (int n = 1; n <= count; ++n) {
        const int row = (n - 1) / columns;
        const int column = (n - 1) % columns;
        const int left = column * (gapX + SEAT_BUTTON_SIZE);
        const int top = row * (gapY + SEAT_BUTTON_SIZE);
        if (CreateSeatWindow(&m_content, left, top, left + SEAT_BUTTON_SIZE, top + SEAT_BUTTON_SIZE, 0) == 0)
            break; // the table is full
    }
    HookSeats();
    PlaceContent();
}

void CSeatCanvasDlg::HookSeats() {
    for (int n = 1; n <= g_seatCount; ++n) {
        CSeatButton* button = SeatButton(&m_content, n);
        // The mark keeps a window from being connected twice. With two connections, one click in
        // move mode would pick the seat and drop it at once.
        if (button && !button->property(kHooked).toBool()) {
            button->setProperty(kHooked, true);
            button->setMouseTracking(true);
            button->installEventFilter(this);
            const int id = SEAT_BUTTON_ID + n;
            connect(button, &QAbstractButton::clicked, this, [this, id] { OnSeatClicked(id); });
        }
        CLabelStatic* label = SeatLabel(&m_content, n);
        if (label && !label->property(kHooked).toBool()) {
            label->setProperty(kHooked, true);
            label->setMouseTracking(true);
            label->installEventFilter(this);
        }
    }
}

void CSeatCanvasDlg::OnSeatClicked(int id) {
    if (SeatFromButtonId(id) == 0)
        return;
    if (m_bCarrying && m_bMoveMode) {
        // Dropped where it stands, and the view stays where it is.
        m_bCarrying = 0;
        ScrollArea().PlaceContent(true);
        update();
        return;
    }
    m_nCarriedId = id;
    m_bCarrying = 1;
}

bool CSeatCanvasDlg::OnMouseMove(const QPoint& client) {
    if (!m_bCarrying || !m_bMoveMode)
        return false;
    const int n = SeatFromButtonId(m_nCarriedId);
    CSeatButton* button = SeatButton(&m_content, n);
    if (!button) {
        m_bCarrying = 0;
        return false;
    }
    // The seat stays in the seat area with its label, where the file is read back.
    QPoint at = m_content.mapFrom(this, client);
    at.setX(std::clamp(at.x(), 0, SEAT_AREA_WIDTH - SEAT_BUTTON_SIZE));
    at.setY(std::clamp(at.y(), 0, SEAT_AREA_HEIGHT - SEAT_LABEL_HEIGHT - SEAT_BUTTON_SIZE));
    button->setGeometry(at.x(), at.y(), SEAT_BUTTON_SIZE, SEAT_BUTTON_SIZE);
    if (CLabelStatic* label = SeatLabel(&m_content, n))
        label->setGeometry(at.x(), at.y() + SEAT_BUTTON_SIZE, SEAT_BUTTON_SIZE, SEAT_LABEL_HEIGHT);
    return true;
}

void CSeatCanvasDlg::OnRButtonDown() {
    m_bCarrying = 0;
}

bool CSeatCanvasDlg::eventFilter(QObject* watched, QEvent* e) {
    // The seats' own windows (a seat button keeps the moves of a press for itself). A
    // move that carried a seat ends here: passed on to the parents, its position would
    // be taken against the window that has just moved.
    if (e->type() == QEvent::MouseMove) {
        // mapTo needs the canvas to be an ancestor of the widget, hence the check before it.
        if (auto* w = qobject_cast<QWidget*>(watched); w && isAncestorOf(w)) {
            const auto* me = static_cast<QMouseEvent*>(e);
            if (OnMouseMove(w->mapTo(this, me->position().toPoint())))
                return true;
        }
    }
    return CSkinnedDialog::eventFilter(watched, e);
}

void CSeatCanvasDlg::mouseMoveEvent(QMouseEvent* e) {
    OnMouseMove(e->position().toPoint());
    CSkinnedDialog::mouseMoveEvent(e);
}

void CSeatCanvasDlg::mousePressEvent(QMouseEvent* e) {
    if (e->button() == Qt::RightButton)
        OnRButtonDown();
    CSkinnedDialog::mousePressEvent(e);
}

void CSeatCanvasDlg::resizeEvent(QResizeEvent*) {
    ScrollArea().LayOut(this);
    update();
}

// Widgets cannot be copied, so the returned value refers to the canvas's own bars and widgets and
// can be made anew for each call.
SeatScrollArea CSeatCanvasDlg::ScrollArea() {
    return {m_hScroll, m_vScroll, m_viewport, m_content};
}

void CSeatCanvasDlg::PlaceContent() {
    ScrollArea().PlaceContent();
    update();
}

void CSeatCanvasDlg::wheelEvent(QWheelEvent* e) {
    ScrollArea().Wheel(e);
}

void CSeatCanvasDlg::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QRect client = m_viewport.geometry();
    if (!m_hBackground.isNull()) {
        // Scaled once per picture and size, not on every repaint of a moving seat.
        if (m_scaledKey != m_hBackground.cacheKey() || m_scaled.size() != client.size()) {
            m_scaled = m_hBackground.scaled(client.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
            m_scaledKey = m_hBackground.cacheKey();
        }
        p.drawImage(client.topLeft(), m_scaled);
    } else {
        p.fillRect(client, Qt::white);
    }
    // The corner between the two bars.
    p.fillRect(
        QRect(client.right() + 1, client.bottom() + 1, width() - client.width(), height() - client.height()),
        palette().window());
}
