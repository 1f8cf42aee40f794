/*
 * Shows one A4 sheet in a scrolling view and sends the same content to the default printer. A page
 * callback does the drawing for both: RenderSheet calls it on an image with print flag 0, Print on
 * a printer context with flag 1. The callback and its record come from SetPageCallback, and
 * SetPage later changes only the page numbers. m_nOriginX and m_nOriginY follow the scroll bars
 * and place the sheet when painting.
 */
#include "post/PreviewPageDlg.h"

#include <QApplication>
#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>

#include "core/ConfApp.h"
#include "core/UiText.h"
#include "platform/print/Printer.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Resource.h"

namespace {
constexpr const char* kSection = "FrmPreView";
}

CPreviewPageDlg::CPreviewPageDlg(QWidget* parent) : QAbstractScrollArea(parent) {
    setFrameStyle(QFrame::NoFrame);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setAccessibleName(ReadUiText("FrmSysPre", "DlgText"));

    m_strPrintCaption = ReadUiText(kSection, "Clew");
    m_strPrintQuestion = ReadUiText(kSection, "MsgClew1");
    m_strErrCaption = ReadUiText(kSection, "MsgErr");
    m_strErrText = ReadUiText(kSection, "MsgClewErr");

    // A4 in tenths of a millimetre over 254 per inch; at 96 dpi this gives 793 x 1122 pixels.
    // Multiplying first keeps the integer division from losing the fraction early.
    m_nPageWidthPx = DpiX() * 2100 / 254;
    m_nPageHeightPx = DpiY() * 2970 / 254;
    const int lines = QApplication::wheelScrollLines();
    // With 3 lines a step is 40, so a notch of 120 scrolls three single steps. A step of 0 makes
    // wheelEvent return early, as its loops would never end with it.
    m_nWheelStep = lines > 0 ? 120 / lines : 0;
    m_nWheelAccum = 0;

    const QImage pattern = ui::LoadResourceImage(theApp.m_strAppDir, IDB_PATTERN);
    m_brushPattern = pattern.isNull() ? QBrush(QColor(0x80, 0x80, 0x80)) : QBrush(pattern);

    for (QScrollBar* bar : {verticalScrollBar(), horizontalScrollBar()}) {
        bar->setRange(0, 0);
        bar->setPageStep(0);
        bar->setSingleStep(kLineStep);
    }
    m_nOriginX = m_nOriginY = 0;
}

CPreviewPageDlg::~CPreviewPageDlg() = default;

int CPreviewPageDlg::DpiX() const {
    return logicalDpiX();
}
int CPreviewPageDlg::DpiY() const {
    return logicalDpiY();
}

void CPreviewPageDlg::SetPageCallback(PrintPageProc proc, const VotePrintRecord& record) {
    m_pfnPage = proc;
    m_record = record;
    m_nPageCount = record.nLastPage;
    m_nCurrentPage = record.nCurrentPage;
}

void CPreviewPageDlg::SetPage(int pageCount, int currentPage) {
    m_nPageCount = pageCount;
    m_nCurrentPage = currentPage;
}

QImage CPreviewPageDlg::RenderSheet() const {
    QImage sheet(print::A4SheetPixels(DpiX(), DpiY()), QImage::Format_RGB32);
    sheet.fill(Qt::black);
    if (m_pfnPage) {
        // The callback gets a changed copy, so m_record stays as the caller gave it.
        VotePrintRecord rec = m_record;
        rec.nCurrentPage = m_nCurrentPage;
        rec.nPrintFlag = 0;
        print::BitmapContext dc(&sheet, DpiX(), DpiY());
        m_pfnPage(dc, rec);
    }
    return sheet;
}

void CPreviewPageDlg::paintEvent(QPaintEvent*) {
    QPainter p(viewport());
    p.fillRect(viewport()->rect(), m_brushPattern);
    // The sheet starts half an inch in, 48 pixels at 96 dpi, less the scrolled distance.
    p.drawImage(QPoint(DpiX() / 2 - m_nOriginX, DpiY() / 2 - m_nOriginY), RenderSheet());
}

void CPreviewPageDlg::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    const QSize client = viewport()->size();
    // A range of 0 ... max with a page of p reaches positions 0 ... max - p + 1.
    const auto setUp = [](QScrollBar* bar, int max, int page) {
        bar->blockSignals(true);
        bar->setPageStep(page);
        bar->setRange(0, std::max(0, max - page + 1));
        bar->setValue(0);
        bar->blockSignals(false);
    };
    // The extra inch is the half-inch margin on both sides. At 96 dpi the height is 96 + 1122 =
    // 1218, so a view 600 high scrolls from 0 to 619.
    setUp(verticalScrollBar(), DpiY() + m_nPageHeightPx, client.height());
    setUp(horizontalScrollBar(), DpiX() + m_nPageWidthPx, client.width());
    // The bars were reset with their signals blocked, so scrollContentsBy did not run and the
    // origin is cleared by hand.
    m_nOriginX = m_nOriginY = 0;
    viewport()->update();
}

void CPreviewPageDlg::scrollContentsBy(int dx, int dy) {
    // Qt passes the movement of the contents: scrolling down by 20 gives dy = -20 and raises the
    // origin by 20.
    m_nOriginX -= dx;
    m_nOriginY -= dy;
    viewport()->scroll(dx, dy);
}

void CPreviewPageDlg::wheelEvent(QWheelEvent* event) {
    event->accept();
    if (m_nWheelStep == 0)
        return;
    // Small deltas add up across events: with a step of 40, three of 15 make 45, which scrolls
    // once and leaves 5.
    m_nWheelAccum += event->angleDelta().y();
    while (m_nWheelAccum >= m_nWheelStep) {
        verticalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepSub);
        m_nWheelAccum -= m_nWheelStep;
    }
    while (m_nWheelAccum <= -m_nWheelStep) {
        verticalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
        m_nWheelAccum += m_nWheelStep;
    }
}

std::unique_ptr<print::DeviceContext> CPreviewPageDlg::GetDefaultPrinterDC() {
    return print::CreateDefaultPrinterContext();
}

void CPreviewPageDlg::Print() {
    if (ui::MessageBox(this, m_strPrintQuestion, m_strPrintCaption,
                       ui::MB_YESNO | ui::MB_ICONQUESTION | ui::MB_DEFBUTTON2) != ui::IDYES)
        return;
    // The printer is opened only after a Yes; the pointer releases it on return.
    std::unique_ptr<print::DeviceContext> dc = GetDefaultPrinterDC();
    if (!dc) {
        ui::MessageBox(this, m_strErrText, m_strErrCaption, ui::MB_ICONERROR);
        return;
    }
    if (m_pfnPage) {
        VotePrintRecord rec = m_record;
        rec.nPrintFlag = 1;
        rec.nCurrentPage = m_nCurrentPage;
        rec.nPageCount = m_nPageCount;
        m_pfnPage(*dc, rec);
    }
}
