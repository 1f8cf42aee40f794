#include "controls/HoverButton.h"

#include <QEnterEvent>
#include <QMouseEvent>
#include <QPainter>
#include <vector>

#include "controls/FocusMark.h"
#include "controls/ResPicture.h"
#include "platform/ui/SysColor.h"

CHoverButton::CHoverButton(QWidget* parent) : QAbstractButton(parent) {
    setAttribute(Qt::WA_Hover);
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
}

CHoverButton::~CHoverButton() = default;

void CHoverButton::SetBitmaps(int hoverId, int normalId, int pressedId) {
    m_nHoverId = hoverId;
    m_nNormalId = normalId;
    m_nPressedId = pressedId;
    // The old images go at once, so the button never paints a mix of old and new pictures.
    m_bmpHover = m_bmpNormal = m_bmpPressed = QImage();
    updateGeometry();
    update();
}

void CHoverButton::SetMaskBitmap(int maskId, int flag) {
    m_bMasked = flag ? 1 : 0;
    m_nMaskId = maskId;
    m_bmpMask = QImage();
    update();
}

void CHoverButton::SetRegionBitmap(int regionId, int flag) {
    m_bRegion = flag ? 1 : 0;
    m_nRegionId = regionId;
    m_region = QRegion();
    clearMask();
    // A hidden button leaves the id waiting for showEvent; a visible one gets no further show
    // event, so its region is built now.
    if (isVisible())
        ApplyRegion();
    update();
}

void CHoverButton::ApplyRegion() {
    if (!m_nRegionId)
        return;
    const int id = m_nRegionId;
    m_nRegionId = 0;
    SetRegionBitmap(LoadResImage(id), m_bRegion);
}

const QRegion& CHoverButton::Region() const {
    const_cast<CHoverButton*>(this)->ApplyRegion();
    return m_region;
}

void CHoverButton::showEvent(QShowEvent* event) {
    ApplyRegion();
    QAbstractButton::showEvent(event);
}

void CHoverButton::SetBackground(int backgroundId, int left, int top, int right, int bottom) {
    m_bBackground = 1;
    m_rcBackground = ui::RECT{left, top, right, bottom};
    m_nBackgroundId = backgroundId;
    m_bmpBackground = QImage();
    update();
}

namespace {
// One common 32-bit format without alpha lets the raster steps in DrawPicture combine plain colour
// bits.
QImage AsRgb32(const QImage& img) {
    return img.isNull() ? QImage() : img.convertToFormat(QImage::Format_RGB32);
}
} // namespace

void CHoverButton::LoadPictures() {
    // The three states are read as one set, even if just one id is waiting. Zeroing the ids
    // afterwards means a picture that failed to load is not tried again on each repaint.
    if (m_nHoverId || m_nNormalId || m_nPressedId) {
        m_bmpHover = AsRgb32(LoadResImage(m_nHoverId));
        m_bmpNormal = AsRgb32(LoadResImage(m_nNormalId));
        m_bmpPressed = AsRgb32(LoadResImage(m_nPressedId));
        m_nHoverId = m_nNormalId = m_nPressedId = 0;
    }
    if (m_nMaskId) {
        m_bmpMask = AsRgb32(LoadResImage(m_nMaskId));
        m_nMaskId = 0;
    }
    if (m_nBackgroundId) {
        m_bmpBackground = AsRgb32(LoadResImage(m_nBackgroundId));
        m_nBackgroundId = 0;
    }
}

void CHoverButton::SetBitmaps(const QImage& hover, const QImage& normal, const QImage& pressed) {
    // Drops ids still waiting, or the next LoadPictures would replace these images.
    m_nHoverId = m_nNormalId = m_nPressedId = 0;
    m_bmpHover = AsRgb32(hover);
    m_bmpNormal = AsRgb32(normal);
    m_bmpPressed = AsRgb32(pressed);
    updateGeometry();
    update();
}

void CHoverButton::SetMaskBitmap(const QImage& mask, int flag) {
    m_bMasked = flag ? 1 : 0;
    m_nMaskId = 0;
    m_bmpMask = AsRgb32(mask);
    update();
}

void CHoverButton::SetRegionBitmap(const QImage& region, int flag) {
    m_bRegion = flag ? 1 : 0;
    m_nRegionId = 0;
    m_region = RegionFromBitmap(region);
    // A null or all-white bitmap gives an empty region, which is treated as no region: the button
    // keeps its full rectangle, and hitButton makes the same test.
    if (m_bRegion && !m_region.isEmpty())
        setMask(m_region);
    else
        clearMask();
    update();
}

void CHoverButton::SetBackground(const QImage& background, int left, int top, int right, int bottom) {
    m_bBackground = 1;
    m_rcBackground = ui::RECT{left, top, right, bottom};
    m_nBackgroundId = 0;
    m_bmpBackground = AsRgb32(background);
    update();
}

void CHoverButton::SetText(const QString& caption) {
    setText(caption);
    setAccessibleName(caption);
    update();
}

QRegion CHoverButton::RegionFromBitmap(const QImage& bitmap) {
    if (bitmap.isNull())
        return {};
    const QImage img = bitmap.convertToFormat(QImage::Format_RGB32);
    std::vector<QRect> rects;
    rects.reserve(100);
    for (int y = 0; y < img.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(img.constScanLine(y));
        int x = 0;
        while (x < img.width()) {
            // The top byte is masked off, so only the colour decides. Example: a row white, white,
            // black, black, black, white stops here at start = 2, the next loop ends at x = 5, and
            // the rectangle is 3 wide. The white tail then leaves x == start and adds nothing.
            while (x < img.width() && (row[x] & 0xFFFFFF) == 0xFFFFFF)
                ++x;
            const int start = x;
            while (x < img.width() && (row[x] & 0xFFFFFF) != 0xFFFFFF)
                ++x;
            if (x > start)
                rects.emplace_back(start, y, x - start, 1);
        }
    }
    QRegion region;
    // setRects needs rectangles sorted by row and then from left to right, neither overlapping nor
    // touching sideways. The scan order gives that, since two runs in a row have at least one
    // white pixel between them.
    region.setRects(rects.data(), int(rects.size()));
    return region;
}

