/*
 * Translates window-system text placement into QPainter calls. DrawText turns its flags into Qt
 * flags, then either measures the text or draws it clipped; the QRect form goes through the RECT
 * form.
 */
#include "platform/ui/TextOut.h"

#include <QFontMetrics>

namespace ui {

void TextOutTopLeft(QPainter& p, int x, int y, const QString& text) {
    const QFontMetrics fm(p.font());
    // drawText at a point expects the baseline: with y 10 and ascent 12 it gets 22.
    p.drawText(QPoint(x, y + fm.ascent()), text);
}

int QtTextFlags(unsigned f) {
    int q = 0;
    if (f & DT_CENTER)
        q |= Qt::AlignHCenter;
    else if (f & DT_RIGHT)
        q |= Qt::AlignRight;
    else
        q |= Qt::AlignLeft;
    // Vertical placement only applies to single lines, as with the window system.
    if ((f & DT_SINGLELINE) && (f & DT_VCENTER))
        q |= Qt::AlignVCenter;
    else if ((f & DT_SINGLELINE) && (f & DT_BOTTOM))
        q |= Qt::AlignBottom;
    else
        q |= Qt::AlignTop;
    // Single line wins when both it and word break are set.
    if (f & DT_SINGLELINE)
        q |= Qt::TextSingleLine;
    else if (f & DT_WORDBREAK)
        q |= Qt::TextWordWrap;
    if (f & DT_NOCLIP)
        q |= Qt::TextDontClip;
    return q;
}

int DrawText(QPainter& p, const QString& text, RECT* rect, unsigned flags) {
    if (!rect)
        return 0;
    const QRect r = ToQRect(*rect);
    const int qflags = QtTextFlags(flags);
    if (flags & DT_CALCRECT) {
        const QFontMetrics fm(p.font());
        // Wrapping needs the caller's width, at least 1; otherwise 1048576 pixels keep the text
        // from wrapping.
        const int width =
            (flags & DT_WORDBREAK) && !(flags & DT_SINGLELINE) ? std::max(1, r.width()) : 1 << 20;
        const QRect need =
            fm.boundingRect(QRect(r.x(), r.y(), width, 1 << 20), qflags & ~Qt::AlignVertical_Mask, text);
        rect->right = rect->left + need.width();
        rect->bottom = rect->top + need.height();
        return need.height();
    }
    QString shown = text;
    if (flags & DT_END_ELLIPSIS)
        shown = QFontMetrics(p.font()).elidedText(text, Qt::ElideRight, r.width());
    QRect bound;
    p.save();
    // Intersecting keeps the clip the painter already had; save and restore confine the change to
    // this call.
    if (!(flags & DT_NOCLIP))
        p.setClipRect(r, Qt::IntersectClip);
    p.drawText(r, qflags, shown, &bound);
    p.restore();
    return bound.height();
}

int DrawText(QPainter& p, const QString& text, const QRect& rect, unsigned flags) {
    // Works on a copy, so DT_CALCRECT yields only the height here.
    RECT r = ToRECT(rect);
    return DrawText(p, text, &r, flags);
}

} // namespace ui
