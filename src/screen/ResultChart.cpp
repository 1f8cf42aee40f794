/*
 * Draws the result panel with QPainter from layouts and placed texts that ResultChartModel
 * computes. The setters pass their data to the model and request a repaint; PaintChart then asks
 * the model for the geometry of the current draw mode and paints it. Screen painting and
 * RenderImage share that one routine, so both give the same picture. Nothing here measures text or
 * scales values.
 */
#include "screen/ResultChart.h"

#include <QPainter>
#include <QPolygon>
#include <optional>

#include "platform/ui/Font.h"
#include "platform/ui/TextOut.h"

namespace {

constexpr ui::COLORREF kBlack = 0x000000;
constexpr ui::COLORREF kGrey = 0x808080;

// Text placed by the top-left corner of its cell. The texts of one drawing share a size,
// so the font of the last size is kept for the next text.
class TextPen {
public:
    void Draw(QPainter& p, const ChartText& t) {
        if (t.text.isEmpty())
            return;
        // The size alone cannot decide, since m_size starts at 0 without a font behind it; the
        // first text therefore builds one whatever its size.
        if (!m_font || m_size != t.fontSize) {
            m_font = ui::MakePointFont(t.fontSize, CResultChart::FontFace());
            m_size = t.fontSize;
        }
        p.setFont(*m_font);
        p.setPen(ui::ToQColor(t.colour));
        ui::TextOutTopLeft(p, t.pos.x(), t.pos.y(), t.text);
    }

private:
    std::optional<QFont> m_font;
    int m_size = 0;
};

void DrawTexts(QPainter& p, TextPen& pen, const QList<ChartText>& texts) {
    for (const ChartText& t : texts)
        pen.Draw(p, t);
}

// Skips empty and inverted rectangles, such as bars of a zero count or a plot in a control without
// height.
void Fill(QPainter& p, const ChartRect& r, ui::COLORREF colour) {
    if (r.Width() > 0 && r.Height() > 0)
        p.fillRect(ui::ToQRect(r), ui::ToQColor(colour));
}

void UseColour(QPainter& p, ui::COLORREF colour) {
    const QColor c = ui::ToQColor(colour);
    p.setPen(QPen(c, 1));
    p.setBrush(c);
}

// Gives each bar its depth by stacking dark copies, each one pixel further left and down, and
// putting the bright face on top. With a depth of 8 the dark copies have offsets 0 to 7 and the
// face 8. The face must come last or the dark copies would cover it.
void DrawBars(QPainter& p, TextPen& pen, const ResultChartModel& m, QSize size) {
    const ChartBarLayout layout = m.BarLayout(size);
    Fill(p, layout.base, kBlack);
    const int d = layout.depth;
    for (int i = 0; i < layout.bars.size(); ++i) {
        const ChartBar& bar = layout.bars[i];
        pen.Draw(p, bar.value);
        for (int j = 0; j < d; ++j)
            Fill(p, {bar.x - j, bar.y + j, bar.x + bar.width - j, bar.y + bar.height + j},
                 ResultChartModel::DarkColour(i));
        Fill(p, {bar.x - d, bar.y + d, bar.x + bar.width - d, bar.y + bar.height + d},
             ResultChartModel::BrightColour(i));
        pen.Draw(p, bar.label);
    }
}

// Paints in two passes, because the upper ellipse has to cover the inner parts of the sides drawn
// for the lower one. Angles are whole degrees in the layout, while drawPie counts sixteenths of a
// degree, hence the factor 16: 90 degrees becomes 1440.
void DrawPie(QPainter& p, TextPen& pen, const ResultChartModel& m, QSize size) {
    const ChartPieLayout layout = m.PieLayout(size);
    const int d = layout.depth;
    const QRect upper = ui::ToQRect(layout.box);
    const QRect lower = upper.translated(0, d);
    const QPoint c = layout.centre;

    // Lower layer: the sectors moved down, the cut faces and the rims.
    for (int i = 0; i < layout.slices.size(); ++i) {
        const ChartPieSlice& s = layout.slices[i];
        if (!s.drawn)
            continue;
        UseColour(p, ResultChartModel::DarkColour(i));
        p.drawPie(lower, s.startAngle * 16, (s.endAngle - s.startAngle) * 16);
        const QPoint a = s.startPoint;
        const QPoint e = s.endPoint;
        // The cut face at a sector's start takes the colour of the entry before it, so the first
        // sector has none.
        if (i > 0) {
            UseColour(p, ResultChartModel::DarkColour(i - 1));
            const QPoint cut[4] = {{a.x() - 1, a.y() + d}, {a.x() - 1, a.y()}, c, {c.x(), c.y() + d}};
            p.drawPolygon(cut, 4);
        }
        UseColour(p, ResultChartModel::DarkColour(i));
        const QPoint rim[4] = {{a.x() - 1, a.y() + d}, {e.x(), e.y() + d}, e, {a.x() - 1, a.y()}};
        p.drawPolygon(rim, 4);
    }

    // Upper layer and the labels.
    for (int i = 0; i < layout.slices.size(); ++i) {
        const ChartPieSlice& s = layout.slices[i];
        // Tests the upper span and not the drawn flag: the first sector also fills the gap left by
        // rounding, so it can have a span here with an angle of 0. Line and label follow for
        // sectors too small to be drawn as well.
        if (s.upperSpan > 0) {
            UseColour(p, ResultChartModel::BrightColour(i));
            p.drawPie(upper, s.upperStart * 16, s.upperSpan * 16);
        }
        p.setPen(QPen(ui::ToQColor(kBlack), 1));
        p.drawLine(s.labelOuter, s.labelInner);
        pen.Draw(p, s.label);
    }

    // At depth 0 the end point would lie one pixel above the start, so no edge is drawn.
    if (d > 0) {
        p.setPen(QPen(ui::ToQColor(kGrey), 1));
        p.drawLine(layout.edgeTop, layout.edgeTop + QPoint(0, d - 1));
    }
}

} // namespace

