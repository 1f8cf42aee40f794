#include "screen/ResultChartModel.h"

#include <algorithm>
#include <cmath>

#include "core/ColonList.h"
#include "core/UiText.h"
#include "platform/text/TextNum.h"

namespace {

constexpr double kPi = 3.141592;

// Shadows and sides (dark) and faces (bright) of the series, item i using colour i.
constexpr std::array<ui::COLORREF, ResultChartModel::kSeriesColours> kDark = {
    0x0000EB, 0x00EB00, 0x00EBEB, 0x3399EB, 0x9933EB, 0xCC0099, 0xE1E100};
constexpr std::array<ui::COLORREF, ResultChartModel::kSeriesColours> kBright = {
    0x0000FF, 0x00FF00, 0x00FFFF, 0x3399FF, 0x9933FF, 0xF40099, 0xFFFF00};

const QString kPersons = QStringLiteral("人");
const QString kVotes = QStringLiteral("票");

// Cuts towards zero, so 2.7 gives 2 and -2.7 gives -2.
int Trunc(double v) {
    return static_cast<int>(v);
}
double Radians(int degrees) {
    return degrees * kPi / 180.0;
}

} // namespace

ResultChartModel::ResultChartModel() {
    m_strValue[0] = QStringLiteral("1");
    for (int i = 1; i < kValueSlots; ++i)
        m_strValue[i] = QStringLiteral("50");
}

int ResultChartModel::SplitList(const QString& list, QString* out, int slotCount) {
    return colonlist::SplitInto(list, out, slotCount);
}

ui::COLORREF ResultChartModel::DarkColour(int i) {
    // The index wraps around, so items past the end of the table reuse its colours from the start.
    return kDark[std::size_t(i) % kDark.size()];
}
ui::COLORREF ResultChartModel::BrightColour(int i) {
    return kBright[std::size_t(i) % kBright.size()];
}

void ResultChartModel::SetTitle(const QString& title, ui::COLORREF colour) {
    m_strTitle = title;
    m_clrTitle = colour;
}

void ResultChartModel::SetCaption(const QString& caption, ui::COLORREF colour) {
    m_strCaption = caption;
    // Title and caption share one colour, so the later of the two calls decides it for both, and
    // for the bar and pie labels too.
    m_clrTitle = colour;
}

void ResultChartModel::SetBackColors(ui::COLORREF back, ui::COLORREF plot) {
    m_clrBack = back;
    m_clrPlot = plot;
    m_nDrawMode = CHART_NONE;
}

void ResultChartModel::SetDrawMode(int mode, int kind) {
    m_nDrawMode = mode;
    m_nKind = kind;
}

QList<ResultChartModel::Item> ResultChartModel::KindItems() const {
    QList<Item> items;
    auto range = [&items](int firstValue, int count, int firstSlice) {
        for (int k = 0; k < count; ++k)
            items.append({firstValue + k, k, k >= firstSlice});
    };
    switch (m_nKind) {
    case 1:
        // Expected and present delegates are head counts, not votes.
        if (m_strValue[0] == QLatin1String("1"))
            range(1, 5, 2);
        else if (m_strValue[0] == QLatin1String("2"))
            range(1, 6, 2);
        break;
    case 2:
    case 3:
        range(0, 3, 0);
        break;
    case 4:
    case 5:
    case 7:
        range(0, 5, 0);
        break;
    default: // kind 6 (scoring) and unknown kinds have no items
        break;
    }
    return items;
}

// Bars and the gaps between them are one slot wide each. Three bars with a gap on both sides need
// 7 slots and five need 11. Kind 1 leaves out the last gap, so five bars take 10 slots and six
// take 12, and the last bar ends at the right edge of the plot.
int ResultChartModel::SlotWidthFor(int itemCount, int plotWidth) const {
    switch (m_nKind) {
    case 1:
        return itemCount == 5 ? plotWidth / 10 : itemCount == 6 ? plotWidth / 12 : 0;
    case 2:
    case 3:
        return plotWidth / 7;
    case 4:
    case 5:
    case 7:
        return plotWidth / 11;
    default:
        return 0;
    }
}

