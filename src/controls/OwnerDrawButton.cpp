#include "controls/OwnerDrawButton.h"

#include <QEnterEvent>
#include <QIcon>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionFocusRect>
#include <algorithm>

#include "controls/CellText.h"
#include "controls/FocusMark.h"
#include "controls/ResPicture.h"
#include "platform/ui/SysColor.h"

COwnerDrawButton::COwnerDrawButton(QWidget* parent) : QPushButton(parent) {
    setAttribute(Qt::WA_Hover);
    // Tracking delivers moves with no button held, which lets mouseMoveEvent pick up a hover that
    // enterEvent passed over because the left button was down.
    setMouseTracking(true);
    // Qt makes a push button in a dialog auto-default, so that Enter would press it while it has
    // the focus.
    setAutoDefault(false);
    // Even indices are backgrounds and odd ones texts, as in ColorIndex: 0, 2 and 4 start as the
    // button face, 1, 3 and 5 as the button text colour.
    for (int i = 0; i < BTNST_MAX_COLORS; ++i)
        m_crColors[i] = ui::GetSysColor(i % 2 == 0 ? ui::COLOR_BTNFACE : ui::COLOR_BTNTEXT);
    // Qt calls slots in the order of connection, so a clicked() handler connected later by the
    // owner already reads the toggled value from GetCheck.
    connect(this, &QAbstractButton::clicked, this, &COwnerDrawButton::OnClicked);
}

COwnerDrawButton::COwnerDrawButton(const QString& text, QWidget* parent) : COwnerDrawButton(parent) {
    SetText(text);
}

COwnerDrawButton::~COwnerDrawButton() = default;

void COwnerDrawButton::SetText(const QString& caption) {
    setText(caption);
    setAccessibleName(caption);
    update();
}

void COwnerDrawButton::SetIcon(int iconId, int) {
    SetIcon(iconId > 0 ? LoadResImage(iconId) : QImage());
}

void COwnerDrawButton::SetIcon(const QImage& icon) {
    // paintEvent places the icon by the two cached sizes, so they must change together with
    // m_hIcon; a null image gives 0 x 0.
    m_hIcon = icon;
    m_cxIcon = icon.width();
    m_cyIcon = icon.height();
    update();
}

int COwnerDrawButton::SetColor(int index, ui::COLORREF colour, int repaint) {
    if (index < 0 || index >= BTNST_MAX_COLORS)
        return BTNST_INVALIDINDEX;
    m_crColors[index] = colour;
    // Passing 0 lets a caller set several colours in a row and repaint once with the last of them.
    if (repaint)
        update();
    return BTNST_OK;
}

ui::COLORREF COwnerDrawButton::GetColor(int index) const {
    return index >= 0 && index < BTNST_MAX_COLORS ? m_crColors[index] : 0;
}

void COwnerDrawButton::SetFlatFocus(int drawFlatFocus, int repaint) {
    m_bDrawFlatFocus = drawFlatFocus ? 1 : 0;
    if (repaint)
        update();
}

void COwnerDrawButton::SetFlat(int flat) {
    m_bIsFlat = flat ? 1 : 0;
    update();
}

void COwnerDrawButton::SetDrawBorder(int drawBorder) {
    m_bDrawBorder = drawBorder ? 1 : 0;
    update();
}

void COwnerDrawButton::SetCheckBoxMode(int checkBox) {
    m_bIsCheckBox = checkBox ? 1 : 0;
    update();
}

void COwnerDrawButton::SetCheck(int check) {
    // Outside check-box mode the call has no effect, so SetCheckBoxMode(1) has to come first.
    if (!m_bIsCheckBox)
        return;
    m_nCheck = (check == 1 || check == 2) ? 1 : 0;
    update();
}

void COwnerDrawButton::SetDefaultButton(int isDefault) {
    m_bIsDefault = isDefault ? 1 : 0;
    setDefault(m_bIsDefault != 0);
    update();
}

void COwnerDrawButton::OnClicked() {
    setFocus(Qt::MouseFocusReason);
    if (m_bIsCheckBox) {
        m_nCheck = m_nCheck ? 0 : 1;
        update();
    }
}

