// A page made with PageFlags stays a child of its module dialog (a plain QDialog
// would turn it into a window of its own), and is drawn inside it.
#include <QTest>
#include <gtest/gtest.h>

#include "controls/SkinnedDialog.h"

TEST(SkinnedPage, PageFlagsMakeAChildDrawnInsideItsModule) {
    CSkinnedDialog module;
    module.setFixedSize(400, 300);
    CSkinnedDialog page(&module, CSkinnedDialog::PageFlags());
    page.setGeometry(100, 50, 200, 100);
    page.SetSkinFill(QColor(0, 200, 0));
    module.SetSkinFill(QColor(0, 0, 200));
    module.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&module));
    EXPECT_FALSE(page.isWindow());
    EXPECT_TRUE(page.isVisible());
    EXPECT_EQ(page.window(), &module);
    const QImage shot = module.grab().toImage();
    EXPECT_EQ(shot.pixelColor(150, 100), QColor(0, 200, 0));
    EXPECT_EQ(shot.pixelColor(20, 20), QColor(0, 0, 200));
    // A module dialog stays a dialog window.
    EXPECT_TRUE(module.isWindow());
}