void ResultChartModel::SetVoteData(const QString& list1, const QString& list2, ui::COLORREF colour,
                                   QSize size) {
    m_strData1 = list1;
    m_strData2 = list2;
    m_clrItem = colour;
    SplitList(list1, m_strValue.data(), kValueSlots);
    SplitList(list2, m_strLabel.data(), kLabelSlots);

    m_barValues.clear();
    m_barLabels.clear();
    m_pieValues.clear();
    m_pieLabels.clear();
    m_pieCounts.clear();

    const QList<Item> items = KindItems();
    m_pieColours.clear();
    int slices = 0;
    for (int i = 0; i < items.size(); ++i) {
        const Item& item = items[i];
        const QString& valueText = m_strValue[item.value];
        // Counts are never negative; a negative number in a list counts as 0.
        const int value = std::max(0, text::WToI(valueText));
        m_barValues.append(value);
        m_barLabels.append(m_strLabel[item.label]);
        if (!item.slice)
            continue;
        ++slices;
        if (valueText != QLatin1String("0")) {
            m_pieValues.append(value);
            m_pieLabels.append(m_strLabel[item.label]);
            m_pieCounts.append(valueText);
            m_pieColours.append(i);
        }
    }
    // Nothing counted: an empty pie that still names every choice with its zero.
    if (slices > 0 && m_pieValues.isEmpty()) {
        for (int i = 0; i < items.size(); ++i) {
            if (!items[i].slice)
                continue;
            m_pieValues.append(0);
            m_pieLabels.append(m_strLabel[items[i].label]);
            m_pieCounts.append(QStringLiteral("0"));
            m_pieColours.append(i);
        }
    }
    const QString persons = ReadUiText("Screen", "Persons");
    const QString votes = ReadUiText("Screen", "Votes");
    m_strPersons = persons.isEmpty() ? kPersons : persons;
    m_strVotes = votes.isEmpty() ? kVotes : votes;

    const ChartRect plot = PlotRect(size);
    m_nSlotWidth = SlotWidthFor(int(items.size()), plot.Width());

    // Scaled in floating point and truncated last: a bar for 100 % is 70 % of the plot height.
    const double H = plot.Height();
    double barSum = 0;
    for (int v : m_barValues)
        barSum += v;
    for (int& v : m_barValues)
        v = barSum > 0 ? Trunc(7.0 * v / (10.0 * barSum) * H) : 0;

    double pieSum = 0;
    for (int v : m_pieValues)
        pieSum += v;
    for (int& v : m_pieValues)
        v = pieSum > 0 ? Trunc(v / pieSum * 360.0) : 0;
}

void ResultChartModel::SetTextLines(const QString& first, const QString& second, const QString& third,
                                    ui::COLORREF colour) {
    m_strLine[0] = first;
    m_strLine[1] = second;
    m_strLine[2] = third;
    m_clrItem = colour;
}

void ResultChartModel::SetTextList(const QString& list, const QString& footer, ui::COLORREF colour) {
    // Cleared first so that a shorter list leaves no items of the previous one behind.
    for (QString& item : m_strListItem)
        item.clear();
    SplitList(list, m_strListItem.data(), kListSlots);
    // The footer uses the same slot as the third line of SetTextLines, so the later call wins.
    m_strLine[2] = footer;
    m_clrItem = colour;
}

// A control of 800 by 600 has its plot from (40, 80) to (760, 600): margins at the left, right and
// top, none at the bottom.
ChartRect ResultChartModel::PlotRect(QSize size) {
    const double w = size.width();
    const double h = size.height();
    ChartRect r;
    r.left = Trunc(0.05 * w);
    r.right = Trunc(w - 0.05 * w);
    r.top = Trunc(2.0 * (h / 15.0));
    r.bottom = size.height();
    return r;
}

