/*
 * Numbers the capture drivers by scanning the device folder and opens one by its place in that
 * list. Nothing is kept between calls: each listing or opening scans the folder and probes the
 * devices again. An index therefore means the same driver only while the folder, its devices and
 * the environment variable stay as they were.
 */
#include "platform/capture/CaptureDrivers.h"

#include <QDir>
#include <algorithm>

#include "platform/capture/SyntheticDriver.h"
#include "platform/capture/V4l2Driver.h"

namespace capture {
namespace {

QString& DeviceFolder() {
    static QString folder = QStringLiteral("/dev");
    return folder;
}

bool SyntheticFirst() {
    return qEnvironmentVariable(kDriverVariable).trimmed() == QLatin1String("synthetic");
}

// videoN names in the order of N; other names are not devices of this kind.
QStringList VideoDevices() {
    QDir dir(DeviceFolder());
    QList<std::pair<int, QString>> numbered;
    for (const QString& name : dir.entryList({QStringLiteral("video*")}, QDir::System | QDir::Files)) {
        bool ok = false;
        // Compared as a number, video10 comes after video2; compared as text it would come before
        // it.
        const int n = QStringView(name).mid(5).toInt(&ok);
        // toInt also takes a sign, so the digit test is what drops a name such as video+1.
        if (ok && n >= 0 && name.size() > 5 && name.at(5).isDigit())
            numbered.append({n, dir.filePath(name)});
    }
    std::sort(numbered.begin(), numbered.end());
    QStringList paths;
    for (const auto& [n, path] : numbered)
        paths.append(path);
    return paths;
}

} // namespace

void SetCaptureDeviceFolder(const QString& folder) {
    DeviceFolder() = folder;
}

QList<DriverDescription> CaptureDrivers() {
    QList<DriverDescription> list;
    if (SyntheticFirst())
        list.append({SyntheticDriver().Name(), QString()});
    for (const QString& path : VideoDevices()) {
        QString name;
        if (V4l2Driver::IsCaptureDevice(path, &name))
            list.append({name, path});
    }
    return list;
}

std::unique_ptr<CaptureDriver> OpenCaptureDriver(int index) {
    if (index < 0)
        return nullptr;
    const QList<DriverDescription> list = CaptureDrivers();
    if (index >= list.size())
        return nullptr;
    // Only the test pattern is listed without a device path.
    if (list[index].device.isEmpty())
        return std::make_unique<SyntheticDriver>();
    return V4l2Driver::Open(list[index].device);
}

} // namespace capture
