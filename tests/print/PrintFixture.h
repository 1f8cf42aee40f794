#pragma once
// Shared pieces of the printing tests: result lists as the vote-result query page fills
// them, the labels of the language file, a printer that records its pages (and fails
// where told), the ink of rendered sheets, and the PDF readers of poppler.
#include <QImage>
#include <QRect>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

#include "controls/ListCtrlCl.h"
#include "platform/print/Printer.h"
#include "post/VotePrint.h"

namespace printtest {

// A list with the columns of kind 1 (10) or kind 2 (13) and the given rows.
std::unique_ptr<CListCtrlCl> MakeList(int kind, const std::vector<QStringList>& rows);
// A yes/no row: n, name, expected, present, for, against, abstain, not voted, verdict, time.
QStringList VoteRow(int n, const QString& name, int expected, int present, int yes, int no, int abstain,
                    int notVoted, const QString& time);
// [FrmVoteput] szTag1 ... szTag17 of the language file in use.
QStringList LanguageLabels();

// What the recording printer saw.
struct PrinterLog {
    int created = 0;
    QString documentName;
    std::vector<QImage> pages;
    bool aborted = false;
    bool ended = false;
    int failStartDoc = 0;  // 1: StartDoc fails
    int failStartPage = 0; // the page whose StartPage fails (0: none)
    int failEndDoc = 0;    // 1: EndDoc fails
    int dpi = 254;
};
// Installs a printer factory that makes recording printers writing into the log (or no
// printer at all when log is null); restores the previous factory when destroyed.
class RecordingPrinter {
public:
    explicit RecordingPrinter(std::shared_ptr<PrinterLog> log);
    ~RecordingPrinter();

private:
    print::PrinterFactory m_previous;
};

// An A4 sheet at dpi drawn by the page routine (print flag 0, the given page) on white.
QImage RenderPreviewPage(const VotePrintRecord& record, int page, int dpi = 254);
// The bounding box of dark pixels, inside a margin of 5 pixels from the edges (the
// preview's sheet border stays out); empty when there is none.
QRect InkBox(const QImage& image);
// The number of differing pixels of two images inside the same margin.
int DifferentPixels(const QImage& a, const QImage& b);

// poppler: the page count (pdfinfo) and the text of one page (pdftotext); empty on failure.
int PdfPageCount(const QString& pdf);
QString PdfPageText(const QString& pdf, int page);
// The words of one page as pdftotext -bbox gives them, their boxes in millimetres from
// the sheet's top-left corner, in reading order.
struct PdfWord {
    QString text;
    QRectF box;
};
std::vector<PdfWord> PdfPageWords(const QString& pdf, int page);
// The fonts of the file as pdffonts names them (subset tags dropped).
QStringList PdfFontNames(const QString& pdf);
bool HavePoppler();

} // namespace printtest
