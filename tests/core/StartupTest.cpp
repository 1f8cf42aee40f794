#include <QDir>
#include <QTemporaryDir>
#include <QThread>
#include <atomic>
#include <gtest/gtest.h>

#include "core/ConfApp.h"
#include "core/DbConnection.h"
#include "core/UiText.h"
#include "platform/instance/SingleInstance.h"
#include "support/TestSupport.h"

using testsupport::MessageBoxRecorder;
using testsupport::ProgramDir;

namespace {

class RuntimeDirScope {
public:
    RuntimeDirScope() : m_old(qgetenv("XDG_RUNTIME_DIR")) { qputenv("XDG_RUNTIME_DIR", m_dir.path().toLocal8Bit()); }
    ~RuntimeDirScope() { qputenv("XDG_RUNTIME_DIR", m_old); }

private:
    QTemporaryDir m_dir;
    QByteArray m_old;
};

void SetManage(const ProgramDir& pd, const QVariant& borderism) {
    theApp.m_strAppDir = pd.Path();
    CDbConnection conn;
    conn.Open("/System/SystemData.mdb");
    ASSERT_EQ(conn.Execute("update Manage set borderism = ? where tag = 'tag'", {borderism}), 1);
    conn.Close();
}

struct LanguageCase {
    QVariant borderism;
    const char* iniFile;
    const char* voteTitle;
};

TEST(Startup, LanguageFileChosenByBorderism) {
    const LanguageCase cases[] = {
        {QStringLiteral("0"), "/System/Menu/menu.ini", "表决结果"},
        {QStringLiteral("1"), "/System/Menu/menu_e.ini", "Vote result"},
        {QStringLiteral("2"), "/System/Menu/menu_p.ini", "表決結果"},
        {QStringLiteral("3"), "", ""},
        {QStringLiteral(" 1"), "", ""},
        {QVariant(), "", ""},
    };
    for (const LanguageCase& c : cases) {
        RuntimeDirScope rt;
        ProgramDir pd;
        SetManage(pd, c.borderism);
        MessageBoxRecorder boxes;
        bool ran = false;
        QString title;
        EXPECT_FALSE(theApp.InitInstance(pd.Path(), [&] {
            ran = true;
            title = ReadUiText("Public", "VoteTitle");
        }));
        EXPECT_TRUE(ran);
        EXPECT_EQ(theApp.m_strIniFile, QString::fromUtf8(c.iniFile)) << c.borderism.toString().toStdString();
        EXPECT_EQ(title, QString::fromUtf8(c.voteTitle));
        EXPECT_EQ(theApp.m_strAppDir, pd.Path());
        EXPECT_EQ(theApp.m_strSystemType, "0");
        EXPECT_EQ(theApp.m_strMainBitmap, "MainBmp.bmp");
        EXPECT_EQ(boxes.Count(), 0);
    }
}

TEST(Startup, NoManageRowLeavesEverythingEmpty) {
    RuntimeDirScope rt;
    ProgramDir pd;
    {
        CDbConnection conn;
        conn.Open("/System/SystemData.mdb");
        ASSERT_EQ(conn.Execute("delete from Manage"), 1);
    }
    MessageBoxRecorder boxes;
    bool ran = false;
    theApp.InitInstance(pd.Path(), [&] { ran = true; });
    EXPECT_TRUE(ran);
    EXPECT_EQ(theApp.m_strIniFile, "");
    EXPECT_EQ(theApp.m_strSystemType, "");
    EXPECT_EQ(theApp.m_strMainBitmap, "");
    EXPECT_EQ(boxes.Count(), 0);
}

TEST(Startup, MissingSystemDatabaseShowsTheErrorAndGoesOn) {
    RuntimeDirScope rt;
    ProgramDir pd;
    QFile::remove(pd.File("/System/SystemData.mdb"));
    MessageBoxRecorder boxes;
    bool ran = false;
    theApp.InitInstance(pd.Path(), [&] { ran = true; });
    EXPECT_TRUE(ran);
    EXPECT_EQ(boxes.Count(), 1);
    EXPECT_EQ(theApp.m_strIniFile, "");
    EXPECT_FALSE(QFile::exists(pd.File("/System/SystemData.mdb")));
}

TEST(Startup, ClearsTheSharedState) {
    RuntimeDirScope rt;
    ProgramDir pd;
    theApp.m_bLinkReady = theApp.m_bScanFailed = theApp.m_bNewCommand = theApp.m_bSignInDone = 1;
    theApp.m_nCommand = 0xF0010F;
    theApp.m_nLinkMode = 7;
    MessageBoxRecorder boxes;
    theApp.InitInstance(pd.Path(), [] {
        EXPECT_EQ(theApp.m_bLinkReady, 0);
        EXPECT_EQ(theApp.m_bScanFailed, 0);
        EXPECT_EQ(theApp.m_bNewCommand, 0);
        EXPECT_EQ(theApp.m_bSignInDone, 0);
        EXPECT_EQ(theApp.m_nCommand, 0);
        EXPECT_EQ(theApp.m_nLinkMode, 0);
    });
}

TEST(Startup, SecondStartWithoutAWindowWarnsAndGoesOn) {
    RuntimeDirScope rt;
    ProgramDir pd;
    instance::InstanceLock first(CConfApp::InstanceName());
    ASSERT_EQ(first.Acquire(), instance::LockResult::Created);
    MessageBoxRecorder boxes;
    bool ran = false;
    theApp.InitInstance(pd.Path(), [&] { ran = true; });
    EXPECT_TRUE(ran);
    ASSERT_EQ(boxes.Count(), 1);
    EXPECT_EQ(boxes.Boxes()[0].text, ReadUiText("Public", "RunErr"));
    EXPECT_FALSE(boxes.Boxes()[0].text.isEmpty());
}

class FirstInstanceWindow : public QThread {
public:
    std::atomic<int> raised{0};
    std::atomic<bool> ready{false};

protected:
    void run() override {
        instance::WindowProperty p(CConfApp::InstanceName());
        p.Set([this] { ++raised; });
        ready = true;
        exec();
    }
};

TEST(Startup, SecondStartRaisesTheFirstWindowAndEnds) {
    RuntimeDirScope rt;
    ProgramDir pd;
    instance::InstanceLock first(CConfApp::InstanceName());
    ASSERT_EQ(first.Acquire(), instance::LockResult::Created);
    FirstInstanceWindow window;
    window.start();
    while (!window.ready)
        QThread::msleep(5);
    MessageBoxRecorder boxes;
    bool ran = false;
    EXPECT_FALSE(theApp.InitInstance(pd.Path(), [&] { ran = true; }));
    window.quit();
    window.wait();
    EXPECT_FALSE(ran);
    EXPECT_EQ(boxes.Count(), 0);
    EXPECT_EQ(window.raised.load(), 1);
}

TEST(Startup, LockThatCannotBeMadeEndsWithRunErr1) {
    RuntimeDirScope rt;
    ProgramDir pd;
    instance::InstanceLock probe(CConfApp::InstanceName());
    QDir().mkpath(probe.LockPath());
    MessageBoxRecorder boxes;
    bool ran = false;
    EXPECT_FALSE(theApp.InitInstance(pd.Path(), [&] { ran = true; }));
    EXPECT_FALSE(ran);
    ASSERT_EQ(boxes.Count(), 1);
    EXPECT_EQ(boxes.Boxes()[0].text, ReadUiText("Public", "RunErr1"));
}

TEST(Startup, UnitCountsAreClampedToTheTable) {
    const struct {
        int units, chairs, wantUnits, wantChairs;
    } cases[] = {{60, 1, 60, 1}, {255, 3, 250, 3}, {-4, 2, 0, 0}, {10, 20, 10, 10}, {250, -1, 250, 0}};
    for (const auto& c : cases) {
        theApp.SetUnitCounts(c.units, c.chairs);
        EXPECT_EQ(theApp.m_nUnitCount, c.wantUnits);
        EXPECT_EQ(theApp.m_nChairCount, c.wantChairs);
    }
    theApp.SetUnitCounts(0, 0);
}

} // namespace
