#include "tessmo/TessmoApp.h"

#include <QCoreApplication>
#include <QString>
#include <sys/socket.h>
#include <unistd.h>

#include "platform/ui/MessageBox.h"

namespace {

bool CanShowMessages() {
    const QCoreApplication* app = QCoreApplication::instance();
    return app && app->inherits("QApplication");
}

} // namespace

bool SocketLayerStartup() {
    for (const int family : {AF_INET, AF_INET6}) {
        const int fd = ::socket(family, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (fd >= 0) {
            ::close(fd);
            return true;
        }
    }
    return false;
}

CTessmoApp::CTessmoApp(SocketStartup socketStartup) : m_socketStartup(std::move(socketStartup)) {}

bool CTessmoApp::InitInstance() {
    if (m_socketStartup && m_socketStartup())
        return true;
    m_bMessageHeld = true;
    ShowHeldMessage();
    return false;
}

bool CTessmoApp::ShowHeldMessage() {
    if (!m_bMessageHeld || !CanShowMessages())
        return false;
    m_bMessageHeld = false;
    ui::MessageBox(nullptr, QString::fromUtf8(kSocketsInitFailed), QString::fromUtf8(kTessmoTitle),
                   ui::MB_OK);
    return true;
}
