#include "platform/serial/SerialPorts.h"

#include <QCoreApplication>
#include <QPointer>
#include <QSerialPort>
#include <cstdlib>
#include <map>
#include <memory>

#include "platform/profile/Profile.h"

namespace serial {
namespace {

struct PortEntry {
    QPointer<QSerialPort> device;
    ReceiveCallback callback;
    int threshold = 1;
    bool inCallback = false;
};

QString g_configFile;

std::map<int, std::unique_ptr<PortEntry>>& Ports() {
    static std::map<int, std::unique_ptr<PortEntry>> ports;
    return ports;
}

PortEntry* Find(int port) {
    auto& ports = Ports();
    const auto it = ports.find(port);
    if (it == ports.end() || !it->second->device || !it->second->device->isOpen())
        return nullptr;
    return it->second.get();
}

void Drop(int port) {
    auto& ports = Ports();
    const auto it = ports.find(port);
    if (it == ports.end())
        return;
    if (QSerialPort* dev = it->second->device) {
        dev->disconnect();
        if (dev->isOpen())
            dev->close();
        dev->deleteLater();
    }
    ports.erase(it);
}

// Hands waiting bytes to the callback until it stops taking them.
void Notify(int port) {
    PortEntry* entry = Find(port);
    if (!entry || !entry->callback || entry->inCallback)
        return;
    entry->inCallback = true;
    const ReceiveCallback callback = entry->callback; // the entry may go while it runs
    const QPointer<QSerialPort> dev = entry->device;
    const int threshold = entry->threshold;
    qint64 waiting = dev->bytesAvailable();
    while (waiting >= threshold && waiting > 0) {
        callback(port);
        if (!dev || !Find(port))
            return;
        const qint64 left = dev->bytesAvailable();
        if (left >= waiting)
            break; // the callback took nothing: wait for more bytes
        waiting = left;
    }
    if (PortEntry* still = Find(port))
        still->inCallback = false;
}

// Every way out of the program closes the ports, so that no device stays locked
// (the serial port's lock file goes with the close): the application object's end
// (the normal return from main) and exit() from inside the program.
void CloseAllOnTheWayOut() {
    static bool registered = false;
    if (registered)
        return;
    registered = true;
    qAddPostRoutine(&CloseAll);
    std::atexit(&CloseAll);
}

} // namespace

void SetConfigFile(const QString& iniFile) {
    g_configFile = iniFile;
}
QString ConfigFile() {
    return g_configFile;
}

QString DevicePath(int port) {
    if (port < 1 || port > MAX_PORT)
        return {};
    QString name;
    if (!g_configFile.isEmpty())
        name = profile::GetString(g_configFile, QStringLiteral("Ports"), QStringLiteral("COM%1").arg(port))
                   .trimmed();
    if (name.isEmpty())
        return QStringLiteral("/dev/ttyS%1").arg(port - 1);
    if (!name.startsWith(u'/'))
        name = QStringLiteral("/dev/") + name; // "ttyUSB0" names a device under /dev
    return name;
}

int Open(int port) {
    const QString path = DevicePath(port);
    if (path.isEmpty())
        return SIO_BADPORT;
    if (Find(port))
        return SIO_ALREADY_OPEN;
    Drop(port); // a port whose device went away may be opened again

    auto entry = std::make_unique<PortEntry>();
    auto* dev = new QSerialPort();
    dev->setPortName(path);
    dev->setReadBufferSize(64 * 1024);
    if (!dev->open(QIODevice::ReadWrite)) {
        delete dev;
        return SIO_OPENFAIL;
    }
    entry->device = dev;
    QObject::connect(dev, &QSerialPort::readyRead, dev, [port] { Notify(port); });
    QObject::connect(dev, &QSerialPort::errorOccurred, dev, [port](QSerialPort::SerialPortError error) {
        // The device went away (unplugged, the peer closed) or failed: the port counts
        // as closed, and opening it again is the way back.
        if (error == QSerialPort::ResourceError || error == QSerialPort::ReadError ||
            error == QSerialPort::WriteError)
            Drop(port);
    });
    Ports()[port] = std::move(entry);
    CloseAllOnTheWayOut();
    return SIO_OK;
}

int SetLine(int port, int baudCode, int lineMode) {
    PortEntry* entry = Find(port);
    if (!entry)
        return SIO_BADPORT;
    if (baudCode != BAUD_9600 || lineMode != LINE_8N1)
        return SIO_BADPARM;
    QSerialPort* dev = entry->device;
    const bool ok = dev->setBaudRate(QSerialPort::Baud9600) && dev->setDataBits(QSerialPort::Data8) &&
                    dev->setParity(QSerialPort::NoParity) && dev->setStopBits(QSerialPort::OneStop) &&
                    dev->setFlowControl(QSerialPort::NoFlowControl);
    return ok ? SIO_OK : SIO_BADPARM;
}

int SetReceiveCallback(int port, ReceiveCallback callback, int threshold) {
    PortEntry* entry = Find(port);
    if (!entry)
        return SIO_BADPORT;
    entry->callback = std::move(callback);
    entry->threshold = threshold < 1 ? 1 : threshold;
    return SIO_OK;
}

int SetTimeouts(int port, int, int) {
    return Find(port) ? SIO_OK : SIO_BADPORT;
}

int Read(int port, uint8_t* buffer, int maxLen) {
    PortEntry* entry = Find(port);
    if (!entry)
        return SIO_BADPORT;
    if (!buffer || maxLen <= 0)
        return 0;
    const qint64 n = entry->device->read(reinterpret_cast<char*>(buffer), maxLen);
    return n < 0 ? 0 : static_cast<int>(n);
}

int Write(int port, const uint8_t* buffer, int len) {
    PortEntry* entry = Find(port);
    if (!entry)
        return SIO_BADPORT;
    if (!buffer || len <= 0)
        return 0;
    QSerialPort* dev = entry->device;
    const qint64 n = dev->write(reinterpret_cast<const char*>(buffer), len);
    if (n < 0)
        return SIO_WRITEFAIL;
    dev->flush(); // the bytes leave now, not at the next turn of the event loop
    if (!Find(port))
        return SIO_WRITEFAIL; // the device failed on this write and was closed
    return static_cast<int>(n);
}

bool IsOpen(int port) {
    return Find(port) != nullptr;
}

void Close(int port) {
    Drop(port);
}

void CloseAll() {
    auto& ports = Ports();
    while (!ports.empty())
        Drop(ports.begin()->first);
}

} // namespace serial
