#pragma once
// The report list of every table: rows of a fixed height, cells in an "Arial" font of a
// chosen size with per-column alignment, selected rows highlighted in the system
// selection colour (also while the list has no focus), and a CHeaderCtrlCl header.
// Used like the class library's list control:
//
//     CListCtrlCl m_list{this};
//     m_list.setGeometry(0, 15, 810, 400);
//     m_list.SetExtendedStyle(LVS_EX_GRIDLINES | LVS_EX_FULLROWSELECT);
//     m_list.SetRowHeight(25);
//     m_list.SetHeaderFontHW(16, 0);
//     m_list.SetHeaderBKColor(219, 219, 219, 2);
//     m_list.SetFontHW(16, 0);
//     m_list.InsertColumn(0, heading, LVCFMT_CENTER, 40);   // append columns in order
//     const int row = m_list.InsertItem(m_list.GetItemCount(), QStringLiteral("1"));
//     m_list.SetItemText(row, 1, name);
//     connect(&m_list, &CListCtrlCl::ListClick, this, &CMyDlg::OnListClick);
//     ... int sel = m_list.GetFirstSelectedItem();  // -1 for none
//
// Columns must be added through InsertColumn (the header takes heading and alignment
// from it). A list without an accessible name of its own is named by its headings. A width of 0 hides a
// column (it can still be dragged open).
#include <QTableWidget>

#include "controls/CellText.h"
#include "controls/HeaderCtrlCl.h"
#include "platform/ui/Color.h"

enum : int { LVCFMT_LEFT = 0x0000, LVCFMT_RIGHT = 0x0001, LVCFMT_CENTER = 0x0002 };
enum : unsigned {
    LVS_EX_GRIDLINES = 0x00000001,
    LVS_EX_SUBITEMIMAGES = 0x00000002,
    LVS_EX_FULLROWSELECT = 0x00000020,
};

class CListCtrlCl : public QTableWidget {
    Q_OBJECT
public:
    explicit CListCtrlCl(QWidget* parent = nullptr);
    ~CListCtrlCl() override;

    // Look.
    int InsertColumn(int nCol, const QString& heading, int nFormat = LVCFMT_LEFT, int nWidth = -1,
                     int nSubItem = -1);
    void SetHeaderBKColor(int r, int g, int b, int step);
    void SetHeaderHeight(float factor);
    void SetHeaderFontHW(int height, int width);
    void SetHeaderTextColor(ui::COLORREF c);
    void SetRowHeight(int pixels);
    void SetFontHW(int height, int width);
    void SetTextColor(ui::COLORREF c);
    void SetExtendedStyle(unsigned styles);
    unsigned GetExtendedStyle() const { return m_exStyle; }
    CHeaderCtrlCl* GetHeaderCtrl() const { return m_header; }

    // Rows (the class library's list operations).
    int GetItemCount() const { return rowCount(); }
    int GetColumnCount() const { return columnCount(); }
    // Inserts a row at nItem (at the end when beyond it); returns its index.
    int InsertItem(int nItem, const QString& text);
    bool SetItemText(int nItem, int nSubItem, const QString& text);
    QString GetItemText(int nItem, int nSubItem) const;
    bool SetItemData(int nItem, quintptr data);
    quintptr GetItemData(int nItem) const;
    bool DeleteItem(int nItem);
    bool DeleteAllItems();
    bool DeleteColumn(int nCol);
    bool SetColumnWidth(int nCol, int width);
    int GetColumnWidth(int nCol) const { return columnWidth(nCol); }
    // The first selected row, -1 for none.
    int GetFirstSelectedItem() const;
    int GetSelectionMark() const { return GetFirstSelectedItem(); }
    // Selects and focuses one row (the others are deselected); -1 clears the selection.
    void SelectItem(int nItem);
    bool EnsureVisible(int nItem);

    // The cell font, and a cell's text as it is drawn (in viewport coordinates): centred
    // by its line in the faces drawn, shrunk and then elided to stay inside the cell (the
    // whole text is then the cell's tooltip).
    QFont CellFont() const;
    CellText CellTextAt(int row, int column) const;

    int m_nRowHeight = 0;
    ui::COLORREF m_crText = 0;
    int m_nFontHeight = 12;
    int m_nFontWidth = 0;

signals:
    // A left click anywhere in the rows area, after the selection followed it; row is
    // the row under the mouse (-1 below the last row). Read the selection with
    // GetFirstSelectedItem, as the dialogs do.
    void ListClick(int row);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void ApplyRowHeight();
    CHeaderCtrlCl* m_header;
    unsigned m_exStyle = 0;
    QString m_strHeadingName; // the accessible name given by the headings
    bool m_pressed = false;
};
