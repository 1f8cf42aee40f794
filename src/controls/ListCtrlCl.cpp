#include "controls/ListCtrlCl.h"

#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QToolTip>

#include "platform/ui/Font.h"
#include "platform/ui/LogFont.h"
#include "platform/ui/SysColor.h"

namespace {

// Paints one cell as the list draws its rows: highlight or window background, the
// text in the highlight-text colour or the list's text colour, aligned by the column.
class ListCellPainter : public QStyledItemDelegate {
public:
    explicit ListCellPainter(CListCtrlCl* list) : QStyledItemDelegate(list), m_list(list) {}

    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        const bool selected = option.state & QStyle::State_Selected;
        const QRect r = option.rect;
        p->save();
        p->fillRect(r, selected ? ui::SysColor(ui::COLOR_HIGHLIGHT) : ui::SysColor(ui::COLOR_WINDOW));
        p->setPen(selected ? ui::SysColor(ui::COLOR_HIGHLIGHTTEXT) : ui::ToQColor(m_list->m_crText));
        p->setClipRect(r);
        DrawCellText(*p, m_list->CellTextAt(index.row(), index.column()));
        p->restore();
    }

    // The whole text of a cell drawn shortened.
    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override {
        if (event->type() == QEvent::ToolTip && index.isValid()) {
            const CellText t = m_list->CellTextAt(index.row(), index.column());
            if (t.elided) {
                QToolTip::showText(event->globalPos(), index.data(Qt::DisplayRole).toString(), view);
                return true;
            }
            QToolTip::hideText();
            event->ignore();
            return true;
        }
        return QStyledItemDelegate::helpEvent(event, view, option, index);
    }

private:
    CListCtrlCl* m_list;
};

} // namespace

CListCtrlCl::CListCtrlCl(QWidget* parent) : QTableWidget(parent), m_header(new CHeaderCtrlCl(this)) {
    setHorizontalHeader(m_header);
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Lets SetRowHeight go below the minimum that the style would impose.
    verticalHeader()->setMinimumSectionSize(1);
    // The view does not take ownership of a delegate; this one is deleted as a child of the list.
    setItemDelegate(new ListCellPainter(this));
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    setWordWrap(false);
    setCornerButtonEnabled(false);
    setShowGrid(false);
    setFont(ui::MakeFont(QStringLiteral("Arial"), 9));
    QPalette pal = palette();
    pal.setColor(QPalette::Base, ui::SysColor(ui::COLOR_WINDOW));
    pal.setColor(QPalette::Mid, ui::SysColor(ui::COLOR_3DFACE));
    pal.setColor(QPalette::Dark, ui::SysColor(ui::COLOR_3DFACE));
    setPalette(pal);
    ApplyRowHeight();
    m_header->Refresh();
}

CListCtrlCl::~CListCtrlCl() = default;

int CListCtrlCl::InsertColumn(int nCol, const QString& heading, int nFormat, int nWidth, int) {
    m_header->m_headings.append(heading);
    const int fmt = nFormat & 0x3;
    m_header->m_strAlign.append(fmt == LVCFMT_LEFT ? u'0' : fmt == LVCFMT_RIGHT ? u'2' : u'1');
    const int at = std::clamp(nCol, 0, columnCount());
    insertColumn(at);
    if (nWidth >= 0)
        setColumnWidth(at, nWidth);
    m_header->viewport()->update();
    // A list nobody named is named by its headings, for assistive technology.
    if (accessibleName().isEmpty() || accessibleName() == m_strHeadingName) {
        QStringList names;
        for (const QString& h : m_header->m_headings)
            if (!h.trimmed().isEmpty() && !names.contains(h.trimmed()))
                names << h.trimmed();
        m_strHeadingName = names.join(QStringLiteral(", "));
        setAccessibleName(m_strHeadingName);
    }
    return at;
}

