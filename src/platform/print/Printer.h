#pragma once
// Printing: the device contexts that page routines draw on, and the default printer.
//
// A page routine draws one A4 sheet on a DeviceContext: a painter whose origin is the
// top-left corner of the sheet, with the context's resolution in pixels per inch. A
// bitmap context (the preview's sheet) is ready to draw at once; a printer context has
// the document calls of a print job:
//
//     std::unique_ptr<print::DeviceContext> dc = print::CreateDefaultPrinterContext();
//     if (!dc) ...                            // no default printer
//     if (!dc->StartDoc(name)) ...            // the printer cannot start the job
//     for each page: dc->StartPage() (false: abort with AbortDoc), draw on dc->Painter(),
//                    dc->EndPage()
//     dc->EndDoc();                           // false: the job did not complete
//
// The default printer is the system's default print queue (CUPS through Qt's print
// support) with its default settings and A4 sheets, there is no printer dialog. A queue
// that refuses jobs cannot start a document; EndDoc fails when the scheduler does not
// take the job (the queue was set to refuse jobs meanwhile, the scheduler is gone).
// When the environment variable SYSTEM_PRINT_PDF names a file, the printer writes that
// file as PDF instead (replacing it only when the job completes). Tests replace the
// printer with SetPrinterFactory.
#include <QImage>
#include <QPainter>
#include <QString>
#include <functional>
#include <memory>

namespace print {

class DeviceContext {
public:
    virtual ~DeviceContext();
    // False when the context has nothing to draw on.
    virtual bool HasOutput() const = 0;
    // The painter of the current sheet; null on a printer outside a document.
    virtual QPainter* Painter() = 0;
    virtual int LogPixelsX() const = 0;
    virtual int LogPixelsY() const = 0;

    // The document calls; a bitmap refuses them all.
    virtual bool IsPrinter() const { return false; }
    virtual bool StartDoc(const QString& documentName);
    virtual bool StartPage();
    virtual bool EndPage();
    virtual bool EndDoc();
    virtual void AbortDoc();
};

// A sheet in memory: a painter on the image, which should be as large as one A4 sheet
// at the resolution given.
class BitmapContext : public DeviceContext {
public:
    BitmapContext(QImage* image, int dpiX, int dpiY);
    ~BitmapContext() override;
    bool HasOutput() const override { return m_painter.isActive(); }
    QPainter* Painter() override { return m_painter.isActive() ? &m_painter : nullptr; }
    int LogPixelsX() const override { return m_nDpiX; }
    int LogPixelsY() const override { return m_nDpiY; }

private:
    QPainter m_painter;
    int m_nDpiX, m_nDpiY;
};

// The size of an A4 sheet in pixels at a resolution: truncate(dpi / 25.4 * 210) by
// truncate(dpi / 25.4 * 297).
QSize A4SheetPixels(int dpiX, int dpiY);

// The default printer's name: the PDF file of SYSTEM_PRINT_PDF when it is set, otherwise
// the system's default print queue; empty when there is none.
QString DefaultPrinterName();
// A context on the default printer, or null when there is no default printer.
std::unique_ptr<DeviceContext> CreateDefaultPrinterContext();

// Replaces the default printer (tests); an empty factory restores the real one. Returns
// the factory that was in place.
using PrinterFactory = std::function<std::unique_ptr<DeviceContext>()>;
PrinterFactory SetPrinterFactory(PrinterFactory factory);

} // namespace print
