// The library's start-up: the socket layer's start-up decides whether the library
// loads, and a failure shows string 101.
#include <gtest/gtest.h>

#include "support/TestSupport.h"
#include "tessmo/TessmoApp.h"

TEST(TessmoApp, TheSocketStartUpDecidesWhetherTheLibraryLoads) {
    const struct {
        const char* name;
        CTessmoApp::SocketStartup startup;
        bool loads;
    } cases[] = {
        {"socket layer ready", [] { return true; }, true},
        {"socket layer refused", [] { return false; }, false},
        {"no socket layer", nullptr, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::MessageBoxRecorder boxes;
        CTessmoApp app(c.startup);
        EXPECT_EQ(app.InitInstance(), c.loads);
        if (c.loads) {
            EXPECT_EQ(boxes.Count(), 0);
            continue;
        }
        ASSERT_EQ(boxes.Count(), 1);
        EXPECT_EQ(boxes.Texts()[0], QStringLiteral("Windows 通信端口初始化失败。"));
        EXPECT_EQ(boxes.Boxes()[0].caption, QStringLiteral("Tessmo"));
        EXPECT_EQ(boxes.Boxes()[0].flags, ui::MB_OK);
        EXPECT_EQ(boxes.Boxes()[0].parent, nullptr);
        // Shown at once with a running application: nothing is held for later.
        EXPECT_FALSE(app.HasHeldMessage());
        EXPECT_FALSE(app.ShowHeldMessage());
        EXPECT_EQ(boxes.Count(), 1);
    }
}
