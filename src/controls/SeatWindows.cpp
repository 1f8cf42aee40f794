#include "controls/SeatWindows.h"

#include <QCoreApplication>
#include <QFile>
#include <QImageReader>
#include <QScrollBar>
#include <QStyle>
#include <QWheelEvent>
#include <QWidget>
#include <algorithm>

#include "controls/LabelStatic.h"
#include "controls/SeatButton.h"
#include "core/ConfApp.h"
#include "core/SeatTable.h"
#include "core/UiText.h"
#include "platform/text/SafeName.h"
#include "platform/ui/Font.h"

// The content of a seat view reaches over the whole seat area when its seats do.
static_assert(SEAT_AREA_WIDTH + 2 * kSeatScrollMax * kSeatScrollUnit < QWIDGETSIZE_MAX &&
              SEAT_AREA_HEIGHT + 2 * kSeatScrollMax * kSeatScrollUnit < QWIDGETSIZE_MAX);

namespace {

QString ControlName(int id) {
    // The number is decimal: with the bases given in the header, seat 1 has IDC_36865 for its
    // button and IDC_37121 for its label.
    return QStringLiteral("IDC_") + QString::number(id);
}

bool ValidSeat(int n) {
    return n >= 1 && n <= MAX_SEATS;
}

QFont SeatFont() {
    return ui::MakePixelFont(QStringLiteral("Arial"), 14, 400);
}

} // namespace

CSeatButton* SeatButton(QWidget* parent, int n) {
    if (!parent || !ValidSeat(n))
        return nullptr;
    return parent->findChild<CSeatButton*>(ControlName(SEAT_BUTTON_ID + n), Qt::FindDirectChildrenOnly);
}

CLabelStatic* SeatLabel(QWidget* parent, int n) {
    if (!parent || !ValidSeat(n))
        return nullptr;
    return parent->findChild<CLabelStatic*>(ControlName(SEAT_LABEL_ID + n), Qt::FindDirectChildrenOnly);
}

// The item's caption is not changed, so windows created again later show the caption from the
// table.
void SetSeatText(QWidget* parent, int n, const QString& text) {
    if (CLabelStatic* label = SeatLabel(parent, n)) {
        label->setText(text);
        label->update();
    }
    if (CSeatButton* button = SeatButton(parent, n))
        button->setAccessibleName(text);
}

void DestroySeatWindows(QWidget* parent, int n) {
    // Deleted at once rather than later, so the names are free when CreateSeatWindow reuses them.
    // Deleting nullptr does nothing.
    delete SeatButton(parent, n);
    delete SeatLabel(parent, n);
}

int CreateSeatWindow(QWidget* parent, int left, int top, int right, int bottom, int index) {
    // Checked before AppendSeat, so that the table gains no seat without windows.
    if (!parent)
        return 0;
    int n = index;
    if (index == 0)
        n = AppendSeat(left, top, right, bottom);
    if (!ValidSeat(n))
        return 0;
    DestroySeatWindows(parent, n);
    const SeatItem& item = SeatAt(n);
    const QFont font = SeatFont();

    auto* button = new CSeatButton(parent);
    button->setObjectName(ControlName(SEAT_BUTTON_ID + n));
    button->setText(item.caption);
    button->setAccessibleName(item.caption);
    button->setFont(font);
    button->setGeometry(item.ButtonRect());
    button->SetPicture(SEAT_PIC_MIC_CLOSED);
    button->show();

    auto* label = new CLabelStatic(item.caption, parent);
    label->setObjectName(ControlName(SEAT_LABEL_ID + n));
    label->setFont(font);
    label->setGeometry(item.LabelRect());
    label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    label->setAttribute(Qt::WA_TranslucentBackground);
    label->setAutoFillBackground(false);
    QPalette pal = label->palette();
    pal.setColor(QPalette::WindowText, Qt::black);
    label->setPalette(pal);
    // The label names the button for assistive technology; it is not a stop of its own.
    label->setBuddy(button);
    label->show();
    return n;
}

void ClearSeats(QWidget* parent) {
    for (int n = 1; n <= MAX_SEATS; ++n)
        DestroySeatWindows(parent, n);
    EmptySeatItems();
}

int LoadSeatIni(QWidget* parent, const QString& path, QStringList* damaged) {
    // Every seat window of this view goes, also those of seats above the count in use.
    for (int n = 1; n <= MAX_SEATS; ++n)
        DestroySeatWindows(parent, n);
    const int count = LoadSeatIni(path, damaged);
    for (int n = 1; n <= count; ++n)
        CreateSeatWindow(parent, 0, 0, 0, 0, n);
    return count;
}

