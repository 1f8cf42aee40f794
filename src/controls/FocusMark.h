#pragma once
// The keyboard focus of a self-drawn button: a dotted rectangle inside its edge, drawn
// while the button has the focus and the window's focus has moved by the keyboard (as the
// window system shows focus cues).
#include <QColor>
#include <QRect>

class QPainter;
class QWidget;

// Whether the widget shows its focus now.
bool ShowsKeyboardFocus(const QWidget* widget);
// A dotted rectangle in the colour; with a contrast colour, on a solid line of it (for
// pictures of any colour).
void DrawFocusMark(QPainter& p, const QRect& rect, const QColor& colour, const QColor& contrast = QColor());
