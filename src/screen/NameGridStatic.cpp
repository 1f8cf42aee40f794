#include "screen/NameGridStatic.h"

#include <QPainter>
#include <QTimerEvent>

#include "platform/ui/Font.h"
#include "screen/FittedText.h"

CNameGridStatic::CNameGridStatic(QWidget* parent) : QWidget(parent) {
    // Qt does not erase the background for this widget, so PaintGrid has to fill the whole area
    // itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

CNameGridStatic::~CNameGridStatic() = default;

void CNameGridStatic::StartRefresh() {
    m_refresh.start(kRefreshMs, this);
}

void CNameGridStatic::SetTexts(const QString* texts, int n) {
    m_model.SetTexts(texts, n);
    update();
}

void CNameGridStatic::SetColors(ui::COLORREF back, ui::COLORREF text) {
    m_model.SetColors(back, text);
    update();
}

void CNameGridStatic::SetFont(int size, const QString& face) {
    m_pFont = ui::MakePointFont(size, face);
    QWidget::setFont(*m_pFont);
    // The model needs the same size as the font, because TitlePos estimates the title's width from
    // it.
    m_model.SetFontSize(size);
    update();
}

void CNameGridStatic::SetGrid(int rows, int cols) {
    m_model.SetGrid(rows, cols);
    update();
}

void CNameGridStatic::SetTitle(QString title) {
    m_model.SetTitle(title);
}

void CNameGridStatic::timerEvent(QTimerEvent* event) {
    if (event->timerId() == m_refresh.timerId()) {
        // The timer keeps running while the panel is hidden; only the repaint is skipped.
        if (isVisible())
            update();
        return;
    }
    QWidget::timerEvent(event);
}

void CNameGridStatic::PaintGrid(QPainter& p, QSize size) const {
    p.save();
    p.fillRect(QRect(QPoint(0, 0), size), ui::ToQColor(m_model.BackColour()));
    const QFont font = m_pFont ? *m_pFont : QWidget::font();
    p.setFont(font);
    p.setPen(ui::ToQColor(m_model.TextColour()));
    auto put = [&](const QRect& cell, const QString& text, bool centred) {
        if (!text.isEmpty() && !cell.isEmpty())
            fittedtext::Draw(p, font, text, cell, centred, m_pRecord);
    };
    put(m_model.TitleCell(size), m_model.Title(), true);
    for (int i = 0; i < m_model.CellCount(); ++i)
        put(m_model.CellRect(i, size), m_model.Cell(i), false);
    p.restore();
}

QImage CNameGridStatic::RenderImage() const {
    // A painter cannot work on an image without pixels, so an empty control gives a null image.
    if (size().isEmpty())
        return QImage();
    QImage image(size(), QImage::Format_RGB32);
    QPainter p(&image);
    PaintGrid(p, size());
    return image;
}

void CNameGridStatic::paintEvent(QPaintEvent*) {
    QPainter p(this);
    PaintGrid(p, size());
}