// Estimates the width from the character count instead of measuring it. Ten characters at size 300
// with divisor 15 start 5 * 300 / 15 = 100 pixels left of the centre; an odd count is rounded down
// to the next even one.
int ResultChartModel::CentredX(int centre, const QString& text, int fontSize, int divisor) {
    return centre - ((int(text.size()) / 2) * fontSize) / divisor;
}

namespace {

// The heading band above the plot: the title's from the top, the caption's from 2 % of
// the height; when both are shown they share it, the title above the caption.
struct HeadingCells {
    QRect title;
    QRect caption;
};

HeadingCells Headings(QSize size, bool both) {
    const int band = ResultChartModel::PlotRect(size).top;
    const int captionTop = std::min(band, Trunc(0.02 * size.height()));
    // Centred on the control, with the plot's margins left and right.
    const ChartRect plot = ResultChartModel::PlotRect(size);
    const int left = size.width() - plot.right;
    const int width = size.width() - 2 * left;
    if (!both)
        return {QRect(left, 0, width, band), QRect(left, captionTop, width, band - captionTop)};
    const int middle = std::max(captionTop, band / 2);
    return {QRect(left, 0, width, middle), QRect(left, middle, width, band - middle)};
}

// Cell from x to right and from y to bottom (right and bottom outside it), inside the
// control.
QRect Cell(int x, int y, int right, int bottom, QSize size) {
    return QRect(x, y, std::max(0, right - x), std::max(0, bottom - y))
        .intersected(QRect(QPoint(0, 0), size));
}

} // namespace

ChartText ResultChartModel::TitleText(QSize size) const {
    const int s = TitleFontSize(size);
    const bool both = !m_strTitle.isEmpty() && !m_strCaption.isEmpty();
    return {m_strTitle,
            QPoint(CentredX(size.width() / 2, m_strTitle, s), 0),
            s,
            m_clrTitle,
            Headings(size, both).title,
            true};
}

ChartText ResultChartModel::CaptionText(QSize size) const {
    const int s = TitleFontSize(size);
    const bool both = !m_strTitle.isEmpty() && !m_strCaption.isEmpty();
    return {m_strCaption,
            QPoint(CentredX(size.width() / 2, m_strCaption, s), Trunc(0.02 * size.height())),
            s,
            m_clrTitle,
            Headings(size, both).caption,
            true};
}

ChartBarLayout ResultChartModel::BarLayout(QSize size) const {
    const ChartRect plot = PlotRect(size);
    const int H = plot.Height();
    const int slot = m_nSlotWidth;
    const int s = SmallFontSize(size);
    ChartBarLayout layout;
    layout.depth = H / 60;
    layout.base = {plot.left + slot / 2, plot.bottom - H / 5, plot.right - slot / 2,
                   plot.bottom - H / 5 + H / 60};
    const int labelTop = plot.bottom - H / 5 + layout.depth;
    const int count = int(m_barValues.size());
    for (int i = 0; i < count; ++i) {
        ChartBar bar;
        bar.width = slot;
        bar.height = m_barValues[i];
        bar.x = plot.left + slot + 2 * slot * i;
        bar.y = plot.top + (4 * H) / 5 - bar.height;
        const int valueSlot = m_nKind == 1 ? i + 1 : i;
        // A value stands in the band of H/10 above its bar, up to the side of the next bar;
        // a label under the base.
        const int nextX = i + 1 < count ? plot.left + slot + 2 * slot * (i + 1) : plot.right + layout.depth;
        const QPoint valuePos(bar.x + slot / 4, bar.y - H / 10);
        bar.value = {valueSlot < kValueSlots ? m_strValue[valueSlot] : QString(),
                     valuePos,
                     s,
                     m_clrTitle,
                     Cell(valuePos.x(), std::max(plot.top, valuePos.y()), nextX - layout.depth, bar.y, size),
                     false,
                     kGroupBarValues};
        // A quarter slot stays free before the next label (the last may use the margin
        // right of the plot), so that neighbouring labels never read as one.
        const int labelRight = (i + 1 < count ? nextX : size.width()) - slot / 4;
        bar.label = {m_barLabels.value(i),
                     QPoint(bar.x, labelTop),
                     s,
                     m_clrTitle,
                     Cell(bar.x, labelTop, labelRight, plot.bottom, size),
                     false,
                     kGroupBarLabels};
        layout.bars.append(bar);
    }
    return layout;
}

