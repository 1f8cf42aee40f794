#include "meeting/SeatMapDlg.h"

#include <QCoreApplication>
#include <QPainter>
#include <QStyle>
#include <QWheelEvent>
#include <algorithm>

#include "controls/SeatButton.h"
#include "controls/SeatWindows.h"
#include "core/ConfApp.h"
#include "core/PageMessage.h"
#include "core/UiText.h"
#include "platform/ui/MessageBox.h"

namespace {

constexpr QRect kMapRect(0, 0, 810, 550);

} // namespace

CSeatMapDlg::CSeatMapDlg(QWidget* parent)
    : CSkinnedDialog(parent, PageFlags()), m_hScroll(Qt::Horizontal, this), m_vScroll(Qt::Vertical, this),
      m_timers(this, [this](int id) { OnTimer(id); }), m_viewport(this), m_content(&m_viewport) {
    SetSkinFill(Qt::white);
    m_viewport.setObjectName(QStringLiteral("SeatViewport"));
    m_content.setObjectName(QStringLiteral("SeatContent"));
    ScrollArea().SetUp(this, [this] { PlaceContent(); });
    resize(kMapRect.size());
}

CSeatMapDlg::~CSeatMapDlg() = default;

void CSeatMapDlg::Create(QWidget* page) {
    setParent(page, PageFlags());
    setGeometry(kMapRect);
    m_strClosed = ReadUiText("FrmMootset", "IDC_STATIC_MIKETYPE1");
    m_strOpen = ReadUiText("FrmMootset", "IDC_STATIC_MIKETYPE2");
    m_strOffline = ReadUiText("FrmMootset", "IDC_STATIC_MIKETYPE3");
    m_strForbidden = ReadUiText("FrmMootset", "IDC_STATIC_MIKETYPE5");
    show();
    m_timers.SetTimer(TIMER_LOAD_SEATS, kLoadMs);
}

void CSeatMapDlg::resizeEvent(QResizeEvent*) {
    ScrollArea().LayOut(this);
    update();
}

// Built anew for each call from the map's own widgets, so there is no second copy of the scroll
// state to keep in step.
SeatScrollArea CSeatMapDlg::ScrollArea() {
    return {m_hScroll, m_vScroll, m_viewport, m_content};
}

void CSeatMapDlg::PlaceContent() {
    ScrollArea().PlaceContent();
    update();
}

void CSeatMapDlg::wheelEvent(QWheelEvent* event) {
    ScrollArea().Wheel(event);
}

// An entry is null for a seat beyond the loaded count and, through QPointer, once its button has
// been destroyed.
CSeatButton* CSeatMapDlg::Button(int n) const {
    return n >= 1 && n <= MAX_SEATS ? m_buttons[size_t(n - 1)].data() : nullptr;
}

void CSeatMapDlg::OnTimer(int id) {
    if (id == TIMER_LOAD_SEATS) {
        m_timers.KillTimer(TIMER_LOAD_SEATS);
        LoadSeats(theApp.AppPath(QStringLiteral("/System/seat.ini")));
        // Started only after the load, so no state tick runs before the buttons exist.
        m_timers.SetTimer(TIMER_SEAT_STATES, kStatesMs);
    } else if (id == TIMER_SEAT_STATES) {
        UpdateSeatStates();
    }
}

void CSeatMapDlg::LoadSeats(const QString& path) {
    QStringList damaged;
    const int count = LoadSeatIni(&m_content, path, &damaged);
    ScrollArea().PlaceContent();
    if (!damaged.isEmpty())
        ui::MessageBox(this, DamagedSeatFileText(path, damaged), ReadUiText("FrmMootset", "MsgClew"),
                       ui::MB_OK | ui::MB_ICONWARNING);
    for (int n = 1; n <= MAX_SEATS; ++n) {
        CSeatButton* button = n <= count ? SeatButton(&m_content, n) : nullptr;
        m_buttons[size_t(n - 1)] = button;
        if (button) {
            const int id = SEAT_BUTTON_ID + n;
            connect(button, &QAbstractButton::clicked, this, [this, id] { OnSeatClicked(id); });
            button->setAccessibleDescription(m_strClosed);
        }
    }
}

void CSeatMapDlg::UpdateSeatStates() {
    // Bounded by units, seats and array size: with 60 units and 40 seats, seats 1 to 40 are
    // updated; with 40 units and 60 seats, seats 41 to 60 keep the look they were loaded with.
    const int units = std::min({int(theApp.m_nUnitCount), g_seatCount, MAX_UNITS});
    for (int u = 1; u <= units; ++u) {
        CSeatButton* button = Button(u);
        if (!button)
            continue;
        const UnitState& s = theApp.m_units[size_t(u - 1)];
        int picture = SEAT_PIC_MIC_CLOSED;
        const QString* state = &m_strClosed;
        bool enabled = true;
        // The order sets the priority: offline hides forbidden, and forbidden hides an open
        // microphone.
        if (!s.online) {
            picture = SEAT_PIC_OFFLINE;
            state = &m_strOffline;
            enabled = false;
        } else if (s.forbidden) {
            picture = SEAT_PIC_FORBIDDEN;
            state = &m_strForbidden;
            enabled = false;
        } else if (s.micOpen) {
            picture = SEAT_PIC_MIC_OPEN;
            state = &m_strOpen;
        }
        button->SetPicture(picture);
        button->setEnabled(enabled);
        // This runs every 100 ms, so the text is set only when the state has changed.
        if (button->accessibleDescription() != *state)
            button->setAccessibleDescription(*state);
    }
}

void CSeatMapDlg::OnSeatClicked(int id) {
    const int n = SeatFromButtonId(id);
    if (n < 1 || n > g_seatCount)
        return;
    SendPageMessage(parentWidget(), WM_DISCUSS_NOTIFY, 0, SeatUnit(n));
}

void CSeatMapDlg::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QRect client = m_viewport.geometry();
    if (!m_hBackground.isNull()) {
        // Scaled once per picture and size: the seats repaint often over it.
        if (m_scaledKey != m_hBackground.cacheKey() || m_scaled.size() != client.size()) {
            m_scaled = m_hBackground.scaled(client.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
            m_scaledKey = m_hBackground.cacheKey();
        }
        p.drawImage(client.topLeft(), m_scaled);
    } else
        p.fillRect(client, Qt::white);
    // The corner between the two bars.
    p.fillRect(
        QRect(client.right() + 1, client.bottom() + 1, width() - client.width(), height() - client.height()),
        palette().window());
}
