#include "print/PrintFixture.h"

#include <QFile>
#include <QPainter>
#include <QProcess>
#include <QRegularExpression>

#include "core/UiText.h"
#include "platform/text/TextNum.h"

namespace printtest {

std::unique_ptr<CListCtrlCl> MakeList(int kind, const std::vector<QStringList>& rows) {
    auto list = std::make_unique<CListCtrlCl>();
    const int columns = kind == 2 ? 13 : 10;
    for (int c = 0; c < columns; ++c)
        list->InsertColumn(c, QString::number(c), LVCFMT_LEFT, 50);
    for (const QStringList& cells : rows) {
        // value(0) yields an empty string for a row without cells, where operator[] would assert.
        const int row = list->InsertItem(list->GetItemCount(), cells.value(0));
        // Cells past the last column are dropped, and a short row leaves its remaining columns
        // unset.
        for (int c = 1; c < cells.size() && c < columns; ++c)
            list->SetItemText(row, c, cells[c]);
    }
    return list;
}

QStringList VoteRow(int n, const QString& name, int expected, int present, int yes, int no, int abstain,
                    int notVoted, const QString& time) {
    return {QString::number(n),        name,
            QString::number(expected), QString::number(present),
            QString::number(yes),      QString::number(no),
            QString::number(abstain),  QString::number(notVoted),
            QStringLiteral("verdict"), time};
}

QStringList LanguageLabels() {
    QStringList labels;
    for (int i = 1; i <= 17; ++i)
        labels << ReadUiText("FrmVoteput", "szTag" + QByteArray::number(i));
    return labels;
}

namespace {

class RecordingContext : public print::DeviceContext {
public:
    explicit RecordingContext(std::shared_ptr<PrinterLog> log) : m_log(std::move(log)) {}
    // A page still open at destruction is recorded as well, unless AbortDoc has already ended its
    // painter.
    ~RecordingContext() override { ClosePage(); }
    bool HasOutput() const override { return true; }
    QPainter* Painter() override { return m_painter.isActive() ? &m_painter : nullptr; }
    int LogPixelsX() const override { return m_log->dpi; }
    int LogPixelsY() const override { return m_log->dpi; }
    bool IsPrinter() const override { return true; }
    bool StartDoc(const QString& name) override {
        if (m_log->failStartDoc)
            return false;
        m_log->documentName = name;
        m_bDoc = true;
        return true;
    }
    bool StartPage() override {
        // The size plus one is the number of the page about to start: with one page recorded and
        // failStartPage 2, 1 + 1 matches and the start fails. Zero never matches, as the sum is at
        // least 1.
        if (!m_bDoc || int(m_log->pages.size()) + 1 == m_log->failStartPage)
            return false;
        m_page = QImage(print::A4SheetPixels(m_log->dpi, m_log->dpi), QImage::Format_RGB32);
        m_page.fill(Qt::white);
        m_painter.begin(&m_page);
        return true;
    }
    bool EndPage() override {
        if (!m_painter.isActive())
            return false;
        ClosePage();
        return true;
    }
    bool EndDoc() override {
        // Set before the result is decided, so ended means that EndDoc was called, even when it
        // reports failure.
        m_log->ended = true;
        return !m_log->failEndDoc;
    }
    // Ends the painter without going through ClosePage, so the open page is discarded while those
    // already recorded stay in the log.
    void AbortDoc() override {
        m_log->aborted = true;
        if (m_painter.isActive())
            m_painter.end();
    }

private:
    void ClosePage() {
        if (!m_painter.isActive())
            return;
        m_painter.end();
        m_log->pages.push_back(m_page);
    }
    std::shared_ptr<PrinterLog> m_log;
    QImage m_page;
    QPainter m_painter;
    bool m_bDoc = false;
};

} // namespace

RecordingPrinter::RecordingPrinter(std::shared_ptr<PrinterLog> log) {
    // The lambda holds its own share of the log, which keeps it alive as long as the factory is
    // installed.
    m_previous = print::SetPrinterFactory([log]() -> std::unique_ptr<print::DeviceContext> {
        if (!log)
            return nullptr;
        ++log->created;
        return std::make_unique<RecordingContext>(log);
    });
}

RecordingPrinter::~RecordingPrinter() {
    // Nested printers must go in reverse order of creation, or an outer one's factory would be put
    // back last.
    print::SetPrinterFactory(m_previous);
}

QImage RenderPreviewPage(const VotePrintRecord& record, int page, int dpi) {
    QImage image(print::A4SheetPixels(dpi, dpi), QImage::Format_RGB32);
    image.fill(Qt::white);
    // Work on a copy, so the caller's current page and print flag survive for a later print run.
    VotePrintRecord rec = record;
    rec.nCurrentPage = page;
    rec.nPrintFlag = 0;
    print::BitmapContext dc(&image, dpi, dpi);
    DrawVoteResultPages(dc, rec);
    return image;
}

namespace {
constexpr int kMargin = 5;
bool Dark(QRgb c) {
    return qGray(c) < 128;
}
} // namespace

QRect InkBox(const QImage& image) {
    // The box starts inside out, so the first dark pixel sets all four sides; right stays -1 when
    // there is none.
    int left = image.width(), top = image.height(), right = -1, bottom = -1;
    for (int y = kMargin; y < image.height() - kMargin; ++y) {
        // Reading a line as QRgb needs a 32-bit format, such as the RGB32 of the sheets made here.
        const QRgb* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = kMargin; x < image.width() - kMargin; ++x)
            if (Dark(line[x])) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    }
    if (right < 0)
        return QRect();
    // Both corners are inclusive: ink in columns 200 to 203 gives right() 203 and width 4.
    return QRect(QPoint(left, top), QPoint(right, bottom));
}

