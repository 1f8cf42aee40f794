// The serial layer over a real pseudo-terminal: device names from serial.ini, the line
// set-up, the receive notification, reads and writes.
#include <QFile>
#include <QProcess>
#include <QThread>
#include <cstdio>

#include "platform/ui/ProcessExit.h"

#include "link/LinkFixture.h"

using namespace linktest;

namespace {

class SerialPortsTest : public LinkTest {};

TEST_F(SerialPortsTest, DeviceNamesComeFromTheIniFileOrTheDefault) {
    serial::SetConfigFile(SerialIni());
    // The entries are written after the file was named and are still found, so naming the file
    // does not fix its contents. The spaces around this value have to be trimmed away.
    PointPort(2, QStringLiteral("  /dev/ttyUSB7  "));
    PointPort(3, QStringLiteral("ttyACM0"));
    ASSERT_TRUE(
        profile::WriteString(SerialIni(), QStringLiteral("Ports"), QStringLiteral("COM4"), QString()));
    EXPECT_EQ(serial::DevicePath(2), QStringLiteral("/dev/ttyUSB7"));
    EXPECT_EQ(serial::DevicePath(3), QStringLiteral("/dev/ttyACM0")); // a bare name is under /dev
    EXPECT_EQ(serial::DevicePath(4), QStringLiteral("/dev/ttyS3"));   // empty value: the default
    // The default device counts from 0 while the ports count from 1, so COM12 becomes ttyS11.
    // Numbers outside the range, such as 0 and 256, give an empty path instead.
    EXPECT_EQ(serial::DevicePath(12), QStringLiteral("/dev/ttyS11")); // no key
    EXPECT_EQ(serial::DevicePath(0), QString());
    EXPECT_EQ(serial::DevicePath(256), QString());
    EXPECT_EQ(serial::Open(0), serial::SIO_BADPORT);

    // A missing file is no error: the port gets its default name, just as if its key were absent.
    serial::SetConfigFile(dir.File(QStringLiteral("/System/missing.ini")));
    EXPECT_EQ(serial::DevicePath(1), QStringLiteral("/dev/ttyS0"));
}

TEST_F(SerialPortsTest, KeysMatchIgnoringCase) {
    QFile f(SerialIni());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // The text is written by hand because it has to hold what a person might type: a comment line,
    // spaces inside the section brackets, a lower-case key and spaces around the equals sign.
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

    // The central unit takes the poll without its own reply, so the bytes sent below
    // are all that comes back.
    sim.SetAnswering(false);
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
    // Ten bytes at three per read need at least four calls, 3 + 3 + 3 + 1. The notification must
    // therefore come again while unread bytes remain, even if no new ones arrive.
    EXPECT_GE(calls, 4);
}

TEST_F(SerialPortsTest, FailuresAreReportedAsCodes) {
    serial::SetConfigFile(SerialIni()); // every port points at a missing device
    EXPECT_EQ(serial::Open(1), serial::SIO_OPENFAIL);
    EXPECT_FALSE(serial::IsOpen(1));
    uint8_t buf[4] = {};
    // Once the open has failed the port counts as not open, and the calls below answer with the
    // code for a bad port, not the one for a failed open.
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
    // The port may notice the hang-up some time after it happens, so the write is repeated until
    // the port is dropped.
    ASSERT_TRUE(testsupport::WaitUntil([&] {
        serial::Write(1, frame, 4);
        return !serial::IsOpen(1);
    }));
    unitsim::CentralUnitSim& again = AddSim(1);
    // The result is OK and not the code for a port already open, which shows that losing the
    // device released COM1 completely.
    EXPECT_EQ(serial::Open(1), serial::SIO_OK);
    EXPECT_EQ(serial::Write(1, frame, 4), 4);
    EXPECT_TRUE(WaitFrames(again, 1));
}

// ---- the way out of the program ----

// The lock file that the serial port holds for a device while it is open.
QString LockFileOf(const QString& device) {
    // The lock name is the device path without "/dev/" and with slashes turned into underscores:
    // /dev/pts/7 is looked for as LCK..pts_7. The folders are tried in order and an empty result
    // means no lock was found.
    QString name = device.startsWith(QStringLiteral("/dev/")) ? device.mid(5) : device;
    name.replace(u'/', u'_');
    for (const char* folder : {"/var/lock", "/etc/locks", "/var/spool/locks", "/var/spool/uucp", "/tmp",
                               "/var/tmp", "/var/lock/lockdev", "/run/lock"}) {
        const QString path = QString::fromLatin1(folder) + QStringLiteral("/LCK..") + name;
        if (QFile::exists(path))
            return path;
    }
    return {};
}

// Run by the test below in a child process: opens COM1 and leaves the program by the
// way SERIAL_EXIT_WAY names, with the port open.
TEST(SerialExitChild, OpensThePortAndLeaves) {
    const QByteArray way = qgetenv("SERIAL_EXIT_WAY");
    // In a normal run of all tests the variable is not set and the test skips itself, so the
    // process does not leave in the middle of the run.
    if (way.isEmpty())
        GTEST_SKIP() << "run by SerialPortsTest.PortsAreClosedOnEveryWayOut";
    serial::SetConfigFile(QString::fromLocal8Bit(qgetenv("SERIAL_EXIT_INI")));
    ASSERT_EQ(serial::Open(1), serial::SIO_OK);
    const QString lock = LockFileOf(QString::fromLocal8Bit(qgetenv("SERIAL_EXIT_DEVICE")));
    std::printf("lock=%s\n", lock.toLocal8Bit().constData());
    // Flushed here because the exit below may not return to the test, and the parent needs this
    // line to know which lock to look for.
    std::fflush(stdout);
    if (way == "exit") {
        ui::SetExitHandler({}); // the real exit, not the tests' strict one
        ui::ExitProcess(0);     // the login's and the main window's exit
    }
    // "return": the test ends, main returns and the application object goes.
}

TEST_F(SerialPortsTest, PortsAreClosedOnEveryWayOut) {
    unitsim::CentralUnitSim& sim = AddSim(1);
    for (const char* way : {"exit", "return"}) {
        SCOPED_TRACE(way);
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("SERIAL_EXIT_WAY"), QString::fromLatin1(way));
        env.insert(QStringLiteral("SERIAL_EXIT_INI"), SerialIni());
        env.insert(QStringLiteral("SERIAL_EXIT_DEVICE"), sim.SlavePath());
        child.setProcessEnvironment(env);
        // The child is this same test program, with a filter that runs just the test above. Port,
        // settings file and way out reach it through the environment.
        child.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("--gtest_filter=SerialExitChild.OpensThePortAndLeaves")});
        ASSERT_TRUE(child.waitForFinished(20000));
        const QString out = QString::fromLocal8Bit(child.readAllStandardOutput());
        EXPECT_EQ(child.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(child.exitCode(), 0) << out.toStdString();
        const qsizetype at = out.indexOf(QStringLiteral("lock="));
        // A skipped test also ends with exit code 0, so this line is the proof that the child
        // really opened the port.
        ASSERT_GE(at, 0) << out.toStdString();
        // The text after "lock=", five characters long, is cut at the end of the line because the
        // test framework prints more behind it.
        const QString lock = out.mid(at + 5).section(u'\n', 0, 0).trimmed();
        ASSERT_FALSE(lock.isEmpty()) << "the open port had no lock file: " << out.toStdString();
        // The simulator still holds the device in this process, so the lock is gone because the
        // child closed its port, not because the device vanished.
        EXPECT_FALSE(QFile::exists(lock)) << lock.toStdString();
    }
}

} // namespace
