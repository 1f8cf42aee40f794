/*
 * Draws a row of a vote result list as one A4 sheet, for the preview and for the printer.
 * PrintVoteSheets packs list, title and labels into a record and runs the preview with
 * DrawVoteResultPages as its page routine. That routine either prints the whole job or draws the
 * current page, depending on the record's print flag. Both ways end in DrawSheet, which places
 * everything in millimetres, so the layout is the same at any resolution. Cells are read from the
 * list while drawing, so the list has to outlive the preview.
 */
#include "post/VotePrint.h"

#include <QDate>
#include <QFontMetrics>
#include <QTextLayout>

#include "controls/ListCtrlCl.h"
#include "core/UiText.h"
#include "platform/print/Printer.h"
#include "platform/ui/Font.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/TextOut.h"
#include "post/PrintPreviewDlg.h"

namespace {

constexpr int kTitleLimit = 49;
constexpr int kLabelLimit = 39;

// Points to the font height in device pixels: points * dpi / 72, rounded.
int PointsToPixels(int points, int dpi) {
    // Adding 36, half of 72, rounds to the nearest pixel: 16 points at 120 dpi give 1956 / 72 =
    // 27, where plain division would give 26.
    return (points * dpi + 36) / 72;
}

QFont SheetFont(int points, int dpiY) {
    QFont f(ui::SubstituteFace(QStringLiteral("Arial")));
    // QFont accepts only pixel sizes above 0, hence the floor of 1.
    f.setPixelSize(std::max(1, PointsToPixels(points, dpiY)));
    f.setWeight(QFont::Normal);
    f.setStyleStrategy(QFont::PreferAntialias);
    return f;
}

// Millimetres from the sheet's corner to device pixels, truncated.
class Sheet {
public:
    // An inch is 25.4 mm. At 96 dpi the sheet of 210 by 297 mm becomes 793 by 1122 pixels.
    Sheet(int dpiX, int dpiY) : m_fx(dpiX / 25.4), m_fy(dpiY / 25.4) {}
    QRect Rect(double left, double top, double right, double bottom) const {
        return ui::ToQRect(int(left * m_fx), int(top * m_fy), int(right * m_fx), int(bottom * m_fy));
    }

private:
    double m_fx, m_fy;
};

// DT_NOPREFIX prints an ampersand in a name as it is instead of underlining the next letter.
constexpr unsigned kLeft = ui::DT_LEFT | ui::DT_VCENTER | ui::DT_SINGLELINE | ui::DT_NOPREFIX;
constexpr unsigned kCentred = ui::DT_CENTER | ui::DT_VCENTER | ui::DT_SINGLELINE | ui::DT_NOPREFIX;
constexpr unsigned kClosing =
    ui::DT_LEFT | ui::DT_VCENTER | ui::DT_BOTTOM | ui::DT_SINGLELINE | ui::DT_NOPREFIX;
constexpr unsigned kFootLeft = ui::DT_LEFT | ui::DT_BOTTOM | ui::DT_SINGLELINE | ui::DT_NOPREFIX;
constexpr unsigned kFootRight = ui::DT_RIGHT | ui::DT_BOTTOM | ui::DT_SINGLELINE | ui::DT_NOPREFIX;

// Text wrapped at word boundaries in the rectangle from its top-left corner, as a
// multi-line edit shows it: a word wider than the rectangle breaks anywhere, and a line
// that would reach below the rectangle is not drawn, nor any after it.
void DrawWrapped(QPainter& p, const QString& text, const QRect& r) {
    if (text.isEmpty() || r.width() <= 0)
        return;
    // Layout and line height are measured for the painter's device, so wrapping follows the
    // printer's resolution when printing.
    QTextLayout layout(text, p.font(), p.device());
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    const qreal lineHeight = QFontMetricsF(p.font(), p.device()).height();
    layout.beginLayout();
    qreal y = 0;
    while (true) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(r.width());
        line.setPosition(QPointF(0, y));
        y += lineHeight;
    }
    layout.endLayout();
    for (int i = 0; i < layout.lineCount(); ++i) {
        const QTextLine line = layout.lineAt(i);
        // In a rectangle 159 pixels high with lines of 24, the sixth line ends at 144 and is
        // drawn; the seventh would end at 168, so drawing stops.
        if (line.y() + lineHeight > r.height())
            break;
        line.draw(&p, r.topLeft());
    }
}