void CListCtrlCl::SetHeaderBKColor(int r, int g, int b, int step) {
    m_header->m_nRed = r;
    m_header->m_nGreen = g;
    m_header->m_nBlue = b;
    m_header->m_nStep = step;
    m_header->viewport()->update();
}

void CListCtrlCl::SetHeaderHeight(float factor) {
    m_header->m_fHeightScale = factor;
    // Refresh fixes the new height, for example a base of 25 times 1.5 cut to 37, and
    // updateGeometries then moves the rows to start below it.
    m_header->Refresh();
    updateGeometries();
}

void CListCtrlCl::SetHeaderFontHW(int height, int width) {
    m_header->m_nFontHeight = height;
    m_header->m_nFontWidth = width;
    // The heading font enters into the header's height, so a repaint alone would not do.
    m_header->Refresh();
}

void CListCtrlCl::SetHeaderTextColor(ui::COLORREF c) {
    m_header->m_crText = c;
    m_header->viewport()->update();
}

void CListCtrlCl::SetRowHeight(int pixels) {
    m_nRowHeight = pixels;
    ApplyRowHeight();
}

void CListCtrlCl::SetFontHW(int height, int width) {
    m_nFontHeight = height;
    m_nFontWidth = width;
    // A height set by SetRowHeight stays in force; only automatic rows follow the font.
    if (m_nRowHeight <= 0)
        ApplyRowHeight();
    viewport()->update();
}

void CListCtrlCl::SetTextColor(ui::COLORREF c) {
    m_crText = c;
    viewport()->update();
}

void CListCtrlCl::SetExtendedStyle(unsigned styles) {
    m_exStyle = styles;
    setShowGrid(styles & LVS_EX_GRIDLINES);
    setGridStyle(Qt::SolidLine);
    viewport()->update();
}

CellText CListCtrlCl::CellTextAt(int row, int column) const {
    const QModelIndex index = model()->index(row, column);
    if (!index.isValid())
        return CellText{};
    // (The cell has no indent of its own: the first column's text starts at its edge like
    // the others, one pixel in.)
    const QChar a = column < m_header->m_strAlign.size() ? m_header->m_strAlign.at(column) : QChar(u'1');
    return LayOutCellText(index.data(Qt::DisplayRole).toString(), visualRect(index), a, CellFont(), 1,
                          CellFloorPixels(m_nFontHeight));
}

QFont CListCtrlCl::CellFont() const {
    return ui::MakeLogFont(QStringLiteral("Arial"), m_nFontHeight, m_nFontWidth);
}

void CListCtrlCl::ApplyRowHeight() {
    // Zero or less means automatic: a font line of 17 pixels gives rows of 21.
    const int h = m_nRowHeight > 0 ? m_nRowHeight : QFontMetrics(CellFont()).height() + 4;
    // The default serves rows inserted later; the loop below sets those already there.
    verticalHeader()->setDefaultSectionSize(h);
    for (int r = 0; r < rowCount(); ++r)
        verticalHeader()->resizeSection(r, h);
}

int CListCtrlCl::InsertItem(int nItem, const QString& text) {
    const int row = std::clamp(nItem, 0, rowCount());
    insertRow(row);
    // Each cell gets an item, which the table then owns. Columns must be inserted first: with
    // none, the row is added but its text has no cell to go to.
    for (int c = 0; c < columnCount(); ++c)
        setItem(row, c, new QTableWidgetItem(c == 0 ? text : QString()));
    return row;
}

bool CListCtrlCl::SetItemText(int nItem, int nSubItem, const QString& text) {
    if (nItem < 0 || nItem >= rowCount() || nSubItem < 0 || nSubItem >= columnCount())
        return false;
    // A cell has no item yet if its column was inserted after the row.
    if (QTableWidgetItem* it = item(nItem, nSubItem))
        it->setText(text);
    else
        setItem(nItem, nSubItem, new QTableWidgetItem(text));
    return true;
}

