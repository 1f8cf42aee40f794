/*
 * Paints the stored pixmap itself without calling QLabel's paintEvent, so text or a pixmap set
 * through QLabel's own setters does not show.
 */
#include "controls/PictureStatic.h"

#include <QPainter>

CPictureStatic::CPictureStatic(QWidget* parent) : QLabel(parent) {
    setAutoFillBackground(false);
}

void CPictureStatic::SetBitmap(const QPixmap& bitmap) {
    m_hBitmap = bitmap;
    update();
}

void CPictureStatic::paintEvent(QPaintEvent*) {
    if (m_hBitmap.isNull())
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawPixmap(rect(), m_hBitmap, m_hBitmap.rect());
}
