/*
 * Maps the caller's timer ids to Qt timers and back. Two maps, one for each direction, change
 * together: SetTimer fills both, KillTimer and KillAll empty them, and timerEvent looks up the
 * caller's id for the handler.
 */
#include "platform/ui/WindowTimers.h"

#include <QTimerEvent>
#include <algorithm>

namespace ui {

WindowTimers::WindowTimers(QObject* owner, Handler onTimer) : QObject(owner), m_onTimer(std::move(onTimer)) {}

WindowTimers::~WindowTimers() {
    KillAll();
}

int WindowTimers::SetTimer(int id, int milliseconds) {
    KillTimer(id);
    const int ms = std::max(10, milliseconds);
    const int qtId = startTimer(ms, Qt::PreciseTimer);
    // On failure the id stays stopped, since its old timer is already gone.
    if (qtId == 0)
        return 0;
    m_byId[id] = Entry{qtId, ms};
    m_idByQt[qtId] = id;
    return id;
}

bool WindowTimers::KillTimer(int id) {
    const auto it = m_byId.find(id);
    if (it == m_byId.end())
        return false;
    killTimer(it->second.qtId);
    m_idByQt.erase(it->second.qtId);
    m_byId.erase(it);
    return true;
}

void WindowTimers::KillAll() {
    for (const auto& [id, e] : m_byId)
        killTimer(e.qtId);
    m_byId.clear();
    m_idByQt.clear();
}

int WindowTimers::Interval(int id) const {
    const auto it = m_byId.find(id);
    return it == m_byId.end() ? 0 : it->second.ms;
}

void WindowTimers::timerEvent(QTimerEvent* event) {
    const auto it = m_idByQt.find(event->timerId());
    if (it == m_idByQt.end())
        return;
    // Copied out because the handler may kill this timer, which erases the map entry.
    const int id = it->second;
    if (m_onTimer)
        m_onTimer(id);
}

} // namespace ui
