#pragma once
// What the camera tests share: the link to a simulated central unit (the words a
// button puts on the wire), the settings row's unit count, the preset list, holding a
// button with the mouse, and the capture drivers (the test pattern or none).
#include <QAbstractButton>
#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include "core/DbConnection.h"
#include "link/LinkFixture.h"
#include "link/LinkProtocol.h"
#include "platform/capture/CaptureDrivers.h"

namespace cameratest {

// A program directory in Chinese, a central unit with 60 units on a real
// pseudo-terminal and no capture device (the test pattern only where a test asks).
class CameraTest : public linktest::LinkTest {
protected:
    void SetUp() override {
        linktest::LinkTest::SetUp();
        ASSERT_TRUE(m_devices.isValid());
        capture::SetCaptureDeviceFolder(m_devices.path());
        qunsetenv(capture::kDriverVariable);
        dir.UseLanguage();
    }
    void TearDown() override {
        qunsetenv(capture::kDriverVariable);
        capture::SetCaptureDeviceFolder(QStringLiteral("/dev"));
        linktest::LinkTest::TearDown();
    }

    static void UseTestPattern() { qputenv(capture::kDriverVariable, "synthetic"); }

    // The words the action put on the wire, one link tick later (the mailbox holds one).
    QList<int> Wire(unitsim::CentralUnitSim& sim, const std::function<void()>& action) {
        action();
        return Tick(sim);
    }

    QString PresetFile() const { return dir.File(QStringLiteral("/System/Vidaddr.ini")); }

    static void StoreUnitCount(int units) {
        CDbConnection conn;
        conn.Open(QStringLiteral("/System/SystemData.mdb"));
        ASSERT_EQ(
            conn.Execute(QStringLiteral("update sysbasicset set cellnum = ? where Tag = 'tag'"), {units}), 1);
    }

    QTemporaryDir m_devices;
};

inline void Press(QAbstractButton* b) {
    QTest::mousePress(b, Qt::LeftButton, {}, b->rect().center());
}
inline void Release(QAbstractButton* b) {
    QTest::mouseRelease(b, Qt::LeftButton, {}, b->rect().center());
}
inline void Click(QAbstractButton* b, QPoint at = QPoint(-1, -1)) {
    QTest::mouseClick(b, Qt::LeftButton, {}, at.x() < 0 ? b->rect().center() : at);
}

// Makes w the active window. The offscreen platform does not activate a window again
// that was active when it was hidden, so another window is activated first.
inline bool Activate(QWidget* w, QWidget* other) {
    other->activateWindow();
    if (!testsupport::WaitUntil([&] { return other->isActiveWindow(); }))
        return false;
    w->activateWindow();
    return testsupport::WaitUntil([&] { return w->isActiveWindow(); });
}

} // namespace cameratest

namespace cameratest {

// The ways to press a hold button for less than a link tick: a mouse click, Space
// pressed and let go, and the press action of assistive technology.
inline std::vector<std::pair<const char*, std::function<void(QAbstractButton*)>>> ShortPresses() {
    return {
        {"mouse click", [](QAbstractButton* b) { Click(b); }},
        {"Space",
         [](QAbstractButton* b) {
             b->setFocus();
             QTest::keyClick(b, Qt::Key_Space);
         }},
        {"press action",
         [](QAbstractButton* b) {
             QAccessibleInterface* a = QAccessible::queryAccessibleInterface(b);
             ASSERT_NE(a, nullptr);
             ASSERT_NE(a->actionInterface(), nullptr);
             a->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
             // The press action animates the click: the button comes up a moment later.
             ASSERT_TRUE(testsupport::WaitUntil([b] { return !b->isDown(); }, 2000));
         }},
    };
}

} // namespace cameratest
