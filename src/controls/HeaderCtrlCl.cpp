#include "controls/HeaderCtrlCl.h"

#include <QHelpEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QTextLayout>
#include <QToolTip>
#include <algorithm>
#include <cmath>

#include "platform/ui/Font.h"
#include "platform/ui/LogFont.h"
#include "platform/ui/SysColor.h"

CHeaderCtrlCl::CHeaderCtrlCl(QWidget* parent) : QHeaderView(Qt::Horizontal, parent) {
    // The header's own font decides its height, as the dialogs' 9-point font does.
    setFont(ui::MakeFont(QStringLiteral("Arial"), 9));
    setSectionsClickable(false);
    setHighlightSections(false);
    setMinimumSectionSize(0);
    setStretchLastSection(false);
    setDefaultAlignment(Qt::AlignCenter);
}

QColor CHeaderCtrlCl::GradientColor(int row) const {
    const int sub = m_nStep * row;
    return QColor(std::clamp(m_nRed - sub, 0, 255), std::clamp(m_nGreen - sub, 0, 255),
                  std::clamp(m_nBlue - sub, 0, 255));
}

namespace {
// The height of one line of the text as it is drawn, fallback fonts included: a CJK
// heading in a Latin font takes its glyphs from a CJK font with a taller line.
int DrawnLineHeight(const QFont& font, const QString& text) {
    QTextLayout layout(text, font);
    layout.beginLayout();
    const QTextLine line = layout.createLine();
    layout.endLayout();
    return line.isValid() ? int(std::ceil(line.height())) : 0;
}
} // namespace

int CHeaderCtrlCl::BaseHeight() const {
    // At least as tall as the headings drawn in it (CJK ones by their own line height),
    // so that they are not cut at the bottom.
    const QFont headingFont = ui::MakeLogFont(QStringLiteral("Arial"), m_nFontHeight, m_nFontWidth);
    int line =
        std::max(QFontMetrics(headingFont).height(), DrawnLineHeight(headingFont, QStringLiteral("单元号")));
    for (const QString& heading : m_headings)
        line = std::max(line, DrawnLineHeight(headingFont, heading));
    return std::max(fontMetrics().height(), line) + 6;
}

QSize CHeaderCtrlCl::sizeHint() const {
    QSize s = QHeaderView::sizeHint();
    s.setHeight(int(float(BaseHeight()) * m_fHeightScale));
    return s;
}

void CHeaderCtrlCl::Refresh() {
    setFixedHeight(sizeHint().height());
    updateGeometry();
    viewport()->update();
}

// Pixel rows from the top down to the bottom edge: columns left .. right - 1.
void CHeaderCtrlCl::PaintGradient(QPainter& p, int left, int right, int top, int height) const {
    if (right <= left)
        return;
    for (int row = 0; row <= height; ++row)
        p.fillRect(QRect(left, top + row, right - left, 1), GradientColor(row));
}

CellText CHeaderCtrlCl::HeadingTextAt(int logical) const {
    if (logical < 0 || logical >= count())
        return CellText{};
    const QRect cell(sectionViewportPosition(logical), 0, sectionSize(logical), viewport()->height());
    const QChar a = logical < m_strAlign.size() ? m_strAlign.at(logical) : QChar(u'1');
    const QString heading = logical < m_headings.size() ? m_headings.at(logical) : QString();
    return LayOutCellText(heading, cell, a,
                          ui::MakeLogFont(QStringLiteral("Arial"), m_nFontHeight, m_nFontWidth), 3,
                          CellFloorPixels(m_nFontHeight));
}

bool CHeaderCtrlCl::viewportEvent(QEvent* event) {
    // The whole heading of a column drawn shortened.
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        const int logical = logicalIndexAt(help->pos());
        const CellText t = HeadingTextAt(logical);
        if (t.elided)
            QToolTip::showText(help->globalPos(), m_headings.value(logical), this);
        else
            QToolTip::hideText();
        return true;
    }
    return QHeaderView::viewportEvent(event);
}

void CHeaderCtrlCl::paintEvent(QPaintEvent*) {
    QPainter p(viewport());
    const int h = viewport()->height();
    p.fillRect(viewport()->rect(), ui::SysColor(ui::COLOR_BTNFACE));
    p.setPen(ui::ToQColor(m_crText));

    int lastRight = 0; // right edge (exclusive) of the last column in view coordinates
    for (int visual = 0; visual < count(); ++visual) {
        const int logical = logicalIndex(visual);
        if (isSectionHidden(logical))
            continue;
        const int x = sectionViewportPosition(logical);
        const int w = sectionSize(logical);
        lastRight = x + w;
        if (w <= 0 || x >= viewport()->width() || x + w <= 0)
            continue;
        PaintGradient(p, x + 1, x + w, 0, h);

        p.save();
        p.setClipRect(QRect(x, 0, w, h));
        DrawCellText(p, HeadingTextAt(logical));
        p.restore();
    }
    // The gradient goes on to the right of the last column.
    PaintGradient(p, lastRight + 1, viewport()->width(), 0, h);
}
