#include "platform/print/Printer.h"

#include <QBuffer>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QSaveFile>
#include <cups/cups.h>

#include "platform/print/PdfTextMap.h"

namespace print {
namespace {

// The resolution of the PDF file the printer writes in place of a print queue.
constexpr int kPdfResolution = 600;

// Zero margins put the painter's origin at the corner of the sheet, not of a printable area.
QPageLayout A4Layout() {
    return QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0),
                       QPageLayout::Millimeter, QMarginsF(0, 0, 0, 0));
}

// A job on a paged device: the painter begins the document, every page after the first
// is a new page of the device.
class PagedContext : public DeviceContext {
public:
    bool HasOutput() const override { return true; }
    QPainter* Painter() override { return m_bPageOpen && m_painter.isActive() ? &m_painter : nullptr; }
    bool IsPrinter() const override { return true; }
    bool StartPage() override {
        if (!m_painter.isActive() || m_bPageOpen)
            return false;
        // begin has already opened the first page, so newPage runs from the second on: with
        // m_nPages 0 it is skipped, with 1 it is called. Calling it for the first would leave a
        // blank sheet in front.
        if (m_nPages > 0 && !Device()->newPage())
            return false;
        ++m_nPages;
        m_bPageOpen = true;
        return true;
    }
    // Only closes the page for drawing; the device moves on at the next StartPage, so no blank
    // page follows the last.
    bool EndPage() override {
        const bool ok = m_bPageOpen;
        m_bPageOpen = false;
        return ok;
    }

protected:
    virtual QPagedPaintDevice* Device() = 0;
    // Lives in the base, so it is destroyed after the subclass's device; a subclass destructor
    // must end it first.
    QPainter m_painter;
    int m_nPages = 0;
    bool m_bPageOpen = false;
};

// Whether the scheduler takes jobs for the queue now (its id is the queue's name, with
// "/instance" for an instance): false when the scheduler cannot be reached, the queue is
// gone or it is set to refuse jobs. A stopped queue takes jobs and holds them.
bool QueueAcceptsJobs(const QString& id) {
    const QByteArray name = id.section(u'/', 0, 0).toLocal8Bit();
    const QByteArray instance = id.section(u'/', 1).toLocal8Bit();
    cups_dest_t* dest = cupsGetNamedDest(CUPS_HTTP_DEFAULT, name.constData(),
                                         instance.isEmpty() ? nullptr : instance.constData());
    if (!dest)
        return false;
    const char* accepting = cupsGetOption("printer-is-accepting-jobs", dest->num_options, dest->options);
    const bool accepts = !accepting || qstrcmp(accepting, "false") != 0;
    cupsFreeDests(1, dest);
    return accepts;
}

// The system's default print queue. Qt hands the document to the scheduler only as the
// painter ends, and keeps no word of the scheduler's answer: the job is refused at the
// start when the queue refuses jobs, and counts as printed at the end only when the
// scheduler's last answer on this thread (libcups keeps it per thread, and the hand-over
// runs on this thread inside QPainter::end) is a success.
class QueueContext : public PagedContext {
public:
    explicit QueueContext(const QPrinterInfo& info)
        : m_strQueue(info.printerName()), m_printer(info, QPrinter::HighResolution) {
        m_printer.setFullPage(true);
        m_printer.setPageLayout(A4Layout());
    }
    ~QueueContext() override {
        if (m_painter.isActive())
            AbortDoc();
    }
    int LogPixelsX() const override { return m_printer.logicalDpiX(); }
    int LogPixelsY() const override { return m_printer.logicalDpiY(); }
    bool StartDoc(const QString& name) override {
        if (m_painter.isActive())
            return false;
        if (!QueueAcceptsJobs(m_strQueue))
            return false;
        m_printer.setDocName(name);
        m_nPages = 0;
        return m_painter.begin(&m_printer);
    }
    bool EndDoc() override {
        m_bPageOpen = false;
        if (!m_painter.isActive())
            return false;
        const bool ended = m_painter.end();
        return ended && m_printer.printerState() != QPrinter::Error &&
               cupsLastError() <= IPP_STATUS_OK_EVENTS_COMPLETE;
    }
    void AbortDoc() override {
        m_bPageOpen = false;
        if (!m_painter.isActive())
            return;
        m_printer.abort();
        m_painter.end();
    }

protected:
    QPagedPaintDevice* Device() override { return &m_printer; }

private:
    QString m_strQueue;
    QPrinter m_printer;
};

