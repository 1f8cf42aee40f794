#pragma once
// The page window of the print preview: draws the current page into a bitmap of one A4
// sheet at the screen's resolution and shows it half an inch from the top-left of the
// scrollable area on a patterned background; owns printing on the default printer.
//
// Scrolling: a line is 15 pixels, a page the client size; the ranges reach one inch
// beyond the sheet. The wheel adds its movement to an accumulator and turns each
// 120 / (wheel scroll lines) of it into one line (none when the system scrolls 0 lines).
#include <QAbstractScrollArea>
#include <QBrush>

#include "post/VotePrintRecord.h"

namespace print {
class DeviceContext;
}

class CPreviewPageDlg : public QAbstractScrollArea {
    Q_OBJECT
public:
    enum : int { IDD = 258, IDB_PATTERN = 259, kLineStep = 15 };

    explicit CPreviewPageDlg(QWidget* parent = nullptr);
    ~CPreviewPageDlg() override;

    void SetPageCallback(PrintPageProc proc, const VotePrintRecord& record);
    void SetPage(int pageCount, int currentPage);
    // The print command: asks, then runs the page routine's print job on the default
    // printer; without one, says so.
    void Print();
    std::unique_ptr<print::DeviceContext> GetDefaultPrinterDC();

    // The sheet as the window shows it (what one paint draws).
    QImage RenderSheet() const;
    int m_nOriginX = 0, m_nOriginY = 0;
    int m_nWheelStep = 0;
    int m_nWheelAccum = 0;
    int m_nPageWidthPx = 0, m_nPageHeightPx = 0;
    int m_nPageCount = 0;
    int m_nCurrentPage = 1;

    QString m_strPrintCaption, m_strPrintQuestion, m_strErrCaption, m_strErrText;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    int DpiX() const;
    int DpiY() const;
    PrintPageProc m_pfnPage = nullptr;
    VotePrintRecord m_record;
    QBrush m_brushPattern;
};
