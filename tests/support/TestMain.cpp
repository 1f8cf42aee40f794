// The main of every test executable: a widget application on the offscreen platform
// at a fixed 96 dpi, the strict handlers of tests/support, then GoogleTest.
#include <QApplication>
#include <gtest/gtest.h>

#include "support/TestSupport.h"

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication::setAttribute(Qt::AA_Use96Dpi);
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    testsupport::InstallStrictHandlers();
    return RUN_ALL_TESTS();
}
