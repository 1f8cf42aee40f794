// The serial layer over a real pseudo-terminal: device names from serial.ini, the line
// set-up, the receive notification, reads and writes.
#include <QFile>
#include <QThread>

#include "link/LinkFixture.h"

using namespace linktest;

namespace {

class SerialPortsTest : public LinkTest {};

TEST_F(SerialPortsTest, DeviceNamesComeFromTheIniFileOrTheDefault) {
    serial::SetConfigFile(SerialIni());
    PointPort(2, QStringLiteral("  /dev/ttyUSB7  "));
    PointPort(3, QStringLiteral("ttyACM0"));
    ASSERT_TRUE(
        profile::WriteString(SerialIni(), QStringLiteral("Ports"), QStringLiteral("COM4"), QString()));
    EXPECT_EQ(serial::DevicePath(2), QStringLiteral("/dev/ttyUSB7"));
    EXPECT_EQ(serial::DevicePath(3), QStringLiteral("/dev/ttyACM0")); // a bare name is under /dev
    EXPECT_EQ(serial::DevicePath(4), QStringLiteral("/dev/ttyS3"));   // empty value: the default
    EXPECT_EQ(serial::DevicePath(12), QStringLiteral("/dev/ttyS11")); // no key
    EXPECT_EQ(serial::DevicePath(0), QString());
    EXPECT_EQ(serial::DevicePath(256), QString());
    EXPECT_EQ(serial::Open(0), serial::SIO_BADPORT);

    serial::SetConfigFile(dir.File(QStringLiteral("/System/missing.ini")));
    EXPECT_EQ(serial::DevicePath(1), QStringLiteral("/dev/ttyS0"));
}

TEST_F(SerialPortsTest, KeysMatchIgnoringCase) {
    QFile f(SerialIni());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write("; comment\n[ ports ]\n com5 = /dev/pts/99\n");
    f.close();
    serial::SetConfigFile(SerialIni());
    EXPECT_EQ(serial::DevicePath(5), QStringLiteral("/dev/pts/99"));
}

TEST_F(SerialPortsTest, DeliveredFileListsTheUsualDevices) {
    const QString ini = testsupport::DistDir() + QStringLiteral("/System/serial.ini");
    QFile f(ini);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(f.readAll());
    EXPECT_TRUE(text.startsWith(u';')); // says how to change them
    EXPECT_TRUE(text.contains(QStringLiteral("/dev/ttyUSB0")));
    EXPECT_TRUE(text.contains(QStringLiteral("/dev/ttyACM0")));
    serial::SetConfigFile(ini);
    EXPECT_EQ(serial::DevicePath(1), QStringLiteral("/dev/ttyS0"));
}

TEST_F(SerialPortsTest, OpenSetUpWriteAndReceiveOverAPseudoTerminal) {
    unitsim::CentralUnitSim& sim = AddSim(1);
    serial::SetConfigFile(SerialIni());
    ASSERT_EQ(serial::Open(1), serial::SIO_OK);
    EXPECT_TRUE(serial::IsOpen(1));
    EXPECT_EQ(serial::Open(1), serial::SIO_ALREADY_OPEN); // ports stay open; a second open fails
    EXPECT_EQ(serial::SetLine(1, 12, 3), serial::SIO_OK);
    EXPECT_EQ(serial::SetLine(1, 13, 3), serial::SIO_BADPARM);
    EXPECT_EQ(serial::SetLine(1, 12, 2), serial::SIO_BADPARM);
    EXPECT_EQ(serial::SetTimeouts(1, 50, 0), serial::SIO_OK);

    QList<int> calls;
    QList<QThread*> threads;
    QByteArray got;
    ASSERT_EQ(serial::SetReceiveCallback(
                  1,
                  [&](int port) {
                      calls << port;
                      threads << QThread::currentThread();
                      uint8_t buf[16];
                      const int n = serial::Read(port, buf, sizeof buf);
                      got.append(reinterpret_cast<const char*>(buf), n);
                  },
                  1),
              serial::SIO_OK);

    const uint8_t frame[4] = {0xFA, 0x00, 0x01, 0x04};
    EXPECT_EQ(serial::Write(1, frame, 4), 4);
    ASSERT_TRUE(WaitFrames(sim, 1));
    EXPECT_EQ(sim.Frames().first().word, 0xFA0001);

    sim.SendRaw(QByteArray("\xF9\x80\x01\x85", 4));
    ASSERT_TRUE(testsupport::WaitUntil([&] { return got.size() >= 4; }));
    EXPECT_EQ(got, QByteArray("\xF9\x80\x01\x85", 4));
    ASSERT_FALSE(calls.isEmpty());
    EXPECT_EQ(calls.first(), 1);
    EXPECT_EQ(threads.first(), QCoreApplication::instance()->thread()); // the user-interface thread
}

TEST_F(SerialPortsTest, BytesBeyondOneReadReachTheNextCall) {
    unitsim::CentralUnitSim& sim = AddSim(1);
    serial::SetConfigFile(SerialIni());
    ASSERT_EQ(serial::Open(1), serial::SIO_OK);
    QByteArray got;
    int calls = 0;
    serial::SetReceiveCallback(
        1,
        [&](int port) {
            ++calls;
            uint8_t buf[3]; // a small read: the rest must come in further calls
            const int n = serial::Read(port, buf, sizeof buf);
            got.append(reinterpret_cast<const char*>(buf), n);
        },
        1);
    sim.SendRaw(QByteArray("0123456789"));
    ASSERT_TRUE(testsupport::WaitUntil([&] { return got.size() >= 10; }));
    EXPECT_EQ(got, QByteArray("0123456789"));
    EXPECT_GE(calls, 4);
}

TEST_F(SerialPortsTest, FailuresAreReportedAsCodes) {
    serial::SetConfigFile(SerialIni()); // every port points at a missing device
    EXPECT_EQ(serial::Open(1), serial::SIO_OPENFAIL);
    EXPECT_FALSE(serial::IsOpen(1));
    uint8_t buf[4] = {};
    EXPECT_EQ(serial::Read(1, buf, 4), serial::SIO_BADPORT);
    EXPECT_EQ(serial::Write(1, buf, 4), serial::SIO_BADPORT);
    EXPECT_EQ(serial::SetLine(1, 12, 3), serial::SIO_BADPORT);
    EXPECT_EQ(serial::SetReceiveCallback(
                  1, [](int) {}, 1),
              serial::SIO_BADPORT);
    EXPECT_EQ(serial::SetTimeouts(1, 50, 0), serial::SIO_BADPORT);
}

TEST_F(SerialPortsTest, APortWhoseDeviceWentAwayCanBeOpenedAgain) {
    unitsim::CentralUnitSim& sim = AddSim(1);
    serial::SetConfigFile(SerialIni());
    ASSERT_EQ(serial::Open(1), serial::SIO_OK);
    sim.Close(); // the terminal hangs up
    const uint8_t frame[4] = {0xFA, 0x00, 0x01, 0x04};
    ASSERT_TRUE(testsupport::WaitUntil([&] {
        serial::Write(1, frame, 4);
        return !serial::IsOpen(1);
    }));
    unitsim::CentralUnitSim& again = AddSim(1);
    EXPECT_EQ(serial::Open(1), serial::SIO_OK);
    EXPECT_EQ(serial::Write(1, frame, 4), 4);
    EXPECT_TRUE(WaitFrames(again, 1));
}

} // namespace
