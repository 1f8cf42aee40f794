#include "screen/ResultChart.h"

#include <QMap>
#include <QPainter>
#include <QPolygon>
#include <optional>

#include "platform/ui/Font.h"
#include "screen/FittedText.h"

namespace {

constexpr ui::COLORREF kBlack = 0x000000;
constexpr ui::COLORREF kGrey = 0x808080;
constexpr ui::COLORREF kLightGrey = 0xC0C0C0;

// Each text drawn inside its cell by the font of its size, made to fit. The texts of
// one drawing share a size, so the font of the last size is kept for the next text; the
// texts of one group are drawn in the group's one size (SetGroups).
class TextPen {
public:
    explicit TextPen(TextRecord* record) : m_record(record) {}

    const QFont& FontOf(int size) {
        if (!m_font || m_size != size) {
            m_font = ui::MakePointFont(size, CResultChart::FontFace());
            m_size = size;
        }
        return *m_font;
    }
    // The one size of each group of texts: the largest at which every text of the group
    // fits its room whole.
    void SetGroups(const QPaintDevice* device, const QList<ChartText>& texts, QSize limit = QSize()) {
        m_caps.clear();
        QMap<int, QList<fittedtext::RoomedText>> groups;
        QMap<int, int> sizes;
        for (const ChartText& t : texts) {
            if (t.group == kGroupAlone || t.text.isEmpty())
                continue;
            groups[t.group].append({t.text, Room(t.cell.size(), limit)});
            sizes[t.group] = t.fontSize;
        }
        for (auto it = groups.cbegin(); it != groups.cend(); ++it)
            m_caps[it.key()] = fittedtext::GroupPixels(FontOf(sizes[it.key()]), it.value(), device);
    }
    int CapOf(const ChartText& t) const { return t.group == kGroupAlone ? 0 : m_caps.value(t.group, 0); }
    static QSize Room(QSize cell, QSize limit) { return limit.isValid() ? cell.boundedTo(limit) : cell; }

