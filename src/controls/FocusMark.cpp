#include "controls/FocusMark.h"

#include <QPainter>
#include <QStyleOption>
#include <QWidget>

bool ShowsKeyboardFocus(const QWidget* widget) {
    if (!widget || !widget->hasFocus())
        return false;
    QStyleOption option;
    option.initFrom(widget);
    return option.state & QStyle::State_KeyboardFocusChange;
}

void DrawFocusMark(QPainter& p, const QRect& rect, const QColor& colour, const QColor& contrast) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setBrush(Qt::NoBrush);
    const QRect r = rect.adjusted(0, 0, -1, -1);
    if (contrast.isValid()) {
        p.setPen(QPen(contrast, 1, Qt::SolidLine));
        p.drawRect(r);
    }
    p.setPen(QPen(colour, 1, Qt::DotLine));
    p.drawRect(r);
    p.restore();
}