QString DamagedSeatFileText(const QString& path, const QStringList& damaged) {
    if (damaged.isEmpty())
        return QString();
    QString text = ReadUiText("SeatFile", "MsgDamaged") + QStringLiteral("\n\n") + path;
    for (int i = 0; i < damaged.size() && i < kMaxDamagedShown; ++i)
        text += QStringLiteral("\n") + damaged[i];
    if (damaged.size() > kMaxDamagedShown)
        text += QStringLiteral("\n") +
                ReadUiText("SeatFile", "MsgMoreDamaged").arg(damaged.size() - kMaxDamagedShown);
    return text;
}

bool SaveSeatIni(QWidget* parent, const QString& path, QString* error) {
    // The items take the new positions before the write, so they keep them even if it fails.
    for (int n = 1; n <= g_seatCount; ++n)
        if (const CSeatButton* button = SeatButton(parent, n))
            SeatAt(n).SetButtonRect(GetRectInParent(button, parent));
    return SaveSeatIni(path, error);
}

QRect GetRectInParent(const QWidget* window, const QWidget* parent) {
    if (!window || !parent)
        return QRect();
    // mapTo needs parent to be an ancestor. A button at x 42 in content scrolled to -30 gives 42
    // for content but 12 for the viewport.
    const QPoint origin = window->mapTo(parent, QPoint(0, 0));
    return QRect(origin, window->size());
}

QImage ReadSeatBackground(const QString& pictureName) {
    if (pictureName.isEmpty())
        return QImage();
    const QString path = text::PathInFolder(theApp.AppPath(QStringLiteral("/System/photo")), pictureName);
    if (path.isEmpty())
        return QImage();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.peek(2) != QByteArrayLiteral("BM"))
        return QImage();
    QImageReader reader(&file, "BMP");
    // The size is read before the pixels are decoded, so an oversized picture is refused first;
    // 8192 by 8192 at 4 bytes a pixel already takes 256 MiB.
    const QSize size = reader.size();
    if (!size.isValid() || size.width() > kMaxSeatBackgroundSide || size.height() > kMaxSeatBackgroundSide)
        return QImage();
    return reader.read();
}

void SeatScrollArea::SetUp(QObject* owner, const std::function<void()>& onMove) const {
    // Call once for each area, since every call adds connections; they end when owner is
    // destroyed.
    for (QScrollBar* bar : {&hScroll, &vScroll}) {
        bar->setRange(0, kSeatScrollMax);
        bar->setSingleStep(1);
        bar->setPageStep(kSeatScrollPage);
        QObject::connect(bar, &QScrollBar::valueChanged, owner, onMove);
    }
}

void SeatScrollArea::LayOut(const QWidget* owner) const {
    const int bar = owner->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, owner);
    // An owner of 500 by 400 with bars 16 wide gives a viewport of 484 by 384. PlaceContent comes
    // last because it reads the viewport's size.
    const int w = std::max(0, owner->width() - bar);
    const int h = std::max(0, owner->height() - bar);
    vScroll.setGeometry(w, 0, bar, h);
    hScroll.setGeometry(0, h, w, bar);
    viewport.setGeometry(0, 0, w, h);
    PlaceContent();
}

void SeatScrollArea::PlaceContent(bool keepView) const {
    // Every seat and label of the content, wherever the file or a grid put it.
    QRect used(0, 0, 1, 1);
    if (keepView)
        used |= QRect(hScroll.value() * kSeatScrollUnit, vScroll.value() * kSeatScrollUnit, viewport.width(),
                      viewport.height());
    for (const QWidget* child : content.findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        used |= child->geometry();
    const int extra = kSeatScrollMax * kSeatScrollUnit;
    const int width = std::max(viewport.width() + extra, used.right() + 1);
    const int height = std::max(viewport.height() + extra, used.bottom() + 1);
    // The bars reach the far edge of the content, in whole steps.
    auto reach = [](int content, int view) {
        return std::max(kSeatScrollMax, (content - view + kSeatScrollUnit - 1) / kSeatScrollUnit);
    };
    hScroll.setMaximum(reach(width, viewport.width()));
    vScroll.setMaximum(reach(height, viewport.height()));
    content.setGeometry(-hScroll.value() * kSeatScrollUnit, -vScroll.value() * kSeatScrollUnit,
                        std::max(width, viewport.width() + hScroll.maximum() * kSeatScrollUnit),
                        std::max(height, viewport.height() + vScroll.maximum() * kSeatScrollUnit));
}

void SeatScrollArea::Wheel(QWheelEvent* event) const {
    QScrollBar* bar = (event->modifiers() & Qt::ShiftModifier) ? &hScroll : &vScroll;
    // The bar does the stepping and clamping, and its valueChanged signal then runs onMove.
    QCoreApplication::sendEvent(bar, event);
}