ChartPieLayout ResultChartModel::PieLayout(QSize size) const {
    const ChartRect plot = PlotRect(size);
    const int bw = plot.Width() / 2;  // W/2: full width of the ellipse
    const int bh = plot.Height() / 2; // H/2: full height
    const int rx = bw / 2;
    const int ry = bh / 2;
    const int s = SmallFontSize(size);

    ChartPieLayout layout;
    layout.box.left = plot.left + bw / 2;
    layout.box.top = plot.top + bh / 2;
    layout.box.right = layout.box.left + bw;
    layout.box.bottom = layout.box.top + bh;
    const int cx = layout.box.left + rx;
    const int cy = layout.box.top + ry;
    layout.centre = QPoint(cx, cy);
    layout.depth = bh / 10;
    layout.edgeTop = QPoint(layout.box.left, layout.box.top + ry);
    // A label centred on the height of the lowest outer point (1/1.3 of the full height
    // below the centre) keeps above and below it half its height: so much stays between
    // that point and the bottom of the lower layer (a pixel left free on each side).
    layout.labelHeight = std::max(0, 2 * (Trunc(bh / 1.3) - ry - layout.depth) - 2);

    auto pointAt = [&](int degrees) {
        const double a = Radians(degrees);
        return QPoint(cx + Trunc(std::cos(a) * rx), cy - Trunc(std::sin(a) * ry));
    };

    int total = 0;
    for (int v : m_pieValues)
        total += v;
    const int n = int(m_pieValues.size());
    layout.empty = n > 0 && total == 0;
    const QRect plotCell = ui::ToQRect(plot).intersected(QRect(QPoint(0, 0), size));
    const int labelLeftEdge = plot.left / 2;
    const int labelRightEdge = size.width() - 1 - (size.width() - plot.right) / 2;

    int sum = 0;
    for (int i = 0; i < n; ++i) {
        const int angle = m_pieValues[i];
        ChartPieSlice slice;
        slice.colour = m_pieColours.value(i, i);
        slice.startAngle = sum;
        slice.endAngle = sum + angle;
        slice.drawn = angle > 0;
        slice.startPoint = i == 0 ? QPoint(layout.box.right, cy) : pointAt(slice.startAngle);
        slice.endPoint = pointAt(slice.endAngle);
        if (i == 0) {
            // The first sector of the upper layer starts where the lower layer ended.
            slice.upperStart = total % 360;
            slice.upperSpan = total > 0 ? angle + 360 - total : 0;
        } else {
            slice.upperStart = slice.startAngle;
            slice.upperSpan = angle;
        }
        // An empty pie names its choices at equal shares of the circle.
        const double m = layout.empty ? Radians(360 * i / n + 180 / n) : Radians(slice.endAngle - angle / 2);
        slice.labelOuter = QPoint(Trunc(cx + bw * std::cos(m) / 1.3), Trunc(cy - bh * std::sin(m) / 1.3));
        slice.labelInner = QPoint(Trunc(cx + (bw / 4) * std::cos(m)), Trunc(cy - (bh / 4) * std::sin(m)));
        // A label on the left half ends at its outer point, one on the right half starts
        // there: either way it reads away from the pie.
        slice.labelLeft = slice.labelOuter.x() < cx;
        // Its room runs from that point to the side, into half the margin beside the plot.
        const int x = slice.labelOuter.x();
        const QRect room = slice.labelLeft
                               ? QRect(labelLeftEdge, plotCell.top(), x - labelLeftEdge, plotCell.height())
                               : QRect(x + 1, plotCell.top(), labelRightEdge - x, plotCell.height());
        slice.label = {m_pieLabels.value(i) + QLatin1Char(':') + m_pieCounts.value(i),
                       slice.labelOuter,
                       s,
                       m_clrTitle,
                       room.intersected(QRect(QPoint(0, 0), size)),
                       false,
                       kGroupPieLabels};
        layout.slices.append(slice);
        sum = slice.endAngle;
    }
    return layout;
}

