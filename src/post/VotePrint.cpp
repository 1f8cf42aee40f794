#include "post/VotePrint.h"

#include <QDate>
#include <QFontMetrics>
#include <QTextLayout>
#include <cmath>
#include <utility>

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
    QFont f;
    ui::SetFace(f, QStringLiteral("Arial"));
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

enum class Along { Left, Centre, Right };
enum class Across { Centre, Bottom };

// The smallest size a single-line text of the sheet shrinks to.
constexpr int kFloorPoints = 10;

// One line of text in its cell, placed by the line it makes in the faces it is drawn with
// (a CJK text takes the CJK face's taller line): at the given size when that line fits the
// cell's height and width, otherwise shrunk point by point down to kFloorPoints, where a
// text still too wide is elided with "…". Returns the left and right edge of the text
// drawn (in device pixels).
std::pair<qreal, qreal> DrawFitted(QPainter& p, const QString& text, const QRect& cell, Along along,
                                   Across across, int points, int dpiY) {
    if (text.isEmpty() || cell.width() <= 0)
        return {cell.left(), cell.left()};
    QString shown = text;
    QTextLayout layout;
    QTextLine line;
    for (int size = points; size >= kFloorPoints; --size) {
        p.setFont(SheetFont(size, dpiY));
        if (size == kFloorPoints)
            shown = QFontMetricsF(p.font(), p.device()).elidedText(text, Qt::ElideRight, cell.width());
        layout.clearLayout();
        layout.setText(shown);
        layout.setFont(p.font());
        layout.setCacheEnabled(true);
        layout.beginLayout();
        line = layout.createLine();
        line.setLineWidth(1e6);
        line.setPosition(QPointF(0, 0));
        layout.endLayout();
        if (line.naturalTextWidth() <= cell.width() && line.height() <= cell.height())
            break;
    }
    const qreal w = line.naturalTextWidth();
    const qreal x = along == Along::Left    ? cell.left()
                    : along == Along::Right ? cell.left() + cell.width() - w
                                            : cell.left() + (cell.width() - w) / 2;
    const qreal y = across == Across::Bottom ? cell.top() + cell.height() - line.height()
                                             : cell.top() + (cell.height() - line.height()) / 2;
    line.draw(&p, QPointF(x, y));
    return {x, x + w};
}

// The room of a line around the middle of the rectangle the sheet gives it: the pitch to
// its neighbours (7 mm where lines follow 7 mm apart, 14 mm on the rows 14 mm apart), so
// that a line taller than its rectangle (the CJK face's line at 16 points is 8.2 mm) keeps
// its size wherever its neighbours leave it the room, and shrinks only where they do not.
QRect Room(const Sheet& s, double left, double top, double right, double bottom, double pitch) {
    const double middle = (top + bottom) / 2;
    return s.Rect(left, middle - pitch / 2, right, middle + pitch / 2);
}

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

// The heading: the title centred on one line at 22 points in its rectangle; a title wider
// than the sheet's width less a margin each side shrinks point by point down to the
// body's 16 points, and one still too wide wraps onto a second line at 16 points, the
// two lines centred on the heading's middle (the end of a title that would need a third
// line is elided).
constexpr double kTitleMarginMm = 10;
constexpr int kTitleFloorPoints = 16;