// m_nPercentLayout is a reference into the model, so m_model must stay declared before it.
// Assigning through it requests no repaint; the data setter called afterwards does.
CResultChart::CResultChart(QWidget* parent) : QWidget(parent), m_nPercentLayout(m_model.m_nPercentLayout) {
    setAttribute(Qt::WA_OpaquePaintEvent);
}

CResultChart::~CResultChart() = default;

QString CResultChart::FontFace() {
    return QStringLiteral("黑体");
}

void CResultChart::SetTitle(QString title, ui::COLORREF colour) {
    m_model.SetTitle(title, colour);
    update();
}

void CResultChart::SetCaption(QString caption, ui::COLORREF colour) {
    m_model.SetCaption(caption, colour);
    update();
}

void CResultChart::SetBackColors(ui::COLORREF back, ui::COLORREF plot) {
    m_model.SetBackColors(back, plot);
    update();
}

void CResultChart::SetDrawMode(int mode, int kind) {
    m_model.SetDrawMode(mode, kind);
    update();
}

void CResultChart::SetVoteData(QString list1, QString list2, ui::COLORREF colour) {
    // The model keeps bar heights and slot width in pixels for this size. After a resize the data
    // must be set again, or the bars keep their old scale inside the new plot area.
    m_model.SetVoteData(list1, list2, colour, size());
    update();
}

void CResultChart::SetTextLines(QString first, QString second, QString third, ui::COLORREF colour) {
    m_model.SetTextLines(first, second, third, colour);
    update();
}

void CResultChart::SetTextList(QString list, QString footer, ui::COLORREF colour) {
    m_model.SetTextList(list, footer, colour);
    update();
}

// Later steps paint over earlier ones: background, plot area, title, the chosen drawing, then the
// caption on top. Shapes are drawn without antialiasing, so the stacked layers have hard edges,
// while texts stay smooth. The text pen lives for one painting, and its cached font with it.
void CResultChart::PaintChart(QPainter& p, QSize size) const {
    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setRenderHint(QPainter::TextAntialiasing, true);
    Fill(p, {0, 0, size.width(), size.height()}, m_model.BackColour());
    Fill(p, ResultChartModel::PlotRect(size), m_model.PlotColour());
    TextPen pen;
    pen.Draw(p, m_model.TitleText(size));

    switch (m_model.DrawMode()) {
    case CHART_BAR:
        DrawBars(p, pen, m_model, size);
        break;
    case CHART_PIE:
        DrawPie(p, pen, m_model, size);
        break;
    case CHART_TABLE:
        DrawTexts(p, pen, m_model.TableTexts(size));
        break;
    case CHART_LINES:
        DrawTexts(p, pen, m_model.LineTexts(size));
        break;
    case CHART_LIST:
        DrawTexts(p, pen, m_model.ListTexts(size));
        break;
    default: // CHART_NONE draws nothing
        break;
    }

    pen.Draw(p, m_model.CaptionText(size));
    p.restore();
}

QImage CResultChart::RenderImage() const {
    if (size().isEmpty())
        return QImage();
    QImage image(size(), QImage::Format_RGB32);
    QPainter p(&image);
    PaintChart(p, size());
    return image;
}

void CResultChart::paintEvent(QPaintEvent*) {
    QPainter p(this);
    PaintChart(p, size());
}
