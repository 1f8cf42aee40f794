#include "controls/RoundButton.h"

#include <QEnterEvent>
#include <QMouseEvent>
#include <QPainter>

#include "controls/CellText.h"
#include "controls/FocusMark.h"
#include "platform/ui/Font.h"

CRoundButton::CRoundButton(QWidget* parent) : QAbstractButton(parent) {
    setAttribute(Qt::WA_Hover);
    // Tracking delivers moves with no button held, which mouseMoveEvent needs to restore hover.
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
}

CRoundButton::CRoundButton(const QString& text, QWidget* parent) : CRoundButton(parent) {
    SetText(text);
}

CRoundButton::~CRoundButton() = default;

void CRoundButton::SetText(const QString& caption) {
    m_strText = caption;
    // The caption also names the button for assistive technology.
    setText(caption);
    setAccessibleName(caption);
    Repaint();
}

void CRoundButton::SetFont(int tenthsOfPoint, const QString& face) {
    // The new font replaces the old object, so a pointer taken earlier from FontObject() is no
    // longer valid. The widget gets the same font because sizeHint measures with it and the
    // painter starts with it.
    m_pFont = std::make_unique<QFont>(ui::MakePointFont(tenthsOfPoint, face));
    setFont(*m_pFont);
    Repaint();
}

void CRoundButton::SetTextColor(ui::COLORREF c) {
    m_crText = c;
    Repaint();
}
void CRoundButton::SetDisabledTextColor(ui::COLORREF c) {
    m_crTextDisabled = c;
    Repaint();
}
void CRoundButton::SetFaceColor(ui::COLORREF c) {
    m_crFace = c;
    Repaint();
}
void CRoundButton::SetHoverColor(ui::COLORREF c) {
    m_crHover = c;
    Repaint();
}
void CRoundButton::SetPressedColor(ui::COLORREF c) {
    m_crPressed = c;
    Repaint();
}
void CRoundButton::SetDisabledColor(ui::COLORREF c) {
    m_crDisabled = c;
    Repaint();
}

void CRoundButton::SetStandardLook(const QString& caption, int tenthsOfPoint) {
    SetText(caption);
    SetFont(tenthsOfPoint, QStringLiteral("微软雅黑"));
    SetTextColor(0xFFFFFF);
    SetDisabledTextColor(0xFFFFFF);
    SetFaceColor(0x616161);
    SetHoverColor(0x3E3E3E);
    // The low byte is red: 0x0101D8 is red 216, green 1, blue 1.
    SetPressedColor(0x0101D8);
    SetDisabledColor(0x0101D8);
}

// Asks the enabled flag first, because m_nState becomes disabled only in the next paint.
int CRoundButton::State() const {
    return isEnabled() ? m_nState : int(StateDisabled);
}

QSize CRoundButton::sizeHint() const {
    const QFontMetrics fm(font());
    // The text is centred, so this leaves 12 pixels on each side and 6 above and below: a caption
    // of 60 by 20 gives 84 by 32.
    return QSize(fm.horizontalAdvance(m_strText) + 24, fm.height() + 12);
}

QFont CRoundButton::CaptionFont() const {
    return FitFontToWidth(font(), m_strText, width() - 2 * kCaptionMargin);
}

void CRoundButton::paintEvent(QPaintEvent*) {
    m_rcItem = rect();
    if (m_nState == StateDisabled)
        m_nState = StateNormal;
    if (!isEnabled())
        m_nState = StateDisabled;

    ui::COLORREF fill = m_crFace, text = m_crText, outline = 0xC0C0C0;
    switch (m_nState) {
    case StateHover:
        fill = m_crHover;
        outline = 0xFFFFFF;
        break;
    case StatePressed:
        fill = m_crPressed;
        break;
    case StateDisabled:
        fill = m_crDisabled;
        text = m_crTextDisabled;
        break;
    default:
        break;
    }

    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(ui::ToQColor(fill));
    p.setPen(QPen(ui::ToQColor(outline), 1));
    // The outline lies on the outermost pixels, the corner ellipse is m_nCorner wide.
    const QRectF r = QRectF(m_rcItem).adjusted(0.5, 0.5, -0.5, -0.5);
    p.drawRoundedRect(r, m_nCorner / 2.0, m_nCorner / 2.0);
    p.setPen(ui::ToQColor(text));
    p.setClipRect(m_rcItem);
    p.setFont(CaptionFont());
    p.drawText(m_rcItem, Qt::AlignCenter | Qt::TextSingleLine, m_strText);
    // The keyboard focus: a dotted rectangle 3 pixels in, in the caption's colour.
    if (ShowsKeyboardFocus(this))
        DrawFocusMark(p, m_rcItem.adjusted(3, 3, -3, -3), ui::ToQColor(text));
}

// Hover follows the mouse entering and leaving the button, and the pressed state
// follows the button's own down state, so that no click is ever lost to a capture.
void CRoundButton::enterEvent(QEnterEvent* event) {
    if (m_nState != StatePressed)
        m_nState = StateHover;
    Repaint();
    QAbstractButton::enterEvent(event);
}

void CRoundButton::leaveEvent(QEvent* event) {
    if (m_nState != StatePressed)
        m_nState = StateNormal;
    Repaint();
    QAbstractButton::leaveEvent(event);
}

void CRoundButton::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        m_nState = StatePressed;
        Repaint();
    }
    QAbstractButton::mousePressEvent(event);
}

void CRoundButton::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        // The state is settled before the base call because that call emits clicked(), and a slot
        // may disable the button or change its look.
        m_nState = rect().contains(event->position().toPoint()) ? StateHover : StateNormal;
        Repaint();
    }
    QAbstractButton::mouseReleaseEvent(event);
}

void CRoundButton::mouseMoveEvent(QMouseEvent* event) {
    // While held down, the face shows pressed inside the button and normal outside it,
    // as the button itself decides whether the release clicks; it decides in its own
    // move handling, so that runs first.
    QAbstractButton::mouseMoveEvent(event);
    if (event->buttons() & Qt::LeftButton) {
        const int s = isDown() ? int(StatePressed) : int(StateNormal);
        if (s != m_nState) {
            m_nState = s;
            Repaint();
        }
    } else if (m_nState == StateNormal && rect().contains(event->position().toPoint())) {
        m_nState = StateHover;
        Repaint();
    }
}

void CRoundButton::changeEvent(QEvent* event) {
    if (event->type() == QEvent::EnabledChange) {
        // A button enabled under a resting pointer gets no new enter event, so hover is worked out
        // here. Disabling needs only the repaint.
        if (isEnabled())
            m_nState = underMouse() ? StateHover : StateNormal;
        Repaint();
    }
    QAbstractButton::changeEvent(event);
}
