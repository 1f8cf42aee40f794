/*
 * Lets the user choose a font together with a text colour. ChooseFont passes its request to the
 * installed handler, or to a Qt dialog when there is none. The dialog's colour button goes through
 * ChooseColor, so a replaced colour chooser answers there as well.
 */
#include "platform/ui/FontDialog.h"

#include <QColorDialog>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFontDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <utility>

#include "platform/ui/ColorDialog.h"

namespace ui {
namespace {

// The toolkit's font chooser (face, style, size, underline, strike-out) embedded in a
// dialog of our own that adds the text colour.
std::optional<FontChoice> RealFontDialog(const FontDialogRequest& r) {
    QDialog dialog(r.parent);
    dialog.setWindowTitle(QFontDialog::tr("Select Font"));
    auto* layout = new QVBoxLayout(&dialog);

    auto* fonts = new QFontDialog(r.initial.font, &dialog);
    // A QFontDialog is a window by default; this flag makes it an ordinary child that the layout
    // can hold.
    fonts->setWindowFlags(Qt::Widget);
    // A native chooser could not be embedded, and the outer dialog's own buttons decide the
    // result.
    fonts->setOptions(QFontDialog::NoButtons | QFontDialog::DontUseNativeDialog);
    layout->addWidget(fonts);

    COLORREF colour = r.initial.color & 0xFFFFFF;
    auto* row = new QHBoxLayout;
    auto* swatch = new QLabel(&dialog);
    swatch->setFixedSize(40, 20);
    swatch->setAutoFillBackground(true);
    // The colour is captured by reference, so every repaint shows its current value.
    auto paintSwatch = [swatch, &colour] {
        QPalette p = swatch->palette();
        p.setColor(QPalette::Window, ToQColor(colour));
        swatch->setPalette(p);
    };
    paintSwatch();
    auto* pick = new QPushButton(QColorDialog::tr("Select Color"), &dialog);
    // Capturing locals by reference works because clicks arrive while exec() below keeps this
    // function running.
    QObject::connect(pick, &QPushButton::clicked, &dialog, [&] {
        if (auto c = ChooseColor(&dialog, colour)) {
            colour = *c;
            paintSwatch();
        }
    });
    row->addWidget(swatch);
    row->addWidget(pick);
    row->addStretch();
    layout->addLayout(row);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    layout->addWidget(buttons);

    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    // The embedded chooser is never accepted itself, so its current font is read rather than its
    // selected one.
    return FontChoice{fonts->currentFont(), colour};
}

FontDialogHandler& CurrentFontDialog() {
    static FontDialogHandler h;
    return h;
}

} // namespace

std::optional<FontChoice> ChooseFont(QWidget* parent, const FontChoice& initial) {
    FontDialogRequest r{parent, initial};
    if (const auto& h = CurrentFontDialog())
        return h(r);
    return RealFontDialog(r);
}

FontDialogHandler SetFontDialogHandler(FontDialogHandler handler) {
    return std::exchange(CurrentFontDialog(), std::move(handler));
}

} // namespace ui
