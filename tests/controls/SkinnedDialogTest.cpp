// The skinned-dialog skeleton: its skin and fill, its labels, its keys and its result.
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include "controls/SkinnedDialog.h"
#include "platform/ui/MessageBox.h"
#include "support/TestSupport.h"

namespace {

QImage Grab(QWidget& w) {
    // RGB32 makes each pixel opaque, which matters because comparing QColor values also compares
    // alpha.
    return w.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

} // namespace

TEST(SkinnedDialog, APictureSmallerThanTheDialogLeavesTheFillAroundIt) {
    testsupport::ProgramDir dir;
    const QString file = dir.File("/small.png");
    QImage small(40, 30, QImage::Format_RGB32);
    small.fill(QColor(10, 200, 30));
    ASSERT_TRUE(small.save(file));

    CSkinnedDialog dlg;
    // Larger than the 40 x 30 picture both ways, so a picture stretched to the dialog would show
    // at (60, 50) in place of the fill.
    dlg.setFixedSize(100, 80);
    dlg.SetSkinFile(file, QColor(0xEB, 0xE9, 0xEE));
    const QImage img = Grab(dlg);
    EXPECT_EQ(img.pixelColor(5, 5), QColor(10, 200, 30));
    // The last pixel of the picture, so it is drawn at full size from the top left corner.
    EXPECT_EQ(img.pixelColor(39, 29), QColor(10, 200, 30));
    EXPECT_EQ(img.pixelColor(60, 50), QColor(0xEB, 0xE9, 0xEE));
}

TEST(SkinnedDialog, AMissingPictureShowsTheFillOnly) {
    testsupport::ProgramDir dir;
    CSkinnedDialog dlg;
    dlg.setFixedSize(64, 48);
    dlg.SetSkinPicture(99999, QColor(0xF8, 0xF8, 0xF5));
    // A number without a picture leaves a null skin, and painting then uses the fill alone.
    EXPECT_TRUE(dlg.Skin().isNull());
    EXPECT_EQ(Grab(dlg).pixelColor(32, 24), QColor(0xF8, 0xF8, 0xF5));
}

TEST(SkinnedDialog, LabelsAreTransparentOnTheSkinAndTakeTheirColour) {
    testsupport::ProgramDir dir;
    CSkinnedDialog dlg;
    dlg.setFixedSize(200, 60);
    dlg.SetSkinFill(QColor(0, 0, 255));
    // The text is two spaces, so there is no ink and the pixel in the middle of the label shows
    // what lies behind it.
    QLabel* label = dlg.AddLabel({0, 0, 200, 60}, QStringLiteral("  "), dlg.font(), Qt::white);
    EXPECT_EQ(label->geometry(), QRect(0, 0, 200, 60));
    EXPECT_EQ(label->palette().color(QPalette::WindowText), QColor(Qt::white));
    EXPECT_EQ(Grab(dlg).pixelColor(100, 30), QColor(0, 0, 255));
}

TEST(SkinnedDialog, EscapeIsSwallowedAndTheCloseBoxEndsWithCancel) {
    CSkinnedDialog dlg;
    dlg.setFixedSize(200, 100);
    auto* edit = new QLineEdit(&dlg);
    edit->setGeometry(10, 10, 100, 24);
    dlg.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
    edit->setFocus();
    QSignalSpy finished(&dlg, &QDialog::finished);
    // The line edit does not use this key up, so it goes on to the dialog, where a plain QDialog
    // would reject and close.
    QTest::keyClick(edit, Qt::Key_Escape);
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_EQ(finished.count(), 0);
    EXPECT_TRUE(dlg.isVisible());
    dlg.close();
    // Exactly one signal: neither key ended the dialog earlier, and closing does not report twice.
    ASSERT_EQ(finished.count(), 1);
    EXPECT_EQ(finished.at(0).at(0).toInt(), ui::IDCANCEL);
}

TEST(ControlPlace, PlaceOfFindsTheIdOrGivesAnEmptyRectangle) {
    // Each entry is an id followed by x, y, width and height.
    constexpr ControlPlace places[] = {{1001, 10, 20, 30, 40}, {1002, 50, 60, 70, 80}};
    EXPECT_EQ(PlaceOf(places, 1002), QRect(50, 60, 70, 80));
    // An unknown id gives a rectangle of zero width and height.
    EXPECT_TRUE(PlaceOf(places, 7).isNull());
}