QList<ChartText> ResultChartModel::TableTexts(QSize size) const {
    const ChartRect plot = PlotRect(size);
    const int W = plot.Width();
    const int H = plot.Height();
    const int c = W / 6;
    const int A = plot.left + (3 * c) / 4;
    const int B = plot.left + (11 * c) / 4;
    const int C = plot.left + (15 * c) / 4;
    const int D = plot.left + c / 4;
    const int E = plot.left + 2 * c;
    const int F = plot.left + 3 * c;
    const int G = plot.left + 4 * c;
    const int s = TitleFontSize(size);
    const int rowHeight = m_nKind == 1 ? H / 6 : H / 5;

    // Each text's cell runs to the next column of its layout, less a gap that keeps
    // neighbours apart (the last to the plot's right edge), and one row down.
    const int gap = c / 8;
    const int R = plot.right;
    QList<ChartText> texts;
    // The texts of one column share one size (a text across its row stands alone).
    auto put = [&](const QString& text, int x, int right, int row, bool alone = false) {
        const int y = plot.top + row * rowHeight;
        const int end = right < R ? right - gap : R;
        const int group = alone ? kGroupAlone : kGroupFirstColumn + (x - plot.left);
        texts.append({text, QPoint(x, y), s, m_clrItem, Cell(x, y, end, y + rowHeight, size), false, group});
    };
    auto label = [this](int k) { return m_barLabels.value(k); };

    switch (m_nKind) {
    case 1: {
        const int rows = m_strValue[0] == QLatin1String("2")   ? 6
                         : m_strValue[0] == QLatin1String("1") ? 5
                                                               : 0;
        if (rows == 0 || (m_nPercentLayout != 1 && m_nPercentLayout != 2))
            break;
        const bool percent = m_nPercentLayout == 1;
        for (int k = 0; k < rows; ++k) {
            const QString& unit = k < 2 ? m_strPersons : m_strVotes;
            if (percent) {
                put(label(k), D, E, k);
                put(m_strValue[k + 1], E, F, k);
                put(unit, F, G, k);
            } else {
                put(label(k), A, B, k);
                put(m_strValue[k + 1], B, C, k);
                put(unit, C, R, k);
            }
        }
        if (percent) {
            for (int k = 2; k <= 4; ++k)
                put(m_strValue[k + 5], G, R, k);
        }
        break;
    }
    case 2:
    case 3:
        for (int k = 1; k <= m_barValues.size(); ++k) {
            put(label(k - 1), A, B, k);
            put(m_strValue[k - 1], B, C, k);
            put(m_strVotes, C, R, k);
        }
        break;
    case 4:
    case 5:
        for (int k = 0; k < m_barValues.size(); ++k) {
            put(label(k), A, B, k);
            put(m_strValue[k], B, C, k);
            put(m_strVotes, C, R, k);
        }
        break;
    case 6:
        put(m_strLabel[0], A, B, 1);
        put(m_strValue[0], B, R, 1);
        break;
    case 7:
        for (int k = 0; k < m_barValues.size(); ++k) {
            // The quorum text (row 3) has no count beside it: its cell runs across the row.
            if (k > 2 && m_strValue[k].isEmpty()) {
                put(label(k), A, R, k, true);
                continue;
            }
            put(label(k), A, B, k);
            put(m_strValue[k], B, C, k);
            if (k <= 2)
                put(m_strPersons, C, R, k);
        }
        break;
    default:
        break;
    }
    return texts;
}

