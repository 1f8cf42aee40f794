#include "controls/ColorCombo.h"

#include <QAbstractItemView>
#include <QPainter>
#include <QStyleOptionComboBox>
#include <QStylePainter>
#include <QStyledItemDelegate>

#include "core/UiText.h"
#include "platform/ui/SysColor.h"

// Built on the first call. The values are COLORREFs with red in the low byte, so 0x000080 is dark
// red and 0x800000 dark blue.
const std::array<ColorTableEntry, 16>& ColorTable() {
    static const std::array<ColorTableEntry, 16> table = {{
        {0x000000, ""},
        {0x000080, ""},
        {0x008000, ""},
        {0x008080, ""},
        {0x800000, ""},
        {0x800080, ""},
        {0x808000, ""},
        {0x808080, ""},
        {0xC0C0C0, ""},
        {0x0000FF, ""},
        {0x00FF00, ""},
        {0x00FFFF, ""},
        {0xFF0000, ""},
        {0xFF00FF, ""},
        {0xFFFF00, ""},
        {0xFFFFFF, ""},
    }};
    return table;
}

namespace {

class ColorItemPainter : public QStyledItemDelegate {
public:
    // The combo is also the QObject parent, so it deletes the delegate and m_combo needs no
    // cleanup.
    explicit ColorItemPainter(CColorCombo* combo) : QStyledItemDelegate(combo), m_combo(combo) {}
    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        m_combo->DrawEntry(*p, option.rect, index.row(), option.state & QStyle::State_Selected,
                           option.state & QStyle::State_HasFocus);
    }
    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override { return QSize(60, 18); }

private:
    CColorCombo* m_combo;
};

} // namespace

CColorCombo::CColorCombo(QWidget* parent) : QComboBox(parent) {
    setEditable(false);
    setItemDelegate(new ColorItemPainter(this));
    Fill();
    setCurrentIndex(0);
}

void CColorCombo::Fill() {
    if (m_bFilled)
        return;
    int n = 0;
    for (const ColorTableEntry& e : ColorTable()) {
        addItem(QString::fromLatin1(e.name), QVariant::fromValue<uint>(e.colour));
        // The swatch has no text; assistive technology names it by its colour.
        setItemData(n, ReadUiText("Texts", ("Colour" + std::to_string(n)).c_str()), Qt::AccessibleTextRole);
        ++n;
    }
    m_bFilled = 1;
}

ui::COLORREF CColorCombo::GetSelectedColor() const {
    const int i = currentIndex();
    // An index of -1 gives 0, which is also the value of the black entry.
    if (i < 0)
        return 0;
    return ui::COLORREF(itemData(i).toUInt());
}

void CColorCombo::SelectColor(ui::COLORREF colour) {
    int found = -1;
    // Runs to the end without a break, so with equal colours the last item wins. The match is
    // exact: there is no nearest colour.
    for (int i = 0; i < count(); ++i)
        if (ui::COLORREF(itemData(i).toUInt()) == colour)
            found = i;
    if (found >= 0)
        setCurrentIndex(found);
}

void CColorCombo::DrawEntry(QPainter& p, const QRect& item, int index, bool selected, bool focused) const {
    p.save();
    const ui::COLORREF windowText = ui::GetSysColor(ui::COLOR_WINDOWTEXT);
    QColor textColour;
    if (selected) {
        p.fillRect(item, ui::SysColor(ui::COLOR_HIGHLIGHT));
        // The complement also sets the unused top byte, so the mask clears it: black text 0x000000
        // becomes white 0xFFFFFF.
        textColour = ui::ToQColor(~windowText & 0xFFFFFF);
    } else {
        p.fillRect(item, ui::SysColor(ui::COLOR_WINDOW));
        textColour = ui::ToQColor(windowText);
    }
    if (focused) {
        p.setPen(QPen(textColour, 1, Qt::DotLine));
        p.setBrush(Qt::NoBrush);
        // With a one-pixel pen drawRect covers one pixel more than the given size; the adjustment
        // keeps the frame inside the item.
        p.drawRect(item.adjusted(0, 0, -1, -1));
    }
    // Index -1, a box with no selection, gets only the background and focus frame.
    if (index >= 0 && index < count()) {
        // The swatch: the item shrunk by 2 on every side, its right edge at half width.
        const QRect swatch(item.left() + 2, item.top() + 2, item.width() / 2 - 2, item.height() - 4);
        QColor colour = ui::ToQColor(ui::COLORREF(itemData(index).toUInt()));
        if (!isEnabled()) {
            // A disabled combo shows swatch and text in one grey-out colour, so the entry's own
            // colour is hidden.
            colour = ui::SysColor(ui::COLOR_INACTIVECAPTIONTEXT);
            textColour = colour;
        }
        p.setPen(textColour);
        // drawText takes the baseline, so the ascent is added to put the top of the text 2 pixels
        // below the item's top.
        p.drawText(QPoint(item.left() + item.width() / 2 + 2, item.top() + 2 + p.fontMetrics().ascent()),
                   itemText(index));
        p.fillRect(swatch, colour);
        p.setPen(Qt::black);
        p.setBrush(Qt::NoBrush);
        p.drawRect(swatch.adjusted(0, 0, -1, -1));
    }
    p.restore();
}

void CColorCombo::paintEvent(QPaintEvent*) {
    QStylePainter p(this);
    QStyleOptionComboBox opt;
    initStyleOption(&opt);
    // Text and icon are cleared so that the style draws only the box; DrawEntry supplies the
    // content.
    opt.currentText.clear();
    opt.currentIcon = QIcon();
    p.drawComplexControl(QStyle::CC_ComboBox, opt);
    const QRect field =
        style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, this);
    // Focus is passed as the selected state: the closed box is highlighted while focused and has
    // no dotted frame.
    DrawEntry(p, field, currentIndex(), hasFocus(), false);
}