// A PDF file in place of a print queue, written in memory, its character maps repaired
// (PdfTextMap.h), then written to a temporary file renamed into place when the job ends.
class PdfFileContext : public PagedContext {
public:
    explicit PdfFileContext(const QString& path) : m_strPath(path) {}
    ~PdfFileContext() override { AbortDoc(); }
    int LogPixelsX() const override { return kPdfResolution; }
    int LogPixelsY() const override { return kPdfResolution; }
    bool StartDoc(const QString& name) override {
        if (m_file)
            return false;
        m_file = std::make_unique<QSaveFile>(m_strPath);
        if (!m_file->open(QIODevice::WriteOnly)) {
            m_file.reset();
            return false;
        }
        m_pdf.clear();
        m_buffer = std::make_unique<QBuffer>(&m_pdf);
        m_buffer->open(QIODevice::WriteOnly);
        m_writer = std::make_unique<QPdfWriter>(m_buffer.get());
        m_writer->setResolution(kPdfResolution);
        m_writer->setPageLayout(A4Layout());
        m_writer->setTitle(name);
        m_writer->setCreator(QStringLiteral("system"));
        m_nPages = 0;
        if (!m_painter.begin(m_writer.get())) {
            m_writer.reset();
            m_buffer.reset();
            m_file->cancelWriting();
            m_file.reset();
            return false;
        }
        return true;
    }
    bool EndDoc() override {
        m_bPageOpen = false;
        if (!m_file)
            return false;
        bool ok = m_painter.end();
        m_writer.reset();
        m_buffer.reset();
        if (ok) {
            RepairRadicalMaps(m_pdf);
            ok = m_file->write(m_pdf) == m_pdf.size();
        }
        m_pdf.clear();
        ok = ok && m_file->commit();
        if (!ok)
            m_file->cancelWriting();
        m_file.reset();
        return ok;
    }
    void AbortDoc() override {
        m_bPageOpen = false;
        if (!m_file)
            return;
        if (m_painter.isActive())
            m_painter.end();
        m_writer.reset();
        m_buffer.reset();
        m_pdf.clear();
        m_file->cancelWriting();
        m_file.reset();
    }

protected:
    QPagedPaintDevice* Device() override { return m_writer.get(); }

private:
    QString m_strPath;
    std::unique_ptr<QSaveFile> m_file;
    QByteArray m_pdf;
    std::unique_ptr<QBuffer> m_buffer;
    std::unique_ptr<QPdfWriter> m_writer;
};

PrinterFactory& CurrentFactory() {
    static PrinterFactory f;
    return f;
}

QString PdfOutputPath() {
    return qEnvironmentVariable("SYSTEM_PRINT_PDF");
}

} // namespace

DeviceContext::~DeviceContext() = default;
bool DeviceContext::StartDoc(const QString&) {
    return false;
}
bool DeviceContext::StartPage() {
    return false;
}
bool DeviceContext::EndPage() {
    return false;
}
bool DeviceContext::EndDoc() {
    return false;
}
void DeviceContext::AbortDoc() {}

// The image is borrowed and must outlive the context. The resolution is set before begin so that
// font sizes in points follow it: 96 dpi gives 96 / 0.0254 = 3779.5, rounded to 3780 dots per
// metre. A null image leaves the painter inactive.
BitmapContext::BitmapContext(QImage* image, int dpiX, int dpiY) : m_nDpiX(dpiX), m_nDpiY(dpiY) {
    if (image && !image->isNull()) {
        image->setDotsPerMeterX(qRound(dpiX / 0.0254));
        image->setDotsPerMeterY(qRound(dpiY / 0.0254));
        m_painter.begin(image);
    }
}

BitmapContext::~BitmapContext() {
    if (m_painter.isActive())
        m_painter.end();
}

// At 96 dpi, 793.7 by 1122.5 is cut to 793 by 1122.
QSize A4SheetPixels(int dpiX, int dpiY) {
    return QSize(int(dpiX / 25.4 * 210), int(dpiY / 25.4 * 297));
}

QString DefaultPrinterName() {
    const QString pdf = PdfOutputPath();
    if (!pdf.isEmpty())
        return pdf;
    return QPrinterInfo::defaultPrinterName();
}

// Order of choice: a factory set by SetPrinterFactory, even if it returns null, then the PDF path,
// then the system queue.
std::unique_ptr<DeviceContext> CreateDefaultPrinterContext() {
    if (const PrinterFactory& f = CurrentFactory())
        return f();
    const QString pdf = PdfOutputPath();
    if (!pdf.isEmpty())
        return std::make_unique<PdfFileContext>(pdf);
    const QString name = QPrinterInfo::defaultPrinterName();
    if (name.isEmpty())
        return nullptr;
    const QPrinterInfo info = QPrinterInfo::printerInfo(name);
    if (info.isNull())
        return nullptr;
    return std::make_unique<QueueContext>(info);
}

PrinterFactory SetPrinterFactory(PrinterFactory factory) {
    PrinterFactory previous = std::move(CurrentFactory());
    CurrentFactory() = std::move(factory);
    return previous;
}

} // namespace print