void COwnerDrawButton::OnDrawBackground(QPainter& p, const QRect& rect) {
    // Hover and press outrank focus: a focused button under the mouse shows BTNST_COLOR_BK_IN.
    const int index = (m_bMouseOnButton || m_bIsPressed) ? BTNST_COLOR_BK_IN
                      : m_bIsFocused                     ? BTNST_COLOR_BK_FOCUS
                                                         : BTNST_COLOR_BK_OUT;
    p.fillRect(rect, ui::ToQColor(m_crColors[index]));
}

void COwnerDrawButton::OnDrawBorder(QPainter& p, const QRect& rect) {
    QColor tl = ui::SysColor(ui::COLOR_BTNHIGHLIGHT), br = ui::SysColor(ui::COLOR_BTNSHADOW);
    // Light and shadow trade places while pressed, which makes the button look sunken.
    if (m_bIsPressed)
        std::swap(tl, br);
    p.setPen(tl);
    p.drawLine(rect.topLeft(), rect.topRight());
    p.drawLine(rect.topLeft(), rect.bottomLeft());
    p.setPen(br);
    p.drawLine(rect.bottomLeft(), rect.bottomRight());
    p.drawLine(rect.topRight(), rect.bottomRight());
}

QRect COwnerDrawButton::CaptionRect() const {
    const int inset = CaptionInset();
    QRect r = rect().adjusted(inset, 0, -inset, 0);
    if (!m_hIcon.isNull() && !text().isEmpty())
        r.setLeft(std::max(r.left(), 3 + m_cxIcon + 3));
    return r;
}

QFont COwnerDrawButton::CaptionFont() const {
    return FitFontToWidth(font(), text(), CaptionRect().width());
}

void COwnerDrawButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    QRect item = rect();
    m_bIsPressed = (isDown() || (m_bIsCheckBox && m_nCheck)) ? 1 : 0;
    m_bIsFocused = hasFocus() ? 1 : 0;
    m_bIsDisabled = isEnabled() ? 0 : 1;
    const bool pushShift = m_bIsPressed && !m_bIsCheckBox;

    QRect r = item;
    if (!m_bIsFlat && (m_bIsFocused || m_bIsDefault)) {
        p.setPen(Qt::black);
        p.drawRect(r.adjusted(0, 0, -1, -1));
        r.adjust(1, 1, -1, -1);
    }
    OnDrawBackground(p, r);

    if (m_bIsPressed) {
        if (!m_bIsFlat) {
            p.setPen(ui::SysColor(ui::COLOR_BTNSHADOW));
            p.drawRect(r.adjusted(0, 0, -1, -1));
        } else if (m_bDrawBorder) {
            OnDrawBorder(p, r);
        }
    } else if (!m_bIsFlat) {
        // Two lines each: highlight and light on the top and left, dark shadow and
        // shadow on the bottom and right.
        p.setPen(ui::SysColor(ui::COLOR_BTNHIGHLIGHT));
        p.drawLine(r.topLeft(), r.topRight() - QPoint(1, 0));
        p.drawLine(r.topLeft(), r.bottomLeft() - QPoint(0, 1));
        p.setPen(ui::SysColor(ui::COLOR_3DDKSHADOW));
        p.drawLine(r.bottomLeft(), r.bottomRight());
        p.drawLine(r.topRight(), r.bottomRight());
        const QRect in = r.adjusted(1, 1, -1, -1);
        p.setPen(ui::SysColor(ui::COLOR_3DLIGHT));
        p.drawLine(in.topLeft(), in.topRight() - QPoint(1, 0));
        p.drawLine(in.topLeft(), in.bottomLeft() - QPoint(0, 1));
        p.setPen(ui::SysColor(ui::COLOR_BTNSHADOW));
        p.drawLine(in.bottomLeft(), in.bottomRight());
        p.drawLine(in.topRight(), in.bottomRight());
    } else if (m_bMouseOnButton && m_bDrawBorder) {
        OnDrawBorder(p, r);
    }

    const QString caption = text();
    QRect captionRect = CaptionRect();
    if (!m_hIcon.isNull()) {
        QPoint at;
        if (caption.isEmpty())
            at = QPoint((item.width() - m_cxIcon) / 2, (item.height() - m_cyIcon) / 2);
        else
            at = QPoint(3, (item.height() - m_cyIcon) / 2);
        if (pushShift)
            at += QPoint(1, 1);
        if (m_bIsDisabled) {
            const QPixmap pm = QIcon(QPixmap::fromImage(m_hIcon)).pixmap(m_hIcon.size(), QIcon::Disabled);
            p.drawPixmap(at, pm);
        } else {
            p.drawImage(at, m_hIcon);
        }
    }

    if (!caption.isEmpty()) {
        if (pushShift)
            captionRect.translate(1, 1);
        const int flags = Qt::AlignCenter | Qt::TextWordWrap;
        p.setFont(CaptionFont());
        if (m_bIsDisabled) {
            p.setPen(ui::SysColor(ui::COLOR_BTNHIGHLIGHT));
            p.drawText(captionRect.translated(1, 1), flags, caption);
            p.setPen(ui::SysColor(ui::COLOR_BTNSHADOW));
            p.drawText(captionRect, flags, caption);
        } else {
            const int index = (m_bMouseOnButton || m_bIsPressed) ? BTNST_COLOR_FG_IN : BTNST_COLOR_FG_OUT;
            p.setPen(ui::ToQColor(m_crColors[index]));
            p.drawText(captionRect, flags, caption);
        }
    }

    // A flat button without its flat focus still shows a focus reached by the keyboard.
    if (m_bIsFocused && (!m_bIsFlat || m_bDrawFlatFocus || ShowsKeyboardFocus(this))) {
        QStyleOptionFocusRect fr;
        fr.initFrom(this);
        fr.rect = item.adjusted(3, 3, -3, -3);
        fr.backgroundColor = ui::ToQColor(m_crColors[BTNST_COLOR_BK_FOCUS]);
        // A dotted rectangle, as the window system draws focus.
        QPen pen(Qt::black, 1, Qt::DotLine);
        p.setPen(pen);
        p.setBrush(Qt::NoBrush);
        p.drawRect(fr.rect.adjusted(0, 0, -1, -1));
    }
}

