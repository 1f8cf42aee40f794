#pragma once
// The colour picker: a drop-down list of the sixteen standard colours, each shown as a
// framed swatch; the item data of each entry is its COLORREF. A new combo shows black.
//
//     CColorCombo m_cbColor{this};
//     m_cbColor.setGeometry(120, 40, 120, 24);
//     m_cbColor.SelectColor(stored);               // no change when not in the table
//     ui::COLORREF c = m_cbColor.GetSelectedColor();
#include <QComboBox>
#include <array>

#include "platform/ui/Color.h"

struct ColorTableEntry {
    ui::COLORREF colour;
    char name[16];
};
// The program-wide table, in order: black, dark red, dark green, olive, dark blue,
// purple, teal, grey, silver, red, green, yellow, blue, magenta, cyan, white.
const std::array<ColorTableEntry, 16>& ColorTable();

class CColorCombo : public QComboBox {
    Q_OBJECT
public:
    explicit CColorCombo(QWidget* parent = nullptr);

    // The colour of the selected item; 0 when nothing is selected.
    ui::COLORREF GetSelectedColor() const;
    // Selects the (last) item of that colour; no change when none matches.
    void SelectColor(ui::COLORREF colour);

    // Draws one entry as the list and the closed box show it.
    void DrawEntry(QPainter& p, const QRect& item, int index, bool selected, bool focused) const;

    int m_bFilled = 0;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void Fill();
};
