#include "controls/HoldButton.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>

CHoldButton::CHoldButton(QWidget* parent) : QPushButton(parent) {
    setAutoDefault(false);
    setFocusPolicy(Qt::StrongFocus);
    connect(this, &QAbstractButton::clicked, this, &CHoldButton::OnClicked);
}

CHoldButton::CHoldButton(const QString& text, QWidget* parent) : CHoldButton(parent) {
    setText(text);
}

CHoldButton::~CHoldButton() = default;

void CHoldButton::BeginHold() {
    if (m_bHeld)
        return;
    m_bHeld = true;
    emit HoldDown();
    emit Notify(HOLDBTN_DOWN);
}

void CHoldButton::mousePressEvent(QMouseEvent* event) {
    QPushButton::mousePressEvent(event);
    if (event->button() == Qt::LeftButton)
        BeginHold();
}

void CHoldButton::keyPressEvent(QKeyEvent* event) {
    if (event->key() != Qt::Key_Space) {
        QPushButton::keyPressEvent(event);
        return;
    }
    event->accept();
    if (event->isAutoRepeat() || m_bHeld)
        return;
    setDown(true);
    BeginHold();
}

void CHoldButton::keyReleaseEvent(QKeyEvent* event) {
    if (event->key() != Qt::Key_Space) {
        QPushButton::keyReleaseEvent(event);
        return;
    }
    event->accept();
    if (!event->isAutoRepeat())
        EndHold();
}

void CHoldButton::focusOutEvent(QFocusEvent* event) {
    QPushButton::focusOutEvent(event);
    // A press by mouse keeps going while the mouse is down; one by key ends with the focus.
    if (!(QApplication::mouseButtons() & Qt::LeftButton))
        EndHold();
}

void CHoldButton::OnClicked() {
    // A press of the mouse or key is under way (or ends right after this): it reports
    // itself. Anything else that clicks is a short press of its own.
    if (m_bHeld)
        return;
    BeginHold();
    EndHold();
}

void CHoldButton::mouseReleaseEvent(QMouseEvent* event) {
    QPushButton::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton)
        EndHold();
}

void CHoldButton::changeEvent(QEvent* event) {
    QPushButton::changeEvent(event);
    if ((event->type() == QEvent::EnabledChange && !isEnabled()) ||
        (event->type() == QEvent::ActivationChange && !isActiveWindow()))
        EndHold();
}

void CHoldButton::hideEvent(QHideEvent* event) {
    QPushButton::hideEvent(event);
    EndHold();
}

bool CHoldButton::event(QEvent* event) {
    const bool r = QPushButton::event(event);
    if (event->type() == QEvent::UngrabMouse || event->type() == QEvent::WindowDeactivate)
        EndHold();
    // A popup (menu, drop-down list) opened during the press takes the mouse: the
    // button hears of it only as a leave or focus loss, and never sees the release.
    if ((event->type() == QEvent::Leave || event->type() == QEvent::FocusOut) && m_bHeld) {
        const QWidget* popup = QApplication::activePopupWidget();
        // A button that itself sits in the open popup keeps its hold.
        if (popup && popup != window())
            EndHold();
    }
    return r;
}

void CHoldButton::EndHold() {
    if (!m_bHeld)
        return;
    // Cleared before the signals go out: a slot that hides or disables the button re-enters
    // EndHold and must find the hold already over.
    m_bHeld = false;
    setDown(false);
    emit HoldUp();
    emit Notify(HOLDBTN_UP);
}
