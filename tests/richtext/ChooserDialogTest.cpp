// The real colour and font choosers behind the replaceable functions: they open modal,
// OK gives the choice, Cancel nothing.
#include <QColorDialog>
#include <QDialogButtonBox>
#include <QFontDialog>
#include <QPointer>
#include <QPushButton>

#include "RichTextSupport.h"
#include "platform/ui/ColorDialog.h"
#include "platform/ui/FontDialog.h"
#include "support/TestSupport.h"

namespace {

using testsupport::OnModal;

// Drives the real colour and font choosers from inside their own modal loops. A test hands OnModal
// a callback first and then makes the blocking ui::ChooseColor or ui::ChooseFont call; the
// callback fills in the dialog and ends it, and the call returns the choice that the test
// compares. Press ends a chooser through its own button box. If the wanted button is absent, it
// records a failure and rejects the dialog, so the blocked call can still return.
void Press(QWidget* dialog, QDialogButtonBox::StandardButton which) {
    // The dialog's own buttons, not those of a chooser embedded in it.
    for (auto* box : dialog->findChildren<QDialogButtonBox*>(Qt::FindDirectChildrenOnly))
        if (QPushButton* b = box->button(which)) {
            b->click();
            return;
        }
    ADD_FAILURE() << "no such button";
    if (auto* d = qobject_cast<QDialog*>(dialog))
        d->reject();
}

} // namespace

TEST(ChooserDialogs, ColourOkAndCancel) {
    OnModal([](QWidget* modal) {
        auto* dialog = qobject_cast<QColorDialog*>(modal);
        ASSERT_NE(dialog, nullptr);
        dialog->setCurrentColor(QColor(0x12, 0x34, 0x56));
        dialog->accept();
    });
    // Red sits in the lowest byte of a COLORREF, so the expected value is 0x563412, not 0x123456.
    EXPECT_EQ(ui::ChooseColor(nullptr, 0xFFFFFF), std::optional<ui::COLORREF>(ui::RGB(0x12, 0x34, 0x56)));
    OnModal([](QWidget* modal) { static_cast<QDialog*>(modal)->reject(); });
    EXPECT_FALSE(ui::ChooseColor(nullptr, 0xFFFFFF).has_value());
}

TEST(ChooserDialogs, FontWithEffectsAndColour) {
    ui::FontChoice initial;
    initial.font = QFont(QStringLiteral("Liberation Sans"));
    initial.font.setPointSizeF(12);
    initial.color = 0x00FF00;
    OnModal([](QWidget* modal) {
        auto* fonts = modal->findChild<QFontDialog*>();
        ASSERT_NE(fonts, nullptr);
        QFont f = fonts->currentFont();
        f.setStrikeOut(true);
        f.setUnderline(true);
        fonts->setCurrentFont(f);
        // The colour button opens the colour chooser.
        OnModal([](QWidget* colours) {
            auto* dialog = qobject_cast<QColorDialog*>(colours);
            ASSERT_NE(dialog, nullptr);
            EXPECT_EQ(dialog->currentColor(), QColor(0, 255, 0));
            dialog->setCurrentColor(QColor(255, 0, 0));
            dialog->accept();
        });
        QPushButton* pick = nullptr;
        // The colour button is told apart by its parent: buttons in the button box or inside the
        // font chooser have another parent than the modal dialog itself.
        for (auto* b : modal->findChildren<QPushButton*>())
            if (b->parentWidget() == modal)
                pick = b;
        ASSERT_NE(pick, nullptr);
        // The click blocks until the colour chooser closes, so its callback has to be in place
        // before this line, and OK is pressed only once the colour is set.
        pick->click();
        Press(modal, QDialogButtonBox::Ok);
    });
    const auto chosen = ui::ChooseFont(nullptr, initial);
    ASSERT_TRUE(chosen.has_value());
    EXPECT_EQ(chosen->font.family(), QStringLiteral("Liberation Sans"));
    EXPECT_EQ(chosen->font.pointSizeF(), 12.0);
    EXPECT_TRUE(chosen->font.strikeOut());
    EXPECT_TRUE(chosen->font.underline());
    EXPECT_EQ(chosen->color, 0x0000FFu);

    OnModal([](QWidget* modal) { Press(modal, QDialogButtonBox::Cancel); });
    EXPECT_FALSE(ui::ChooseFont(nullptr, initial).has_value());
}
