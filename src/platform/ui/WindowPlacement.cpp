#include "platform/ui/WindowPlacement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <algorithm>

namespace ui {

QPoint PlaceInside(const QSize& size, const QPoint& centre, const QRect& area) {
    QPoint p = centre - QPoint(size.width() / 2, size.height() / 2);
    if (area.isEmpty())
        return p;
    p.setX(std::max(area.left(), std::min(p.x(), area.left() + area.width() - size.width())));
    p.setY(std::max(area.top(), std::min(p.y(), area.top() + area.height() - size.height())));
    return p;
}

QRect AvailableArea(const QScreen* screen) {
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}

void CentreInsideScreen(QWidget* window, const QScreen* screen, const QPoint* centre) {
    if (!window)
        return;
    const QRect area = AvailableArea(screen);
    // The frame around the client area (none before the window is first shown).
    const QRect frame = window->frameGeometry();
    const QRect client = window->geometry();
    const QPoint offset = client.topLeft() - frame.topLeft();
    const QSize size = window->isVisible() ? frame.size() : window->size();
    const QPoint topLeft = PlaceInside(size, centre ? *centre : area.center(), area);
    window->move(window->isVisible() ? topLeft : topLeft + offset);
}

} // namespace ui
