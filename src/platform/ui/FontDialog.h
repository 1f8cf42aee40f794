#pragma once
// The font chooser with effects (colour, underline, strike-out) goes through one
// replaceable function, like the message boxes and file choosers, so that tests can
// answer it in advance.
#include <QFont>
#include <functional>
#include <optional>

#include "platform/ui/Color.h"

class QWidget;

namespace ui {

// A font description: face, size in points, weight, italic, underline and strike-out
// are carried by the QFont; the text colour beside it.
struct FontChoice {
    QFont font;
    COLORREF color = 0;
};

struct FontDialogRequest {
    QWidget* parent = nullptr;
    FontChoice initial;
};
// Returns the chosen font and colour, or nothing when the operator cancelled.
using FontDialogHandler = std::function<std::optional<FontChoice>(const FontDialogRequest&)>;

std::optional<FontChoice> ChooseFont(QWidget* parent, const FontChoice& initial);
// Replaces the function behind every font chooser; an empty handler restores the real
// one. Returns the handler that was in place.
FontDialogHandler SetFontDialogHandler(FontDialogHandler handler);

} // namespace ui
