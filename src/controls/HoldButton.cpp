/*
 * Pairs each left-button press with a single up report by means of the flag m_bHeld. The press
 * sets it and sends the down signals; release, disabling, hiding, deactivation, loss of the mouse
 * grab and popups all lead to EndHold, which does nothing once the flag is clear, so several
 * endings of one press cannot report twice.
 */
#include "controls/HoldButton.h"

#include <QApplication>
#include <QMouseEvent>

CHoldButton::CHoldButton(QWidget* parent) : QPushButton(parent) {
    setAutoDefault(false);
}

CHoldButton::CHoldButton(const QString& text, QWidget* parent) : CHoldButton(parent) {
    setText(text);
}

CHoldButton::~CHoldButton() = default;

void CHoldButton::mousePressEvent(QMouseEvent* event) {
    QPushButton::mousePressEvent(event);
    if (event->button() == Qt::LeftButton && !m_bHeld) {
        m_bHeld = true;
        emit HoldDown();
        emit Notify(HOLDBTN_DOWN);
    }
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
