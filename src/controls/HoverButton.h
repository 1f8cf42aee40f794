#pragma once
// The picture button of the skinned windows: one picture for the normal state, one
// while the mouse is over it and one drawn over them while it is pressed; optionally
// drawn through a mask onto the button's part of the parent's background picture, and
// cut to the shape of a bitmap (clicks outside the shape do not reach the button).
// It clicks like any push button (signal clicked()).
//
// Set-up, after the button has its geometry (pictures by resource id, ResPicture.h):
//     m_btnExit.setGeometry(...);
//     const QRect r = m_btnExit.geometry();            // parent's client coordinates
//     m_btnExit.SetBackground(184, r.left(), r.top(), r.right() + 1, r.bottom() + 1);
//     m_btnExit.SetRegionBitmap(198, 1);
//     m_btnExit.SetMaskBitmap(198, 1);
//     m_btnExit.SetBitmaps(204, 203, 235);              // hover, normal, pressed
//     m_btnExit.SetText(labelText);  // accessible name; caption only if pictures are missing
//
// Mask convention: black (or any non-white) inside the shape, pure white outside; the
// pictures are white outside the shape.
#include <QAbstractButton>
#include <QImage>
#include <QRegion>

#include "platform/ui/GdiRect.h"

class CHoverButton : public QAbstractButton {
    Q_OBJECT
public:
    explicit CHoverButton(QWidget* parent = nullptr);
    ~CHoverButton() override;

    // Pictures by resource id; a missing picture is a null image. They are read when the
    // button is first painted or measured (LoadPictures), the region when the button is
    // first shown or asked where a click lands, so a window set up long before it is
    // shown (the main window behind the login) reads them only then.
    void SetBitmaps(int hoverId, int normalId, int pressedId);
    void SetMaskBitmap(int maskId, int flag);
    void SetRegionBitmap(int regionId, int flag);
    // left, top, right, bottom in the parent's client coordinates (right and bottom
    // exclusive): where the button's part of the background picture lies.
    void SetBackground(int backgroundId, int left, int top, int right, int bottom);

    // The same with pictures at hand.
    void SetBitmaps(const QImage& hover, const QImage& normal, const QImage& pressed);
    void SetMaskBitmap(const QImage& mask, int flag);
    void SetRegionBitmap(const QImage& region, int flag);
    void SetBackground(const QImage& background, int left, int top, int right, int bottom);

    // Reads the pictures given by id that are not read yet (into m_bmp...).
    void LoadPictures();

    // The caption: the accessible name, and the face shown when the pictures are missing.
    void SetText(const QString& caption);

    // The region built from a bitmap: every run of pixels that are not pure white.
    static QRegion RegionFromBitmap(const QImage& bitmap);

    const QRegion& Region() const;
    bool IsHover() const { return m_bHover != 0; }
    QSize sizeHint() const override;

    int m_bHover = 0;
    int m_bTracking = 0;
    QImage m_bmpNormal, m_bmpHover, m_bmpPressed;
    QImage m_bmpMask;
    QImage m_bmpBackground;
    unsigned char m_bMasked = 0;
    unsigned char m_bRegion = 0;
    unsigned char m_bBackground = 0;
    ui::RECT m_rcBackground;

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    bool hitButton(const QPoint& pos) const override;
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    // Builds the region given by id, if one waits, and cuts the button to it.
    void ApplyRegion();
    void StartHover();
    void DrawPicture(QPainter& p, const QImage& picture);
    void DrawPlainFace(QPainter& p);
    QRegion m_region;
    // Pictures given by id and not read yet (0: none pending).
    int m_nHoverId = 0, m_nNormalId = 0, m_nPressedId = 0, m_nMaskId = 0, m_nBackgroundId = 0,
        m_nRegionId = 0;
};
