#pragma once
// What the result chart shows, without any painting: the texts, colours, draw mode and
// kind the callers set, the colon-terminated lists split into their slots, the values
// derived from them (bar heights, pie angles, slot width), and the place of every shape
// and text of each draw mode for a given control size.
#include <QList>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <array>

#include "platform/ui/Color.h"
#include "platform/ui/GdiRect.h"

constexpr int CHART_NONE = 0;
constexpr int CHART_BAR = 1;
constexpr int CHART_PIE = 2;
constexpr int CHART_TABLE = 3;
constexpr int CHART_LINES = 4;
constexpr int CHART_LIST = 5;

// A rectangle given by its edges; right and bottom are outside it (as in a fill).
using ChartRect = ui::RECT;

// One text: the top-left corner of its place (for a centred text the estimate of the
// character count), its font size in tenths of a point, its colour, and the cell it is
// drawn inside: the top of the drawn line at the cell's top, left-aligned at the
// cell's left or centred on the cell by the measured width, made smaller and elided
// where it does not fit. Cells of one drawing never overlap and stay inside the
// control. Texts of one group (not 0: the bar labels, the bar values, a column of the
// table or of the list, the pie labels) are drawn in one size, the largest at which every
// one of them fits.
struct ChartText {
    QString text;
    QPoint pos;
    int fontSize = 0;
    ui::COLORREF colour = 0;
    QRect cell;
    bool centred = false;
    int group = 0;
};

// Groups of the texts of one drawing.
enum ChartTextGroup : int {
    kGroupAlone = 0,
    kGroupBarValues = 1,
    kGroupBarLabels = 2,
    kGroupPieLabels = 3,
    kGroupFirstColumn = 10, // the table's and the list's columns: kGroupFirstColumn + column
};

// One bar of CHART_BAR: the bar stands on y + height; the side is `depth` rectangles
// shifted one pixel left and down each, the face the rectangle shifted by `depth`.
struct ChartBar {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    ChartText value;
    ChartText label;
};

struct ChartBarLayout {
    ChartRect base; // the black strip the bars stand on
    int depth = 0;
    QList<ChartBar> bars;
};

// One slice of CHART_PIE. Angles in whole degrees, counter-clockwise from 3 o'clock.
struct ChartPieSlice {
    int colour = 0;     // series colour of the slice: the index of its item
    int startAngle = 0; // running sum before the slice
    int endAngle = 0;   // running sum after it
    bool drawn = false; // false for a slice of 0 degrees: no sector and no faces
    QPoint startPoint;  // on the upper ellipse
    QPoint endPoint;
    int upperStart = 0;     // sector of the upper layer (the first one also covers what
    int upperSpan = 0;      // the truncation of the angles left over)
    QPoint labelOuter;      // the label line runs from labelInner to here, where the text stands:
    QPoint labelInner;      // left of it on the left half of the pie, right of it on the right half
    bool labelLeft = false; // the label reads towards the left edge (its end at labelOuter)
    ChartText label;        // its cell: the room on its side of labelOuter, across the plot's
                            // height (the paint moves a label that would meet another one)
};

struct ChartPieLayout {
    ChartRect box; // the ellipse of the upper layer; the lower layer is moved down by depth
    QPoint centre;
    int depth = 0;
    QList<ChartPieSlice> slices;
    bool empty = false;  // nothing counted: a plain grey pie, the labels spread evenly
    QPoint edgeTop;      // the grey left edge of the cylinder runs `depth` pixels down from here
    int labelHeight = 0; // the tallest line a label may take: one that height standing at its
                         // outer point clears the pie at every angle

    // Whether a rectangle meets the pie: the upper ellipse, the lower one moved down by the
    // depth, or the side between them.
    bool Covers(const QRect& r) const;
    // The box of a label of the given size standing at the slice's outer point: its end
    // there on the left half, its start on the right half, centred on the point's height.
    static QRect LabelBox(const ChartPieSlice& s, QSize textSize);
    // Where the label line of the slice ends for a label drawn in box: the point of the
    // box's edge towards the pie, level with the box's middle (just outside the box).
    static QPoint LineEnd(const ChartPieSlice& s, const QRect& box);
};

class ResultChartModel {
public:
    static constexpr int kValueSlots = 10;
    static constexpr int kLabelSlots = 7;
    static constexpr int kListSlots = 10;
    static constexpr int kSeriesColours = 7;

    ResultChartModel();

    // Splits a colon-terminated list into slots: each item ends at ':' (U+003A); text
    // after the last colon and items beyond the last slot are ignored; slots the list
    // does not reach keep their contents. Returns the number of items stored.
    static int SplitList(const QString& list, QString* out, int slotCount);