QString Cell(const VotePrintRecord& rec, int row, int column, int limit) {
    // A missing list, a row outside it or a column past the last one gives an empty text, so
    // DrawSheet needs no checks of its own.
    if (!rec.pList || row < 0 || row >= rec.pList->GetItemCount() || column >= rec.pList->GetColumnCount())
        return QString();
    return rec.pList->GetItemText(row, column).left(limit);
}

// One sheet: the page's row of the list (page p shows row p - 1).
void DrawSheet(QPainter& p, int dpiX, int dpiY, const VotePrintRecord& rec, int page, bool border) {
    const Sheet s(dpiX, dpiY);
    const QFont oldFont = p.font();
    const QPen oldPen = p.pen();
    const QBrush oldBrush = p.brush();
    p.setPen(QPen(Qt::black, 2, Qt::SolidLine));
    // Only the preview asks for this: the white brush paints the paper and the pen its edge. On
    // the printer the paper itself serves.
    if (border) {
        p.setBrush(Qt::white);
        p.drawRect(s.Rect(0, 0, 210, 297));
    }

    p.setFont(SheetFont(22, dpiY));
    ui::DrawText(p, rec.strTitle, s.Rect(0, 20, 210, 30), kCentred);

    p.setFont(SheetFont(16, dpiY));
    const int row = page - 1;
    const auto& tag = rec.szTag;
    ui::DrawText(p, tag[4], s.Rect(50, 40, 190, 47), kLeft);
    ui::DrawText(p, tag[5], s.Rect(20, 54, 190, 61), kLeft);
    DrawWrapped(p, Cell(rec, row, 1, kVotePrintNameLimit), s.Rect(40, 61, 190, 103));
    // Kinds 1 and 2 have their own middle part; any other kind gets just the heading, the name and
    // the closing and foot lines.
    if (rec.nListKind == 1) {
        // This rectangle and the one two lines on share the bottom edge 159. Centred vertically,
        // their texts stand at 141.5 and 148.5 mm, 7 mm apart.
        ui::DrawText(p, tag[7], s.Rect(50, 124, 190, 159), kLeft);
        ui::DrawText(p, Cell(rec, row, 2, kVotePrintCountLimit), s.Rect(140, 124, 190, 159), kLeft);
        ui::DrawText(p, tag[8], s.Rect(50, 138, 190, 159), kLeft);
        ui::DrawText(p, Cell(rec, row, 3, kVotePrintCountLimit), s.Rect(140, 138, 190, 159), kLeft);
        // Rows at 166, 180, 194 and 208 mm pair labels tag[9] to tag[12] with columns 4 to 7;
        // tag[13] follows the number in all four.
        for (int i = 0; i < 4; ++i) {
            const int y = 166 + 14 * i;
            ui::DrawText(p, tag[9 + i], s.Rect(50, y, 190, y + 7), kLeft);
            ui::DrawText(p, Cell(rec, row, 4 + i, kVotePrintCountLimit), s.Rect(102, y, 122, y + 7), kLeft);
            ui::DrawText(p, tag[13], s.Rect(120, y, 190, y + 7), kLeft);
        }
        ui::DrawText(p, Cell(rec, row, 9, kVotePrintTimeLimit), s.Rect(70, 40, 190, 47), kCentred);
    } else if (rec.nListKind == 2) {
        // Candidate c takes columns 2c and 2c + 1, so the fifth uses 10 and 11 and the time
        // follows in 12.
        for (int c = 1; c <= 5; ++c) {
            const int y = 166 + 14 * (c - 1);
            ui::DrawText(p, Cell(rec, row, 2 * c, kVotePrintCandidateLimit), s.Rect(50, y, 190, y + 7),
                         kLeft);
            ui::DrawText(p, Cell(rec, row, 2 * c + 1, kVotePrintVotesLimit), s.Rect(102, y, 190, y + 7),
                         kLeft);
        }
        ui::DrawText(p, Cell(rec, row, 12, kVotePrintTimeLimit), s.Rect(70, 40, 190, 47), kCentred);
    }
    ui::DrawText(p, tag[2], s.Rect(50, 257, 190, 267), kClosing);
    ui::DrawText(p, tag[3], s.Rect(50, 267, 190, 277), kClosing);

    p.setFont(SheetFont(12, dpiY));
    // Date and page line share one rectangle and its bottom edge at 287 mm, one at the left, one
    // at the right.
    ui::DrawText(p, VotePrintDateLine(rec), s.Rect(20, 0, 190, 287), kFootLeft);
    ui::DrawText(p, VotePrintPageLine(rec, page), s.Rect(20, 0, 190, 287), kFootRight);

    p.setFont(oldFont);
    p.setPen(oldPen);
    p.setBrush(oldBrush);
}

