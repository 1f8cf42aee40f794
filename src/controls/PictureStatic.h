#pragma once
// A picture field (the delegate photo): the whole picture stretched onto the whole
// field; with no picture it paints nothing of its own (the parent shows through).
//
//     CPictureStatic m_photo{this};
//     m_photo.setGeometry(600, 40, 120, 160);
//     m_photo.SetBitmap(QPixmap::fromImage(photo));   // a null pixmap clears it
#include <QLabel>
#include <QPixmap>

class CPictureStatic : public QLabel {
    Q_OBJECT
public:
    explicit CPictureStatic(QWidget* parent = nullptr);

    void SetBitmap(const QPixmap& bitmap);
    void SetBitmap(const QImage& bitmap) { SetBitmap(QPixmap::fromImage(bitmap)); }
    const QPixmap& GetBitmap() const { return m_hBitmap; }

    QPixmap m_hBitmap;

protected:
    void paintEvent(QPaintEvent* event) override;
};