    static ui::COLORREF DarkColour(int i);
    static ui::COLORREF BrightColour(int i);

    // The callers' operations. SetVoteData needs the control size of the moment,
    // because the bar heights and the slot width are computed from it once.
    void SetTitle(const QString& title, ui::COLORREF colour);
    void SetCaption(const QString& caption, ui::COLORREF colour);
    void SetBackColors(ui::COLORREF back, ui::COLORREF plot);
    void SetDrawMode(int mode, int kind);
    void SetVoteData(const QString& list1, const QString& list2, ui::COLORREF colour, QSize size);
    void SetTextLines(const QString& first, const QString& second, const QString& third, ui::COLORREF colour);
    void SetTextList(const QString& list, const QString& footer, ui::COLORREF colour);

    // Table layout of kind 1: 1 with a percentage column, 2 without. Assigned directly.
    int m_nPercentLayout = 0;

    // Set state.
    const QString& Title() const { return m_strTitle; }
    const QString& Caption() const { return m_strCaption; }
    const QString& Line(int i) const { return m_strLine.at(i); }
    const QString& ListItem(int i) const { return m_strListItem.at(i); }
    int DrawMode() const { return m_nDrawMode; }
    int Kind() const { return m_nKind; }
    ui::COLORREF TitleColour() const { return m_clrTitle; }
    ui::COLORREF ItemColour() const { return m_clrItem; }
    ui::COLORREF BackColour() const { return m_clrBack; }
    ui::COLORREF PlotColour() const { return m_clrPlot; }
    const QString& Data1() const { return m_strData1; }
    const QString& Data2() const { return m_strData2; }
    const QString& Value(int i) const { return m_strValue.at(i); }
    const QString& Label(int i) const { return m_strLabel.at(i); }

    // Derived state, rebuilt by SetVoteData.
    const QList<int>& BarValues() const { return m_barValues; } // bar heights in pixels
    const QStringList& BarLabels() const { return m_barLabels; }
    const QList<int>& PieValues() const { return m_pieValues; } // slice angles in degrees
    const QStringList& PieLabels() const { return m_pieLabels; }
    const QStringList& PieCounts() const { return m_pieCounts; }
    const QList<int>& PieColours() const { return m_pieColours; } // item index of each slice
    int SlotWidth() const { return m_nSlotWidth; }

    // Geometry for a control of the given size (client rectangle at 0, 0).
    static ChartRect PlotRect(QSize size);
    static int TitleFontSize(QSize size) { return size.width() / 2; }
    static int LinesFontSize(QSize size) { return size.width() / 2; }
    static int SmallFontSize(QSize size) { return size.width() / 3; }
    // The centring estimate: centre - ((length / 2) * fontSize) / divisor.
    static int CentredX(int centre, const QString& text, int fontSize, int divisor = 7);

    ChartText TitleText(QSize size) const;
    ChartText CaptionText(QSize size) const;
    ChartBarLayout BarLayout(QSize size) const;
    ChartPieLayout PieLayout(QSize size) const;
    QList<ChartText> TableTexts(QSize size) const;
    QList<ChartText> LineTexts(QSize size) const;
    QList<ChartText> ListTexts(QSize size) const;

private:
    // Data slot and label slot of each item of the current kind; a head count (the
    // expected and present delegates of a yes/no or satisfaction result) is a bar and a
    // table row but no slice of the pie.
    struct Item {
        int value;
        int label;
        bool slice = true;
    };
    QList<Item> KindItems() const;
    int SlotWidthFor(int itemCount, int plotWidth) const;

    QString m_strTitle;
    QString m_strCaption;
    std::array<QString, 3> m_strLine;
    std::array<QString, kListSlots> m_strListItem;
    int m_nDrawMode = CHART_NONE;
    int m_nKind = 1;
    ui::COLORREF m_clrTitle = 0;
    ui::COLORREF m_clrItem = 0;
    ui::COLORREF m_clrBack = 0;
    ui::COLORREF m_clrPlot = 0;
    QString m_strData1;
    QString m_strData2;
    std::array<QString, kValueSlots> m_strValue;
    std::array<QString, kLabelSlots> m_strLabel;

    QList<int> m_barValues;
    QStringList m_barLabels;
    QList<int> m_pieValues;
    QStringList m_pieLabels;
    QStringList m_pieCounts;
    QList<int> m_pieColours;
    int m_nSlotWidth = 0;
    // The unit words of the table ("人", "票" in the Chinese interface), read with the data.
    QString m_strPersons = QStringLiteral("人");
    QString m_strVotes = QStringLiteral("票");
};
