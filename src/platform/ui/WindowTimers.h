#pragma once
// Window timers by id, as the dialogs use them: SetTimer(id, ms) starts (or restarts)
// the periodic timer id, KillTimer(id) stops it, and every expiry calls OnTimer(id).
// A one-shot step is a timer whose handler kills it first and may start the next one,
// which makes a chain of steps without ever waiting inside a handler:
//
//     ui::WindowTimers m_timers{this, [this](int id) { OnTimer(id); }};
//     void OnTimer(int id) {
//         if (id == 3) { m_timers.KillTimer(3); SendNext(); m_timers.SetTimer(4, 500); }
//     }
//
// While a handler runs, its own timer does not fire again (a handler that opens a
// message box does not receive its own timer inside it), as with the window system's
// timer messages. The timers live as long as the object; destroy it with the dialog.
#include <QObject>
#include <functional>
#include <map>

namespace ui {

class WindowTimers : public QObject {
    Q_OBJECT
public:
    using Handler = std::function<void(int id)>;

    explicit WindowTimers(QObject* owner, Handler onTimer = {});
    ~WindowTimers() override;

    void SetHandler(Handler onTimer) { m_onTimer = std::move(onTimer); }
    // Starts timer id with the period (below 10 ms counts as 10 ms); a running timer
    // of the same id is restarted with the new period. Returns id.
    int SetTimer(int id, int milliseconds);
    // Stops timer id; returns false when it was not running.
    bool KillTimer(int id);
    void KillAll();
    bool IsActive(int id) const { return m_byId.count(id) != 0; }
    int Interval(int id) const;

protected:
    void timerEvent(QTimerEvent* event) override;

private:
    struct Entry {
        int qtId = 0;
        int ms = 0;
    };
    Handler m_onTimer;
    std::map<int, Entry> m_byId;
    std::map<int, int> m_idByQt;
};

} // namespace ui
