#pragma once
// The colour chooser goes through one replaceable function, like the message boxes and
// file choosers, so that tests can answer it in advance.
#include <QString>
#include <functional>
#include <optional>

#include "platform/ui/Color.h"

class QWidget;

namespace ui {

struct ColorDialogRequest {
    QWidget* parent = nullptr;
    COLORREF initial = 0; // the colour the chooser starts from
};
// Returns the chosen colour, or nothing when the operator cancelled.
using ColorDialogHandler = std::function<std::optional<COLORREF>(const ColorDialogRequest&)>;

std::optional<COLORREF> ChooseColor(QWidget* parent, COLORREF initial);
// Replaces the function behind every colour chooser; an empty handler restores the real
// one. Returns the handler that was in place.
ColorDialogHandler SetColorDialogHandler(ColorDialogHandler handler);

} // namespace ui