int DifferentPixels(const QImage& a, const QImage& b) {
    // Sizes that differ give -1, which a check for 0 cannot mistake for equality.
    if (a.size() != b.size())
        return -1;
    int n = 0;
    for (int y = kMargin; y < a.height() - kMargin; ++y)
        for (int x = kMargin; x < a.width() - kMargin; ++x)
            if (a.pixel(x, y) != b.pixel(x, y))
                ++n;
    return n;
}

bool HavePoppler() {
    return QFile::exists(QStringLiteral("/usr/bin/pdftotext")) &&
           QFile::exists(QStringLiteral("/usr/bin/pdfinfo"));
}

int PdfPageCount(const QString& pdf) {
    QProcess p;
    p.start(QStringLiteral("/usr/bin/pdfinfo"), {pdf});
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        return -1;
    const QString out = QString::fromUtf8(p.readAllStandardOutput());
    const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(out);
    return m.hasMatch() ? text::WToI(m.captured(1)) : -1;
}

QString PdfPageText(const QString& pdf, int page) {
    QProcess p;
    p.start(QStringLiteral("/usr/bin/pdftotext"),
            {QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"), QString::number(page),
             QStringLiteral("-layout"), QStringLiteral("-enc"), QStringLiteral("UTF-8"), pdf,
             QStringLiteral("-")});
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        return QString();
    return QString::fromUtf8(p.readAllStandardOutput());
}

std::vector<PdfWord> PdfPageWords(const QString& pdf, int page) {
    QProcess p;
    p.start(QStringLiteral("/usr/bin/pdftotext"),
            {QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"), QString::number(page),
             QStringLiteral("-bbox"), QStringLiteral("-enc"), QStringLiteral("UTF-8"), pdf,
             QStringLiteral("-")});
    std::vector<PdfWord> words;
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        return words;
    const QString html = QString::fromUtf8(p.readAllStandardOutput());
    static const QRegularExpression word(QStringLiteral(
        "<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"([0-9.]+)\" yMax=\"([0-9.]+)\">([^<]*)</word>"));
    for (auto it = word.globalMatch(html); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        // Points to millimetres.
        const auto mm = [&m](int i) { return m.captured(i).toDouble() * 25.4 / 72.0; };
        QString text = m.captured(5);
        text.replace(QLatin1String("&lt;"), QLatin1String("<"))
            .replace(QLatin1String("&gt;"), QLatin1String(">"))
            .replace(QLatin1String("&quot;"), QLatin1String("\""))
            .replace(QLatin1String("&amp;"), QLatin1String("&"));
        words.push_back({text, QRectF(QPointF(mm(1), mm(2)), QPointF(mm(3), mm(4)))});
    }
    return words;
}

QStringList PdfFontNames(const QString& pdf) {
    QProcess p;
    p.start(QStringLiteral("/usr/bin/pdffonts"), {pdf});
    QStringList names;
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        return names;
    const QStringList lines = QString::fromUtf8(p.readAllStandardOutput()).split(u'\n');
    for (int i = 2; i < lines.size(); ++i)
        if (const QString name = lines[i].section(u' ', 0, 0, QString::SectionSkipEmpty); !name.isEmpty())
            names << name.section(u'+', -1);
    return names;
}

} // namespace printtest
