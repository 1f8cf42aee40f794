#pragma once
// Windows placed inside the screen's available area (the screen less its panels and
// task bars), so that no title bar or toolbar lies off the screen.
#include <QPoint>
#include <QRect>
#include <QSize>

class QScreen;
class QWidget;

namespace ui {

// The top-left corner for a window of the size centred on centre and moved, as little as
// needed, to lie inside area (a window larger than the area starts at its top-left).
QPoint PlaceInside(const QSize& size, const QPoint& centre, const QRect& area);
// The available area of the screen (the primary screen when none is given); empty without
// a screen.
QRect AvailableArea(const QScreen* screen = nullptr);
// Moves the window so that it stands centred on the screen's available area (or on
// centre, when given) and inside it; its frame is counted when it has one.
void CentreInsideScreen(QWidget* window, const QScreen* screen = nullptr, const QPoint* centre = nullptr);

} // namespace ui
