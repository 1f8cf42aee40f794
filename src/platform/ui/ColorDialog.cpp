/*
 * Asks for a colour through the installed handler, or through Qt's chooser when none is installed.
 */
#include "platform/ui/ColorDialog.h"

#include <QColorDialog>
#include <utility>

namespace ui {
namespace {

std::optional<COLORREF> RealColorDialog(const ColorDialogRequest& r) {
    const QColor c = QColorDialog::getColor(ToQColor(r.initial), r.parent);
    // Qt reports a cancelled chooser as an invalid colour.
    if (!c.isValid())
        return std::nullopt;
    return FromQColor(c);
}

ColorDialogHandler& CurrentColorDialog() {
    static ColorDialogHandler h;
    return h;
}

} // namespace

std::optional<COLORREF> ChooseColor(QWidget* parent, COLORREF initial) {
    // Masking clears the top byte, so either chooser starts from a plain 0x00BBGGRR value.
    ColorDialogRequest r{parent, initial & 0xFFFFFF};
    if (const auto& h = CurrentColorDialog())
        return h(r);
    return RealColorDialog(r);
}

ColorDialogHandler SetColorDialogHandler(ColorDialogHandler handler) {
    return std::exchange(CurrentColorDialog(), std::move(handler));
}

} // namespace ui
