#pragma once
// The header of the report lists: each heading painted on a vertical colour gradient
// (start colour on the top pixel row, each row darker by m_nStep per component), the
// gradient continued past the last column, headings aligned per column, and the height
// the header would have multiplied by m_fHeightScale. Set up through CListCtrlCl.
#include <QHeaderView>
#include <QStringList>

#include "controls/CellText.h"

#include "platform/ui/Color.h"

class CHeaderCtrlCl : public QHeaderView {
    Q_OBJECT
public:
    explicit CHeaderCtrlCl(QWidget* parent = nullptr);

    // The colour of pixel row `row` (0 = top) of the gradient.
    QColor GradientColor(int row) const;
    // The height before the scale factor is applied.
    int BaseHeight() const;
    QSize sizeHint() const override;
    // Applies the present font, scale and colours (height changes included).
    void Refresh();
    // A column's heading as it is drawn (viewport coordinates): centred by its line,
    // shrunk and then elided to stay inside the column (the whole heading is then the
    // column's tooltip).
    CellText HeadingTextAt(int logical) const;

    QStringList m_headings;
    QString m_strAlign;
    int m_nRed = 171;
    int m_nGreen = 199;
    int m_nBlue = 235;
    int m_nStep = 8;
    float m_fHeightScale = 1.0f;
    int m_nFontHeight = 15;
    int m_nFontWidth = 0;
    ui::COLORREF m_crText = 0;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool viewportEvent(QEvent* event) override;

private:
    void PaintGradient(QPainter& p, int left, int right, int top, int height) const;
};
