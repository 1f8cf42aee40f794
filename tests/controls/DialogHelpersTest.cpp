// The key filter of the skinned dialogs, the frame helpers, labels that hold their texts
// and the names of repeated captions.
#include <QDialog>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include "controls/DialogHelpers.h"
#include "controls/SkinnedDialog.h"
#include "support/TestSupport.h"

namespace {

// Builds small windows with known geometry, applies the dialog helpers to them and reads the
// effect back from the widgets. The key tests send Enter and Escape to a dialog whose default
// button accepts it, so an unfiltered key shows up as a click and a closed dialog. The frame tests
// place controls inside, across, beside and far from a group box to show that overlap decides
// which ones are switched.
struct KeyDialog {
    QDialog dlg;
    QLineEdit* edit;
    QPushButton* ok;
    KeyDialog() {
        dlg.resize(300, 200);
        edit = new QLineEdit(&dlg);
        edit->setGeometry(10, 10, 200, 24);
        ok = new QPushButton(QStringLiteral("OK"), &dlg);
        ok->setGeometry(10, 60, 80, 28);
        ok->setDefault(true);
        // A click closes the dialog, so a key that slips through is seen by the clicked spy and by
        // the finished spy.
        QObject::connect(ok, &QPushButton::clicked, &dlg, &QDialog::accept);
        dlg.show();
        dlg.activateWindow();
        edit->setFocus();
    }
};

} // namespace

TEST(FilterDialogKeys, WithoutTheFilterEnterPressesTheDefaultButton) {
    KeyDialog k;
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&k.dlg));
    QSignalSpy clicks(k.ok, &QPushButton::clicked);
    // The line edit leaves Return unaccepted, so the event travels up to the dialog, which clicks
    // its default button. This is the baseline that the filter has to suppress.
    QTest::keyClick(k.edit, Qt::Key_Return);
    EXPECT_EQ(clicks.count(), 1);
}

TEST(FilterDialogKeys, EnterAndEscapeAreSwallowedInAFocusedLineEdit) {
    KeyDialog k;
    FilterDialogKeys(&k.dlg);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&k.dlg));
    QSignalSpy clicks(k.ok, &QPushButton::clicked);
    QSignalSpy finished(&k.dlg, &QDialog::finished);
    QSignalSpy returns(k.edit, &QLineEdit::returnPressed);
    // Each key goes to the edit, the button and the dialog itself, nine key clicks in all, because
    // each target would react in its own way: returnPressed, a click, or Escape rejecting the
    // dialog.
    for (Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape}) {
        QTest::keyClick(k.edit, key);
        QTest::keyClick(k.ok, key);
        QTest::keyClick(&k.dlg, key);
    }
    EXPECT_EQ(clicks.count(), 0);
    EXPECT_EQ(finished.count(), 0);
    EXPECT_EQ(returns.count(), 0);
    EXPECT_TRUE(k.dlg.isVisible());
    // Other keys still arrive.
    QTest::keyClicks(k.edit, QStringLiteral("ab"));
    EXPECT_EQ(k.edit->text(), QStringLiteral("ab"));
    // Installing twice is harmless; after the dialog is gone other windows keep Enter.
    FilterDialogKeys(&k.dlg);
}

TEST(FilterDialogKeys, OtherWindowsAreNotTouched) {
    KeyDialog filtered;
    FilterDialogKeys(&filtered.dlg);
    // Created after the filter is installed, so a filter that caught keys for the whole
    // application would swallow the Return sent here and leave the count at 0.
    KeyDialog other;
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&other.dlg));
    QSignalSpy clicks(other.ok, &QPushButton::clicked);
    QTest::keyClick(other.edit, Qt::Key_Return);
    EXPECT_EQ(clicks.count(), 1);
}

TEST(FilterDialogKeys, TheTest) {
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QKeyEvent pad(QEvent::KeyPress, Qt::Key_Enter, Qt::KeypadModifier);
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QKeyEvent a(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier);
    // Only the press counts as a dialog key; the release of the same key must pass the check as an
    // ordinary event.
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier);
    EXPECT_TRUE(IsDialogKeyEvent(&enter));
    EXPECT_TRUE(IsDialogKeyEvent(&pad));
    EXPECT_TRUE(IsDialogKeyEvent(&esc));
    EXPECT_FALSE(IsDialogKeyEvent(&a));
    EXPECT_FALSE(IsDialogKeyEvent(&release));
}

namespace {

// The controls are siblings of the group box, not its children, so Qt would not pass the frame's
// enabled or visible state on to them. What changes them has to be the helper's comparison of
// rectangles.
struct FrameDialog {
    QWidget dlg;
    QGroupBox* frame;
    QWidget* inside;
    QWidget* partly;
    QWidget* touching;
    QWidget* far;
    FrameDialog() {
        dlg.resize(400, 300);
        frame = new QGroupBox(&dlg);
        frame->setGeometry(10, 10, 100, 100); // pixels 10..109
        inside = new QLineEdit(&dlg);
        inside->setGeometry(20, 20, 50, 20);
        partly = new QPushButton(&dlg);
        partly->setGeometry(100, 100, 50, 20); // shares the pixel (100..109, 100..109)
        touching = new QPushButton(&dlg);
        touching->setGeometry(110, 10, 50, 20); // starts right after the frame
        far = new QPushButton(&dlg);
        far->setGeometry(300, 200, 50, 20);
    }
};

} // namespace