void DrawTitle(QPainter& p, const QString& title, const Sheet& s, int dpiY) {
    const QRect cell = s.Rect(0, 20, 210, 30);
    const QRect wide = s.Rect(kTitleMarginMm, 20, 210 - kTitleMarginMm, 30);
    for (int points = 22; points >= kTitleFloorPoints; --points) {
        p.setFont(SheetFont(points, dpiY));
        if (QFontMetricsF(p.font(), p.device()).horizontalAdvance(title) <= wide.width()) {
            // Its line may stand out of the 10 mm cell (the CJK face's line at 22 points
            // is 11 mm); the sheet keeps the room from 15 to 38 mm free for it.
            const QRect room = s.Rect(kTitleMarginMm, 15, 210 - kTitleMarginMm, 35);
            DrawFitted(p, title,
                       QRect(room.left(), cell.center().y() - room.height() / 2, room.width(), room.height()),
                       Along::Centre, Across::Centre, points, dpiY);
            return;
        }
    }
    QTextLayout layout(title, p.font(), p.device());
    QTextOption option(Qt::AlignHCenter);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine first = layout.createLine();
    first.setLineWidth(wide.width());
    layout.endLayout();
    // The line's own height covers the CJK face it falls back on.
    const qreal lineHeight = std::max(first.height(), QFontMetricsF(p.font(), p.device()).height());
    const qreal top = cell.center().y() + 0.5 - lineHeight;
    const QString one = title.left(first.textLength());
    const QString two = title.mid(first.textLength());
    DrawFitted(p, one, QRect(wide.left(), int(top), wide.width(), int(std::ceil(lineHeight))), Along::Centre,
               Across::Centre, kTitleFloorPoints, dpiY);
    DrawFitted(p, two, QRect(wide.left(), int(top + lineHeight), wide.width(), int(std::ceil(lineHeight))),
               Along::Centre, Across::Centre, kTitleFloorPoints, dpiY);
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
    if (border) {
        p.setBrush(Qt::white);
        p.drawRect(s.Rect(0, 0, 210, 297));
    }

    DrawTitle(p, rec.strTitle, s, dpiY);

    p.setFont(SheetFont(16, dpiY));
    const int row = page - 1;
    const auto& tag = rec.szTag;
    constexpr int body = 16;
    // The voting time, then its label up to 1 mm before it.
    const int timeColumn = rec.nListKind == 1 ? 9 : rec.nListKind == 2 ? 12 : -1;
    qreal timeLeft = s.Rect(190, 0, 190, 0).left();
    if (timeColumn >= 0)
        timeLeft = DrawFitted(p, Cell(rec, row, timeColumn, kVotePrintTimeLimit),
                              Room(s, 70, 40, 190, 47, 14), Along::Centre, Across::Centre, body, dpiY)
                       .first;
    const QRect timeLabel = Room(s, 50, 40, 190, 47, 14);
    const int mm = s.Rect(0, 0, 1, 0).width();
    DrawFitted(
        p, tag[4],
        QRect(timeLabel.left(), timeLabel.top(), int(timeLeft) - mm - timeLabel.left(), timeLabel.height()),
        Along::Left, Across::Centre, body, dpiY);
    DrawFitted(p, tag[5], s.Rect(20, 54, 190, 61), Along::Left, Across::Centre, body, dpiY);
    p.setFont(SheetFont(body, dpiY));
    DrawWrapped(p, Cell(rec, row, 1, kVotePrintNameLimit), s.Rect(40, 61, 190, 103));
    if (rec.nListKind == 1) {
        // The expected and the present count stand 7 mm apart.
        DrawFitted(p, tag[7], Room(s, 50, 124, 139, 159, 7), Along::Left, Across::Centre, body, dpiY);
        DrawFitted(p, Cell(rec, row, 2, kVotePrintCountLimit), Room(s, 140, 124, 190, 159, 7), Along::Left,
                   Across::Centre, body, dpiY);
        DrawFitted(p, tag[8], Room(s, 50, 138, 139, 159, 7), Along::Left, Across::Centre, body, dpiY);
        DrawFitted(p, Cell(rec, row, 3, kVotePrintCountLimit), Room(s, 140, 138, 190, 159, 7), Along::Left,
                   Across::Centre, body, dpiY);
        for (int i = 0; i < 4; ++i) {
            const int y = 166 + 14 * i;
            DrawFitted(p, tag[9 + i], Room(s, 50, y, 101, y + 7, 14), Along::Left, Across::Centre, body,
                       dpiY);
            DrawFitted(p, Cell(rec, row, 4 + i, kVotePrintCountLimit), Room(s, 102, y, 119, y + 7, 14),
                       Along::Left, Across::Centre, body, dpiY);
            DrawFitted(p, tag[13], Room(s, 120, y, 190, y + 7, 14), Along::Left, Across::Centre, body, dpiY);
        }
    } else if (rec.nListKind == 2) {
        for (int c = 1; c <= 5; ++c) {
            const int y = 166 + 14 * (c - 1);
            DrawFitted(p, Cell(rec, row, 2 * c, kVotePrintCandidateLimit), Room(s, 50, y, 101, y + 7, 14),
                       Along::Left, Across::Centre, body, dpiY);
            DrawFitted(p, Cell(rec, row, 2 * c + 1, kVotePrintVotesLimit), Room(s, 102, y, 190, y + 7, 14),
                       Along::Left, Across::Centre, body, dpiY);
        }
    }
    DrawFitted(p, tag[2], s.Rect(50, 257, 190, 267), Along::Left, Across::Centre, body, dpiY);
    DrawFitted(p, tag[3], s.Rect(50, 267, 190, 277), Along::Left, Across::Centre, body, dpiY);

    // The foot: the date line on the left, the page line on the right, the date line
    // ending 2 mm before the page line.
    const QRect foot = s.Rect(20, 280, 190, 287);
    const qreal pageLeft =
        DrawFitted(p, VotePrintPageLine(rec, page), foot, Along::Right, Across::Bottom, 12, dpiY).first;
    DrawFitted(p, VotePrintDateLine(rec),
               QRect(foot.left(), foot.top(), int(pageLeft) - 2 * mm - foot.left(), foot.height()),
               Along::Left, Across::Bottom, 12, dpiY);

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