void PrintJob(print::DeviceContext& dc, const VotePrintRecord& rec) {
    QWidget* owner = rec.pOwner.data();
    if (!dc.StartDoc(rec.strTitle)) {
        ui::MessageBox(owner, rec.szTag[14], rec.szTag[15], ui::MB_ICONERROR);
        return;
    }
    for (int page = 1; page <= rec.nLastPage; ++page) {
        // The painter is asked for after StartPage, page by page. A failure here drops the whole
        // document, while a failed StartDoc leaves nothing to abort.
        if (!dc.StartPage() || !dc.Painter()) {
            ui::MessageBox(owner, rec.szTag[16], rec.szTag[15], ui::MB_ICONERROR);
            dc.AbortDoc();
            return;
        }
        DrawSheet(*dc.Painter(), dc.LogPixelsX(), dc.LogPixelsY(), rec, page, false);
        dc.EndPage();
    }
    if (!dc.EndDoc())
        ui::MessageBox(owner, ReadUiText("FrmPreView", "MsgEndErr"), rec.szTag[15], ui::MB_ICONERROR);
}

} // namespace

QString VotePrintDateLine(const VotePrintRecord& record) {
    return record.szTag[0] + QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
}

QString VotePrintPageLine(const VotePrintRecord& record, int page) {
    return record.szTag[1] + QString::number(page);
}

VotePrintRecord MakeVotePrintRecord(int nResultKind, const CListCtrlCl* list, const QString& meetingName,
                                    const QStringList& labels, QWidget* owner) {
    VotePrintRecord rec;
    if (nResultKind >= 1 && nResultKind <= 4) {
        // Returns the record as constructed, without list, title or labels.
        if (!list || list->GetItemCount() == 0)
            return rec;
        rec.pList = list;
        rec.nPageCount = list->GetItemCount();
        rec.nListKind = nResultKind;
    }
    rec.pOwner = owner;
    rec.nCurrentPage = 1;
    rec.nPrintFlag = 0;
    rec.strTitle = meetingName.left(kTitleLimit);
    // Fills all labels, so DrawSheet and PrintJob can index them freely when the caller gave
    // fewer.
    for (int i = 0; i < int(rec.szTag.size()); ++i)
        rec.szTag[i] = i < labels.size() ? labels[i].left(kLabelLimit) : QString();
    return rec;
}

void PrintVoteSheets(int nResultKind, const CListCtrlCl* list, const QString& meetingName,
                     const QStringList& labels, QWidget* owner) {
    // Tested before the preview is built. Kind 0 passes, and DoModal then returns at once for lack
    // of pages.
    if (nResultKind >= 1 && nResultKind <= 4 && (!list || list->GetItemCount() == 0))
        return;
    CPrintPreviewDlg preview;
    preview.SetPageCallback(DrawVoteResultPages,
                            MakeVotePrintRecord(nResultKind, list, meetingName, labels, owner));
    preview.DoModal();
}

void PrintVoteResult(const VoteQueryPrintJob& job) {
    PrintVoteSheets(job.nResultKind, job.list, job.title, job.labels, job.owner);
}

void DrawVoteResultPages(print::DeviceContext& dc, VotePrintRecord record) {
    if (!dc.HasOutput())
        return;
    // Flag 1 prints pages 1 to nLastPage without border; otherwise one bordered page is drawn, or
    // nothing when the device has no painter.
    if (record.nPrintFlag == 1) {
        PrintJob(dc, record);
        return;
    }
    if (QPainter* p = dc.Painter())
        DrawSheet(*p, dc.LogPixelsX(), dc.LogPixelsY(), record, record.nCurrentPage, true);
}
