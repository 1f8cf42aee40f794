// The command unitsim as scripts/run starts it: a link to its terminal, COM2 of the
// program's serial.ini written, delegates that sign in by themselves.
#include <QFileInfo>
#include <QProcess>

#include "link/LinkFixture.h"

using namespace linktest;
using testsupport::WaitUntil;

namespace {

// The subclass is empty: dir, link, SerialIni() and Post() come from LinkTest, and the new name
// only gives these tests a suite of their own.
class UnitsimCommandTest : public LinkTest {};

TEST_F(UnitsimCommandTest, TheProgramFindsTheCommandThroughSerialIni) {
    const QString linkPath = dir.File(QStringLiteral("/unitsim.pty"));
    QProcess proc;
    QByteArray out;
    QObject::connect(&proc, &QProcess::readyReadStandardOutput, [&] { out += proc.readAllStandardOutput(); });
    proc.start(QStringLiteral(UNITSIM_EXE),
               {QStringLiteral("--units"), QStringLiteral("4"), QStringLiteral("--link"), linkPath,
                QStringLiteral("--ini"), SerialIni(), QStringLiteral("--port"), QStringLiteral("2"),
                QStringLiteral("--seed"), QStringLiteral("3")});
    ASSERT_TRUE(proc.waitForStarted());
    ASSERT_TRUE(WaitUntil([&] { return out.contains("points at it"); }, 5000)) << out.toStdString();
    EXPECT_TRUE(QFileInfo(linkPath).isSymLink());
    EXPECT_EQ(profile::GetString(SerialIni(), QStringLiteral("Ports"), QStringLiteral("COM2")), linkPath);

    theApp.m_nUnitCount = 4;
    link->m_nComLow = 1;
    link->m_nComHigh = 2;
    link->Start();
    ASSERT_TRUE(WaitUntil([] { return theApp.m_bLinkReady != 0; }, 10000));
    EXPECT_EQ(g_nLinkPort, 2);
    for (int unit = 1; unit <= 4; ++unit)
        EXPECT_EQ(theApp.m_units[unit - 1].online, 1);
    ASSERT_TRUE(WaitUntil([&] { return out.contains("(end)"); }, 5000)) << out.toStdString();
    EXPECT_EQ(theApp.m_nLinkMode, LINK_MODE_IDLE);

    // The link goes idle after the first poll (the end word); then a sign-in: the delegates sign in within
    // seconds; the sign-in poll reads them.
    Post(LINK_MODE_COMMAND, LINK_CMD_SIGNIN_START);
    ASSERT_TRUE(WaitUntil([&] { return out.contains("sign-in start"); }, 5000));
    Post(LINK_MODE_SIGNIN_POLL);
    ASSERT_TRUE(WaitUntil(
        [] {
            int n = 0;
            for (int unit = 1; unit <= 4; ++unit)
                n += theApp.m_units[unit - 1].signedIn;
            return n >= 2;
        },
        15000));

    proc.terminate();
    ASSERT_TRUE(proc.waitForFinished(testsupport::kStateWaitMs));
    EXPECT_EQ(proc.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(proc.exitCode(), 0);
    EXPECT_FALSE(QFileInfo::exists(linkPath) || QFileInfo(linkPath).isSymLink()); // the link is gone
}

TEST_F(UnitsimCommandTest, BadOptionsAreRefused) {
    for (const QStringList& args : {QStringList{QStringLiteral("--units"), QStringLiteral("0")},
                                    QStringList{QStringLiteral("--units"), QStringLiteral("251")},
                                    QStringList{QStringLiteral("--port"), QStringLiteral("0")},
                                    QStringList{QStringLiteral("--chairs"), QStringLiteral("-1")},
                                    QStringList{QStringLiteral("--units"), QStringLiteral("4"),
                                                QStringLiteral("--chairs"), QStringLiteral("5")}}) {
        QProcess proc;
        proc.start(QStringLiteral(UNITSIM_EXE), args);
        if (!proc.waitForFinished(testsupport::kStateWaitMs)) {
            proc.kill();
            proc.waitForFinished(2000);
            ADD_FAILURE() << "still running: " << args.join(u' ').toStdString();
            continue;
        }
        EXPECT_EQ(proc.exitCode(), 2) << args.join(u' ').toStdString();
    }
}

} // namespace