QList<ChartText> ResultChartModel::LineTexts(QSize size) const {
    const int s = LinesFontSize(size);
    const int step = size.height() / 6;
    const int centre = size.width() / 2;
    QList<ChartText> texts;
    auto put = [&](const QString& text, int y) {
        // Across the plot's width: a long line keeps the plot's margins to the edges.
        const ChartRect plot = PlotRect(size);
        texts.append({text, QPoint(CentredX(centre, text, s), y), s, m_clrItem,
                      Cell(plot.left, y, plot.right, y + step, size), true});
    };
    if (!m_strLine[1].isEmpty()) {
        put(m_strLine[0], step);
        put(m_strLine[1], 2 * step);
    } else {
        put(m_strLine[0], 2 * step);
    }
    put(m_strLine[2], 3 * step);
    return texts;
}

QList<ChartText> ResultChartModel::ListTexts(QSize size) const {
    const ChartRect plot = PlotRect(size);
    const int W = plot.Width();
    const int rh = plot.Height() / 6;
    const int s = TitleFontSize(size);
    const QString& footer = m_strLine[2];
    const int footerTop = plot.top + 5 * rh;
    QList<ChartText> texts;
    for (int k = 0; k < 5; ++k) {
        const int y = plot.top + rh / 2 + k * rh;
        // The last row gives way to a footer below it.
        const int bottom = k == 4 && !footer.isEmpty() ? footerTop : y + rh;
        const int leftX = plot.left + (W / 2) / 3;
        const int rightX = plot.left + W / 2;
        // Each column's items share one size.
        texts.append({m_strListItem[k], QPoint(leftX, y), s, m_clrItem,
                      Cell(leftX, y, rightX - W / 48, bottom, size), false, kGroupFirstColumn});
        texts.append({m_strListItem[k + 5], QPoint(rightX, y), s, m_clrItem,
                      Cell(rightX, y, plot.right, bottom, size), false, kGroupFirstColumn + 1});
    }
    texts.append({footer, QPoint(CentredX((plot.left + plot.right) / 2, footer, s, 15), footerTop), s,
                  m_clrItem, Cell(plot.left, footerTop, plot.right, plot.bottom, size), true});
    return texts;
}

bool ChartPieLayout::Covers(const QRect& r) const {
    if (r.isEmpty())
        return false;
    const QRect upper = ui::ToQRect(box);
    const double rx = upper.width() / 2.0;
    const double ry = upper.height() / 2.0;
    if (rx <= 0 || ry <= 0)
        return false;
    // The point of the rectangle nearest to an ellipse's centre lies inside the ellipse
    // when they meet (the ellipse is axis-aligned).
    auto meets = [&](double cx, double cy) {
        const double x = std::clamp(cx, double(r.left()), double(r.right() + 1));
        const double y = std::clamp(cy, double(r.top()), double(r.bottom() + 1));
        const double dx = (x - cx) / rx;
        const double dy = (y - cy) / ry;
        return dx * dx + dy * dy <= 1.0;
    };
    const double cx = upper.left() + rx;
    const double cy = upper.top() + ry;
    return meets(cx, cy) || meets(cx, cy + depth) ||
           QRect(upper.left(), int(cy), upper.width(), depth + 1).intersects(r);
}

QRect ChartPieLayout::LabelBox(const ChartPieSlice& s, QSize textSize) {
    const QPoint at = s.labelOuter;
    const int top = at.y() - textSize.height() / 2;
    const int left = s.labelLeft ? at.x() - textSize.width() : at.x() + 1;
    return QRect(QPoint(left, top), textSize);
}

QPoint ChartPieLayout::LineEnd(const ChartPieSlice& s, const QRect& box) {
    return QPoint(s.labelLeft ? box.right() + 1 : box.left() - 1, box.center().y());
}