void COwnerDrawButton::enterEvent(QEnterEvent* event) {
    // A disabled button takes no mouse input, so the mouse over it does not light it.
    if (isEnabled() && m_bIsFlat && !(event->buttons() & Qt::LeftButton) && !m_bMouseOnButton) {
        m_bMouseOnButton = 1;
        update();
    }
    QPushButton::enterEvent(event);
}

void COwnerDrawButton::mouseMoveEvent(QMouseEvent* event) {
    QPushButton::mouseMoveEvent(event);
    if (!m_bIsFlat)
        return;
    // While a mouse button is held Qt keeps sending the moves here even from outside, so dragging
    // off the button ends the hover at once.
    const bool inside = rect().contains(event->position().toPoint());
    if (inside && !m_bMouseOnButton && !(event->buttons() & Qt::LeftButton)) {
        m_bMouseOnButton = 1;
        update();
    } else if (!inside && m_bMouseOnButton) {
        EndHover();
    }
}

void COwnerDrawButton::leaveEvent(QEvent* event) {
    EndHover();
    QPushButton::leaveEvent(event);
}

void COwnerDrawButton::focusOutEvent(QFocusEvent* event) {
    EndHover();
    QPushButton::focusOutEvent(event);
}

void COwnerDrawButton::changeEvent(QEvent* event) {
    // This event also comes when the window becomes active, so the window's state is tested.
    if (event->type() == QEvent::ActivationChange && !isActiveWindow())
        EndHover();
    if (event->type() == QEvent::EnabledChange && !isEnabled()) {
        // The focus moves on to the next control of the parent.
        if (hasFocus()) {
            // The focus chain is a ring: the search stops at the first control that accepts Tab
            // and is enabled and visible, or on coming back to this button, and then the parent
            // takes the focus.
            QWidget* next = nextInFocusChain();
            while (next && next != this &&
                   !((next->focusPolicy() & Qt::TabFocus) && next->isEnabled() && next->isVisible()))
                next = next->nextInFocusChain();
            if (next && next != this)
                next->setFocus(Qt::TabFocusReason);
            else if (QWidget* parent = parentWidget())
                parent->setFocus(Qt::OtherFocusReason);
        }
        EndHover();
    }
    QPushButton::changeEvent(event);
}

void COwnerDrawButton::EndHover() {
    if (m_bIsFlat && m_bMouseOnButton) {
        m_bMouseOnButton = 0;
        update();
    }
}