    void Draw(QPainter& p, const ChartText& t) {
        if (t.text.isEmpty())
            return;
        p.setPen(ui::ToQColor(t.colour));
        fittedtext::Draw(p, FontOf(t.fontSize), t.text, t.cell, t.centred, m_record, CapOf(t), t.group);
    }
    TextRecord* Record() const { return m_record; }

private:
    std::optional<QFont> m_font;
    int m_size = 0;
    QMap<int, int> m_caps;
    TextRecord* m_record;
};

void DrawTexts(QPainter& p, TextPen& pen, const QList<ChartText>& texts) {
    pen.SetGroups(p.device(), texts);
    for (const ChartText& t : texts)
        pen.Draw(p, t);
}

// The pie's labels stand at the ends of their lines, reading away from the pie (on the
// left half the text ends at the outer point), all in one size and no taller than the
// layout's label height, so that none covers the pie. A label that would meet one
// already drawn moves up or down, line by line, to the nearest place that is free of the
// other labels and of the pie and inside its room. Each line is drawn from its inner point
// to the edge of its text.
void DrawPieLabels(QPainter& p, TextPen& pen, const ChartPieLayout& layout) {
    const QSize limit(QWIDGETSIZE_MAX, std::max(1, layout.labelHeight));
    QList<ChartText> labels;
    for (const ChartPieSlice& s : layout.slices)
        labels.append(s.label);
    pen.SetGroups(p.device(), labels, limit);
    QList<QRect> placed;
    for (const ChartPieSlice& s : layout.slices) {
        const ChartText& t = s.label;
        if (t.text.isEmpty() || t.cell.isEmpty())
            continue;
        const QRect area = t.cell;
        const TextFit fit = fittedtext::Fit(pen.FontOf(t.fontSize), t.text, TextPen::Room(area.size(), limit),
                                            p.device(), pen.CapOf(t));
        if (fit.shown.isEmpty())
            continue;
        QRect box = ChartPieLayout::LabelBox(s, fit.size);
        box.moveBottom(std::min(box.bottom(), area.bottom()));
        box.moveTop(std::max(box.top(), area.top()));
        auto free = [&](const QRect& r) {
            if (!area.contains(r) || layout.Covers(r))
                return false;
            for (const QRect& other : placed)
                if (other.intersects(r))
                    return false;
            return true;
        };
        const int step = box.height() + 1;
        std::optional<QRect> chosen;
        for (int k = 0; k * step <= area.height() && !chosen; ++k) {
            for (int dir : {1, -1}) {
                const QRect r = box.translated(0, dir * k * step);
                if (free(r)) {
                    chosen = r;
                    break;
                }
            }
        }
        if (!chosen)
            continue;
        p.setPen(QPen(ui::ToQColor(kBlack), 1));
        p.drawLine(s.labelInner, ChartPieLayout::LineEnd(s, *chosen));
        p.setPen(ui::ToQColor(t.colour));
        fittedtext::DrawAt(p, fit, t.text, chosen->topLeft(), area, pen.Record(), t.group);
        placed.append(*chosen);
    }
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

void DrawBars(QPainter& p, TextPen& pen, const ResultChartModel& m, QSize size) {
    const ChartBarLayout layout = m.BarLayout(size);
    QList<ChartText> texts;
    for (const ChartBar& bar : layout.bars)
        texts << bar.value << bar.label;
    pen.SetGroups(p.device(), texts);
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

void DrawPie(QPainter& p, TextPen& pen, const ResultChartModel& m, QSize size) {
    const ChartPieLayout layout = m.PieLayout(size);
    const int d = layout.depth;
    const QRect upper = ui::ToQRect(layout.box);
    const QRect lower = upper.translated(0, d);
    const QPoint c = layout.centre;

    if (layout.empty) {
        // Nothing counted: the bare cylinder in grey, then the labels with their zeros.
        UseColour(p, kGrey);
        p.drawEllipse(lower.adjusted(0, 0, -1, -1));
        p.drawRect(QRect(upper.left(), c.y(), upper.width() - 1, d));
        UseColour(p, kLightGrey);
        p.drawEllipse(upper.adjusted(0, 0, -1, -1));
        DrawPieLabels(p, pen, layout);
        return;
    }

    // Lower layer: the sectors moved down, the cut faces and the rims.
    for (int i = 0; i < layout.slices.size(); ++i) {
        const ChartPieSlice& s = layout.slices[i];
        if (!s.drawn)
            continue;
        UseColour(p, ResultChartModel::DarkColour(s.colour));
        p.drawPie(lower, s.startAngle * 16, (s.endAngle - s.startAngle) * 16);
        const QPoint a = s.startPoint;
        const QPoint e = s.endPoint;
        if (i > 0) {
            UseColour(p, ResultChartModel::DarkColour(layout.slices[i - 1].colour));
            const QPoint cut[4] = {{a.x() - 1, a.y() + d}, {a.x() - 1, a.y()}, c, {c.x(), c.y() + d}};
            p.drawPolygon(cut, 4);
        }
        UseColour(p, ResultChartModel::DarkColour(s.colour));
        const QPoint rim[4] = {{a.x() - 1, a.y() + d}, {e.x(), e.y() + d}, e, {a.x() - 1, a.y()}};
        p.drawPolygon(rim, 4);
    }

    // Upper layer and the labels.
    for (int i = 0; i < layout.slices.size(); ++i) {
        const ChartPieSlice& s = layout.slices[i];
        if (s.upperSpan > 0) {
            UseColour(p, ResultChartModel::BrightColour(s.colour));
            p.drawPie(upper, s.upperStart * 16, s.upperSpan * 16);
        }
    }
    DrawPieLabels(p, pen, layout);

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

void CResultChart::PaintChart(QPainter& p, QSize size) const {
    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setRenderHint(QPainter::TextAntialiasing, true);
    Fill(p, {0, 0, size.width(), size.height()}, m_model.BackColour());
    Fill(p, ResultChartModel::PlotRect(size), m_model.PlotColour());
    TextPen pen(m_pRecord);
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
