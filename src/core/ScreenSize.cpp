/*
 * Parses a "width*height" text into a result that starts with the default size and is overwritten
 * only after both sides pass, so one parsed side never stands beside a default one.
 */
#include "core/ScreenSize.h"

#include "platform/text/TextNum.h"

ScreenSize ParseScrSize(const QString& text) {
    ScreenSize size;
    const qsizetype star = text.indexOf(u'*');
    if (star < 0)
        return size;
    QString widthText = text.left(star);
    QString heightText = text.mid(star + 1);
    // Further stars vanish and their digits join: "1024*76*8" gives height 768.
    heightText.remove(u'*');
    const int width = text::WToI(widthText);
    const int height = text::WToI(heightText);
    if (width < 1 || width > ScreenSize::kMaxSide || height < 1 || height > ScreenSize::kMaxSide)
        return size;
    size.width = width;
    size.height = height;
    size.widthText = QString::number(width);
    size.heightText = QString::number(height);
    size.valid = true;
    return size;
}
