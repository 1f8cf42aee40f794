#pragma once
// The capture drivers, numbered from 0: the V4L2 capture devices /dev/video0,
// /dev/video1, ... in the order of their numbers (nodes that do not capture video,
// such as metadata nodes, are left out). When the environment variable
// SYSTEM_CAPTURE_DRIVER is "synthetic", the test-pattern driver comes first, as
// driver 0, for machines without a camera.
#include <QList>
#include <QString>
#include <memory>

#include "platform/capture/CaptureDriver.h"

namespace capture {

inline constexpr char kDriverVariable[] = "SYSTEM_CAPTURE_DRIVER";

struct DriverDescription {
    QString name;
    QString device; // the device file; empty for the test pattern
};

QList<DriverDescription> CaptureDrivers();
// Opens driver index; null when there is no such driver or it cannot be opened.
std::unique_ptr<CaptureDriver> OpenCaptureDriver(int index);

// The folder searched for videoN devices: "/dev" unless a test points it elsewhere.
void SetCaptureDeviceFolder(const QString& folder);

} // namespace capture
