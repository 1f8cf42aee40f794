/*
 * Exercises the single-instance lock and the call that raises the window of an instance already
 * running. The tests point XDG_RUNTIME_DIR at a fresh temporary folder first, so they neither see
 * nor disturb instances in the real runtime folder. Lock tests let two lock objects with the same
 * name compete inside one process. The window test runs the first instance's side in a thread with
 * its own event loop and calls it from the test thread.
 */
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QThread>
#include <atomic>
#include <gtest/gtest.h>

#include "support/QtPrinters.h"

#include "platform/instance/SingleInstance.h"

namespace {

// The old value is saved before the constructor body overwrites it. The destructor body puts it
// back before m_dir is destroyed, so the variable does not name a deleted folder.
class RuntimeDirScope {
public:
    RuntimeDirScope() : m_old(qgetenv("XDG_RUNTIME_DIR")) {
        qputenv("XDG_RUNTIME_DIR", m_dir.path().toLocal8Bit());
    }
    ~RuntimeDirScope() { qputenv("XDG_RUNTIME_DIR", m_old); }
    QString Path() const { return m_dir.path(); }

private:
    QTemporaryDir m_dir;
    QByteArray m_old;
};

TEST(InstanceLock, SecondHolderSeesTheFirst) {
    RuntimeDirScope rt;
    instance::InstanceLock a("reform-test");
    instance::InstanceLock b("reform-test");
    EXPECT_EQ(a.Acquire(), instance::LockResult::Created);
    EXPECT_EQ(b.Acquire(), instance::LockResult::AlreadyExists);
    a.Release();
    EXPECT_EQ(b.Acquire(), instance::LockResult::Created);
}

TEST(InstanceLock, UnusableLockFileFails) {
    RuntimeDirScope rt;
    instance::InstanceLock a("reform-test");
    QDir().mkpath(a.LockPath()); // a folder where the lock file should be
    EXPECT_EQ(a.Acquire(), instance::LockResult::Failed);
}

TEST(InstanceLock, ALinkInPlaceOfTheLockFileIsNotFollowed) {
    RuntimeDirScope rt;
    instance::InstanceLock a("reform-test");
    const QString target = rt.Path() + "/elsewhere";
    // The target does not exist, so the link dangles. An open that followed it and created the
    // file would leave "elsewhere" behind, which the last check would notice.
    ASSERT_TRUE(QFile::link(target, a.LockPath()));
    EXPECT_EQ(a.Acquire(), instance::LockResult::Failed);
    EXPECT_FALSE(QFileInfo::exists(target));
}

// The first instance's window lives in another thread with its own event loop, as it
// would in another process.
class WindowThread : public QThread {
public:
    std::atomic<int> raised{0};
    std::atomic<bool> ready{false};
    instance::WindowProperty* property = nullptr;

protected:
    void run() override {
        instance::WindowProperty p("reform-test");
        property = &p;
        p.Set([this] { ++raised; });
        // Set only after p.Set, so whoever sees ready finds the property in place.
        ready = true;
        exec();
    }
};

TEST(WindowProperty, ASecondStartRaisesTheFirstWindow) {
    RuntimeDirScope rt;
    EXPECT_FALSE(instance::RaiseWindowWithProperty("reform-test", 200));
    WindowThread t;
    t.start();
    while (!t.ready)
        QThread::msleep(5);
    EXPECT_TRUE(instance::RaiseWindowWithProperty("reform-test", 2000));
    // Once wait returns, run has ended and p is destroyed, so the last raise finds no window.
    t.quit();
    t.wait();
    EXPECT_EQ(t.raised.load(), 1);
    EXPECT_FALSE(instance::RaiseWindowWithProperty("reform-test", 200));
}

} // namespace
