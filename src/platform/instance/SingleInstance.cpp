/*
 * Keeps one instance per user and lets a later start bring the first one's window forward.
 * InstanceLock decides who is first; WindowProperty serves a local socket on which
 * RaiseWindowWithProperty writes "raise" and reads "ok". The lock file and the socket both sit in
 * RuntimeDir. WaitForFirstWindow joins the two by asking the socket and trying the lock in turn.
 */
#include "platform/instance/SingleInstance.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QThread>
#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace instance {

QString RuntimeDir() {
    const QByteArray env = qgetenv("XDG_RUNTIME_DIR");
    if (!env.isEmpty() && QDir(QString::fromLocal8Bit(env)).exists())
        return QString::fromLocal8Bit(env);
    return QDir::tempPath();
}

namespace {
// The user id keeps users apart in a shared temporary folder: name "app" and user 1000 give
// "app-1000.sock".
QString SocketPath(const QString& name) {
    return RuntimeDir() + QStringLiteral("/%1-%2.sock").arg(name).arg(getuid());
}
} // namespace

InstanceLock::~InstanceLock() {
    Release();
}

QString InstanceLock::LockPath() const {
    return RuntimeDir() + QStringLiteral("/%1-%2.lock").arg(m_name).arg(getuid());
}

// flock belongs to the opened file, so a second InstanceLock of the same name is refused even
// within one process; a repeated call on the holder just reports Created.
LockResult InstanceLock::Acquire() {
    if (m_fd >= 0)
        return LockResult::Created;
    const QByteArray path = LockPath().toLocal8Bit();
    // Never through a link: the folder may be the shared temporary folder, where a link
    // planted by someone else would make us create or hold a file of their choosing.
    const int fd = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0)
        return LockResult::Failed;
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // Saved first, because close may change errno.
        const int error = errno;
        ::close(fd);
        return error == EWOULDBLOCK ? LockResult::AlreadyExists : LockResult::Failed;
    }
    m_fd = fd;
    return LockResult::Created;
}

// The file stays on disk: were it deleted, a process could lock a new file of that name while
// another still holds the old one.
void InstanceLock::Release() {
    if (m_fd >= 0) {
        flock(m_fd, LOCK_UN);
        ::close(m_fd);
        m_fd = -1;
    }
}

WindowProperty::WindowProperty(QString name, QObject* parent) : QObject(parent), m_name(std::move(name)) {}

WindowProperty::~WindowProperty() {
    Remove();
}

// Call it only while holding the instance lock, as removeServer also takes away the socket of an
// instance that still runs.
bool WindowProperty::Set(std::function<void()> onRaise) {
    Remove();
    m_onRaise = std::move(onRaise);
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    const QString path = SocketPath(m_name);
    // A socket left by a process that died is stale: nobody answers on it.
    QLocalServer::removeServer(path);
    if (!m_server->listen(path)) {
        delete m_server;
        m_server = nullptr;
        return false;
    }
    connect(m_server, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* s = m_server->nextPendingConnection()) {
            connect(s, &QLocalSocket::readyRead, s, [this, s] {
                const QByteArray req = s->readAll();
                if (req.startsWith("raise")) {
                    // The answer goes out before the callback, so a slow raise does not run the
                    // caller into its timeout.
                    s->write("ok\n");
                    s->flush();
                    if (m_onRaise)
                        m_onRaise();
                }
                s->disconnectFromServer();
            });
            connect(s, &QLocalSocket::disconnected, s, &QObject::deleteLater);
        }
    });
    return true;
}

void WindowProperty::Remove() {
    if (m_server) {
        m_server->close();
        delete m_server;
        m_server = nullptr;
    }
}

bool WindowProperty::IsSet() const {
    return m_server && m_server->isListening();
}

// timeoutMs limits each of the three waits, not their sum.
bool RaiseWindowWithProperty(const QString& name, int timeoutMs) {
    QLocalSocket s;
    s.connectToServer(SocketPath(name));
    if (!s.waitForConnected(timeoutMs))
        return false;
    s.write("raise\n");
    if (!s.waitForBytesWritten(timeoutMs))
        return false;
    if (!s.waitForReadyRead(timeoutMs))
        return false;
    return s.readAll().startsWith("ok");
}

FirstInstance WaitForFirstWindow(InstanceLock& lock, const QString& name, int waitMs) {
    const QDeadlineTimer deadline(waitMs);
    for (;;) {
        // With 3000 ms left one try gets 1000, with 250 it gets 250, and at the end still 100, so
        // even waitMs 0 asks once.
        if (RaiseWindowWithProperty(name, std::clamp(int(deadline.remainingTime()), 100, 1000)))
            return FirstInstance::Raised;
        if (lock.Acquire() == LockResult::Created)
            return FirstInstance::Gone;
        if (deadline.hasExpired())
            return FirstInstance::NoWindow;
        QThread::msleep(20);
    }
}

} // namespace instance
