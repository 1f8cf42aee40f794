/*
 * Draws a seat's picture stretched over the button, darkened while held down and framed when it
 * has keyboard focus. SetPicture takes the image from one process-wide cache, and paintEvent
 * leaves the picture out while none could be loaded.
 */
#include "controls/SeatButton.h"

#include <QHash>
#include <QPainter>
#include <QStyleOptionFocusRect>

#include "controls/ResPicture.h"
#include "core/SeatTable.h"

CSeatButton::CSeatButton(QWidget* parent) : QAbstractButton(parent) {
    setFocusPolicy(Qt::TabFocus);
}

QImage CSeatButton::SharedPicture(int id) {
    static QHash<int, QImage> pictures;
    auto it = pictures.find(id);
    if (it == pictures.end()) {
        const QImage image = LoadResImage(id);
        if (image.isNull())
            return image; // tried again later (a test's program directory may not be set yet)
        it = pictures.insert(id, image);
    }
    return *it;
}

void CSeatButton::SetPicture(int id) {
    // A repeated id is skipped only once its image has loaded, so calling again with the same id
    // retries a failed load.
    if (id == m_nPicture && !m_image.isNull())
        return;
    m_nPicture = id;
    m_image = SharedPicture(id);
    update();
}

QSize CSeatButton::sizeHint() const {
    return QSize(SEAT_BUTTON_SIZE, SEAT_BUTTON_SIZE);
}

void CSeatButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    if (!m_image.isNull()) {
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.drawImage(rect(), m_image);
    }
    if (isDown())
        p.fillRect(rect(), QColor(0, 0, 0, 48));
    if (hasFocus()) {
        QStyleOptionFocusRect focus;
        focus.initFrom(this);
        focus.rect = rect().adjusted(1, 1, -1, -1);
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &p, this);
    }
}
