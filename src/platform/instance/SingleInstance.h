#pragma once
// One running instance per user. A lock file held with flock stands in for the named
// semaphore (the kernel releases it when the process dies); the main window's window
// property is a local socket of the same name, through which a second start asks the
// first to restore and raise its window.
#include <QObject>
#include <QString>
#include <functional>

class QLocalServer;

namespace instance {

// Folder of the lock file and the socket: $XDG_RUNTIME_DIR, else the temporary folder.
QString RuntimeDir();

enum class LockResult { Created, AlreadyExists, Failed };

// The semaphore: created once, held for the life of the process.
class InstanceLock {
public:
    explicit InstanceLock(QString name) : m_name(std::move(name)) {}
    ~InstanceLock();
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

    LockResult Acquire();
    void Release();
    QString LockPath() const;

private:
    QString m_name;
    int m_fd = -1;
};

// The window property: a window that carries it answers "raise" requests.
class WindowProperty : public QObject {
    Q_OBJECT
public:
    explicit WindowProperty(QString name, QObject* parent = nullptr);
    ~WindowProperty() override;
    // Starts listening; the callback runs on the user-interface thread for every request.
    bool Set(std::function<void()> onRaise);
    void Remove();
    bool IsSet() const;

private:
    QString m_name;
    QLocalServer* m_server = nullptr;
    std::function<void()> m_onRaise;
};

// Looks for a window carrying the property and asks it to raise itself. True when a
// window answered within the time.
bool RaiseWindowWithProperty(const QString& name, int timeoutMs = 1000);

enum class FirstInstance { Raised, Gone, NoWindow };
// A second start found the lock held: waits up to waitMs for the first instance's
// window (a first instance started in the same instant sets it a moment later) and
// asks it to raise itself (Raised). When the first instance ends meanwhile, the lock
// is taken for this one (Gone); NoWindow when neither happened in the time.
FirstInstance WaitForFirstWindow(InstanceLock& lock, const QString& name, int waitMs);

} // namespace instance
