/*
 * Delivers a message between widgets as a Qt event built on the sender's stack, so the receiver's
 * event() has run by the time SendPageMessage returns; From recognises such events by their
 * registered type.
 */
#include "core/PageMessage.h"

#include <QCoreApplication>

CPageMessage::CPageMessage(int message_, intptr_t wParam_, intptr_t lParam_)
    : QEvent(Type()), message(message_), wParam(wParam_), lParam(lParam_) {}

QEvent::Type CPageMessage::Type() {
    static const QEvent::Type type = static_cast<QEvent::Type>(QEvent::registerEventType());
    return type;
}

const CPageMessage* CPageMessage::From(const QEvent* event) {
    return event && event->type() == Type() ? static_cast<const CPageMessage*>(event) : nullptr;
}

bool SendPageMessage(QObject* receiver, int message, intptr_t wParam, intptr_t lParam) {
    if (!receiver)
        return false;
    CPageMessage m(message, wParam, lParam);
    // sendEvent takes no ownership of the event, so a local object will do here; postEvent would
    // need one on the heap.
    QCoreApplication::sendEvent(receiver, &m);
    return true;
}