QString CListCtrlCl::GetItemText(int nItem, int nSubItem) const {
    // item() gives null for an index out of range as well as for an empty cell, so both read as an
    // empty string.
    const QTableWidgetItem* it = item(nItem, nSubItem);
    return it ? it->text() : QString();
}

bool CListCtrlCl::SetItemData(int nItem, quintptr data) {
    if (nItem < 0 || nItem >= rowCount() || columnCount() == 0)
        return false;
    // The number is kept in the item of column 0, so it moves and disappears with its row, but is
    // also lost if column 0 is deleted. A pointer stored this way is not owned by the list.
    QTableWidgetItem* it = item(nItem, 0);
    if (!it) {
        it = new QTableWidgetItem;
        setItem(nItem, 0, it);
    }
    it->setData(Qt::UserRole, QVariant::fromValue<qulonglong>(data));
    return true;
}

quintptr CListCtrlCl::GetItemData(int nItem) const {
    const QTableWidgetItem* it = item(nItem, 0);
    // 0 also stands for a bad index and for data never set; a caller that must tell them apart
    // cannot store 0.
    return it ? quintptr(it->data(Qt::UserRole).toULongLong()) : 0;
}

bool CListCtrlCl::DeleteItem(int nItem) {
    if (nItem < 0 || nItem >= rowCount())
        return false;
    removeRow(nItem);
    return true;
}

bool CListCtrlCl::DeleteAllItems() {
    // Only the rows and their data go; columns and headings stay.
    setRowCount(0);
    return true;
}

bool CListCtrlCl::DeleteColumn(int nCol) {
    if (nCol < 0 || nCol >= columnCount())
        return false;
    removeColumn(nCol);
    // Removing the heading and alignment code along with the column keeps the later columns from
    // taking over those of the deleted one.
    if (nCol < m_header->m_headings.size())
        m_header->m_headings.removeAt(nCol);
    if (nCol < m_header->m_strAlign.size())
        m_header->m_strAlign.remove(nCol, 1);
    return true;
}

bool CListCtrlCl::SetColumnWidth(int nCol, int width) {
    if (nCol < 0 || nCol >= columnCount())
        return false;
    setColumnWidth(nCol, std::max(0, width));
    return true;
}

int CListCtrlCl::GetFirstSelectedItem() const {
    int first = -1;
    const QList<QTableWidgetSelectionRange> ranges = selectedRanges();
    // Takes the smallest row, since the order of the ranges is not relied on; -1 means no
    // selection.
    for (const auto& r : ranges)
        if (first < 0 || r.topRow() < first)
            first = r.topRow();
    return first;
}

void CListCtrlCl::SelectItem(int nItem) {
    // Clearing comes before the range check, so an index such as -1 serves to deselect.
    clearSelection();
    if (nItem < 0 || nItem >= rowCount())
        return;
    setCurrentCell(nItem, 0, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

bool CListCtrlCl::EnsureVisible(int nItem) {
    if (nItem < 0 || nItem >= rowCount() || columnCount() == 0)
        return false;
    scrollTo(model()->index(nItem, 0));
    return true;
}

void CListCtrlCl::mousePressEvent(QMouseEvent* event) {
    // A click below the rows deselects, as the list control does.
    if (event->button() == Qt::LeftButton && !indexAt(event->position().toPoint()).isValid())
        clearSelection();
    // Remembers that the press began in this list, so a release without one is not reported as a
    // click.
    m_pressed = event->button() == Qt::LeftButton;
    QTableWidget::mousePressEvent(event);
}

void CListCtrlCl::mouseReleaseEvent(QMouseEvent* event) {
    // The base class goes first, so that slots of ListClick see the selection already settled.
    QTableWidget::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton && m_pressed) {
        m_pressed = false;
        // Only the y position counts: a click to the right of the last column still reports its
        // row, although the press has cleared the selection. Below the last row the value is -1.
        emit ListClick(rowAt(event->position().toPoint().y()));
    }
}