QSize CHoverButton::sizeHint() const {
    const_cast<CHoverButton*>(this)->LoadPictures();
    if (!m_bmpNormal.isNull())
        return m_bmpNormal.size();
    return QSize(80, 30);
}

// The three raster steps: the background block, the mask merged as (dest | ~mask),
// then the picture as (dest & picture); without a mask the picture is copied.
void CHoverButton::DrawPicture(QPainter& p, const QImage& picture) {
    p.save();
    if (m_bMasked) {
        if (m_bBackground && !m_bmpBackground.isNull()) {
            p.setCompositionMode(QPainter::CompositionMode_Source);
            // Copies the block of the button's own size that starts at left, top of the
            // background, so the button blends into its parent.
            p.drawImage(QPoint(0, 0), m_bmpBackground,
                        QRect(m_rcBackground.left, m_rcBackground.top, width(), height()));
        }
        if (!m_bmpMask.isNull()) {
            // Example over a background pixel 0x336699: a white mask pixel inverts to 0 and leaves
            // it, and the white picture pixel ANDed next leaves it again. A black mask pixel turns
            // it into 0xFFFFFF, and the AND then yields exactly the picture's colour.
            p.setCompositionMode(QPainter::RasterOp_NotSourceOrDestination);
            p.drawImage(QPoint(0, 0), m_bmpMask);
        }
        p.setCompositionMode(QPainter::RasterOp_SourceAndDestination);
        p.drawImage(QPoint(0, 0), picture);
    } else {
        p.setCompositionMode(QPainter::CompositionMode_Source);
        p.drawImage(QPoint(0, 0), picture);
    }
    p.restore();
}

// Pictures missing: a plain raised face with the caption, so the button stays usable.
void CHoverButton::DrawPlainFace(QPainter& p) {
    const QRect r = rect();
    const bool down = isDown();
    QColor face = ui::SysColor(ui::COLOR_BTNFACE);
    if (m_bHover && !down)
        face = face.lighter(108);
    p.fillRect(r, face);
    // Swapping the light and dark edges while pressed makes the face look sunken; the caption
    // moves by one pixel to match.
    const QColor tl = ui::SysColor(down ? ui::COLOR_BTNSHADOW : ui::COLOR_BTNHIGHLIGHT);
    const QColor br = ui::SysColor(down ? ui::COLOR_BTNHIGHLIGHT : ui::COLOR_BTNSHADOW);
    p.setPen(tl);
    p.drawLine(r.topLeft(), r.topRight());
    p.drawLine(r.topLeft(), r.bottomLeft());
    p.setPen(br);
    p.drawLine(r.bottomLeft(), r.bottomRight());
    p.drawLine(r.topRight(), r.bottomRight());
    p.setPen(ui::SysColor(isEnabled() ? ui::COLOR_BTNTEXT : ui::COLOR_GRAYTEXT));
    p.drawText(down ? r.translated(1, 1) : r, Qt::AlignCenter | Qt::TextWordWrap, text());
}

void CHoverButton::paintEvent(QPaintEvent*) {
    LoadPictures();
    QPainter p(this);
    const QImage& picture = m_bHover ? m_bmpHover : m_bmpNormal;
    if (picture.isNull()) {
        DrawPlainFace(p);
    } else {
        DrawPicture(p, picture);
        if (isDown() && !m_bmpPressed.isNull())
            DrawPicture(p, m_bmpPressed);
    }
    // The keyboard focus: black dots on white, 2 pixels in, seen on any picture.
    if (ShowsKeyboardFocus(this))
        DrawFocusMark(p, rect().adjusted(2, 2, -2, -2), Qt::black, Qt::white);
}

// The mouse over the button starts the hover; a disabled button takes no mouse input.
void CHoverButton::StartHover() {
    // The tracking flag keeps further mouse moves from asking for a repaint each time.
    if (m_bTracking || !isEnabled())
        return;
    m_bTracking = 1;
    m_bHover = 1;
    update();
}

void CHoverButton::enterEvent(QEnterEvent* event) {
    StartHover();
    QAbstractButton::enterEvent(event);
}

void CHoverButton::mouseMoveEvent(QMouseEvent* event) {
    // Starts the hover where no enter event will come, as when the button is enabled again with
    // the mouse already over it.
    if (hitButton(event->position().toPoint()))
        StartHover();
    QAbstractButton::mouseMoveEvent(event);
}

void CHoverButton::leaveEvent(QEvent* event) {
    m_bHover = 0;
    m_bTracking = 0;
    update();
    QAbstractButton::leaveEvent(event);
}

bool CHoverButton::hitButton(const QPoint& pos) const {
    const_cast<CHoverButton*>(this)->ApplyRegion();
    if (m_bRegion && !m_region.isEmpty())
        return m_region.contains(pos);
    return rect().contains(pos);
}

void CHoverButton::changeEvent(QEvent* event) {
    if (event->type() == QEvent::EnabledChange && !isEnabled()) {
        // Ends the hover at once instead of at the next leave; clearing m_bTracking as well lets
        // StartHover work after the button is enabled again.
        m_bHover = 0;
        m_bTracking = 0;
        update();
    }
    QAbstractButton::changeEvent(event);
}