TEST(ControlsInFrame, EnableByIntersection) {
    FrameDialog f;
    EnableControlsInFrame(&f.dlg, f.frame, false);
    // The frame itself is switched together with the controls it overlaps.
    EXPECT_FALSE(f.frame->isEnabled());
    EXPECT_FALSE(f.inside->isEnabled());
    EXPECT_FALSE(f.partly->isEnabled());
    // The frame's last column is 10 + 100 - 1 = 109 and this button starts at 110, so they share
    // an edge but no pixel.
    EXPECT_TRUE(f.touching->isEnabled());
    EXPECT_TRUE(f.far->isEnabled());
    EnableControlsInFrame(&f.dlg, f.frame, true);
    EXPECT_TRUE(f.frame->isEnabled());
    EXPECT_TRUE(f.inside->isEnabled());
    EXPECT_TRUE(f.partly->isEnabled());
}

TEST(ControlsInFrame, ShowByIntersection) {
    FrameDialog f;
    // isVisible() is true only while the parent is shown too, so without this the checks for
    // visible controls would fail.
    f.dlg.show();
    ShowControlsInFrame(&f.dlg, f.frame, SW_HIDE);
    EXPECT_FALSE(f.frame->isVisible());
    EXPECT_FALSE(f.inside->isVisible());
    EXPECT_FALSE(f.partly->isVisible());
    EXPECT_TRUE(f.touching->isVisible());
    EXPECT_TRUE(f.far->isVisible());
    ShowControlsInFrame(&f.dlg, f.frame, SW_SHOW);
    EXPECT_TRUE(f.frame->isVisible());
    EXPECT_TRUE(f.inside->isVisible());
    EXPECT_TRUE(f.partly->isVisible());
    // Null arguments do nothing.
    EnableControlsInFrame(nullptr, f.frame, false);
    EnableControlsInFrame(&f.dlg, nullptr, false);
    // The preceding call passed false, so an enabled control proves that the null frame stopped
    // it.
    EXPECT_TRUE(f.inside->isEnabled());
}

TEST(FitLabelTexts, ATooLongTextIsDrawnSmallerUntilItFitsAndTheOwnFontComesBack) {
    CSkinnedDialog dlg;
    dlg.resize(400, 200);
    QFont font;
    font.setPixelSize(16);
    QLabel* single = dlg.AddLabel(QRect(10, 10, 130, 24), QStringLiteral("Units in the system:"), font);
    QLabel* wrapped = dlg.AddLabel(QRect(10, 40, 200, 30), QString(), font);
    wrapped->setWordWrap(true);
    wrapped->setText(
        QStringLiteral("Check that the central unit is switched on and the serial cable is connected."));
    QLabel* fits = dlg.AddLabel(QRect(10, 80, 200, 24), QStringLiteral("OK"), font);
    QLabel* hopeless =
        dlg.AddLabel(QRect(10, 110, 20, 24), QStringLiteral("A text far too long for its label"), font);
    EXPECT_FALSE(LabelTextFits(single));
    dlg.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
    ASSERT_TRUE(testsupport::WaitUntil([&] { return LabelTextFits(single) && LabelTextFits(wrapped); }));
    EXPECT_LT(single->font().pixelSize(), 16);
    EXPECT_GE(single->font().pixelSize(), 10) << "no smaller than needed";
    EXPECT_LT(wrapped->font().pixelSize(), 16);
    EXPECT_EQ(fits->font().pixelSize(), 16) << "a text that fits keeps its font";
    EXPECT_GE(hopeless->font().pixelSize(), 9) << "at most down to 60 %";
    // A shorter text later: the label's own font again, before it is painted.
    single->setText(QStringLiteral("Units:"));
    single->repaint();
    EXPECT_EQ(single->font().pixelSize(), 16);
    single->setText(QStringLiteral("Units in the system:"));
    single->repaint();
    EXPECT_TRUE(LabelTextFits(single));
}

TEST(NameInGroup, TheCaptionAndItsGroupWithoutTheColon) {
    EXPECT_EQ(NameInGroup(QStringLiteral("确定"), QStringLiteral("单元数设置")),
              QStringLiteral("确定 – 单元数设置"));
    EXPECT_EQ(NameInGroup(QStringLiteral("OK"), QStringLiteral("Number of chairs: ")),
              QStringLiteral("OK – Number of chairs"));
    EXPECT_EQ(NameInGroup(QStringLiteral("確定"), QStringLiteral("定時簽到：")),
              QStringLiteral("確定 – 定時簽到"));
    EXPECT_EQ(NameInGroup(QStringLiteral("OK"), QString()), QStringLiteral("OK"));
    EXPECT_EQ(LabelAsName(QStringLiteral("单元号：")), QStringLiteral("单元号"));
}
