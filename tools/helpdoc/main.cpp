// helpdoc INPUT.html SHOTS OUTPUT.pdf: typesets the operator's manual as a PDF.
//
// INPUT is the manual's text as HTML. A line "<!-- shot NAME caption -->" places the
// picture SHOTS/NAME.png (taken by the shots tool) as a numbered figure with that
// caption, when SHOTS/manifest.txt lists it; a picture the manifest calls missing (its
// dialog is not built yet) is left out with its caption. A figure whose caption would
// fall on the page after its picture starts a new page, so each caption stands with its
// picture. The build's id and the SHA-256 of every embedded picture go into the
// document's XMP metadata, so a reader can tell which build's pictures the manual holds.
#include <QAbstractTextDocumentLayout>
#include <QFile>
#include <QFont>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QImage>
#include <QMap>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextLayout>
#include <QUrl>
#include <cmath>
#include <cstdio>

namespace {

struct Picture {
    QString size;   // "1024x741"
    QString sha256; // of the PNG file
};

struct Manifest {
    QString build;
    QMap<QString, Picture> shots;
    QStringList missing;
};

bool ReadManifest(const QString& path, Manifest* m) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    for (const QByteArray& raw : f.readAll().split('\n')) {
        const QStringList w = QString::fromUtf8(raw).split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (w.size() == 2 && w[0] == QLatin1String("build"))
            m->build = w[1];
        else if (w.size() == 4 && w[0] == QLatin1String("shot"))
            m->shots.insert(w[1], Picture{w[2], w[3]});
        else if (w.size() == 2 && w[0] == QLatin1String("missing"))
            m->missing << w[1];
    }
    return !m->build.isEmpty();
}

QString Escaped(const QString& s) {
    return s.toHtmlEscaped();
}

QByteArray Xmp(const Manifest& m, const QStringList& embedded) {
    QString shots;
    for (const QString& name : embedded)
        shots += QStringLiteral("<rdf:li>") + name + QLatin1Char(' ') + m.shots.value(name).sha256 +
                 QStringLiteral("</rdf:li>");
    const QString xml =
        QStringLiteral("<?xpacket begin='' id='W5M0MpCehiHzreSzNTczkc9d'?>\n"
                       "<x:xmpmeta xmlns:x='adobe:ns:meta/'>\n"
                       "<rdf:RDF xmlns:rdf='http://www.w3.org/1999/02/22-rdf-syntax-ns#'>\n"
                       "<rdf:Description rdf:about='' xmlns:dc='http://purl.org/dc/elements/1.1/' "
                       "xmlns:manual='urn:system:manual:1.0'>\n"
                       "<dc:title><rdf:Alt><rdf:li xml:lang='x-default'>电脑管理软件使用说明书</rdf:li>"
                       "</rdf:Alt></dc:title>\n"
                       "<manual:build>") +
        m.build + QStringLiteral("</manual:build>\n<manual:shots><rdf:Seq>") + shots +
        QStringLiteral("</rdf:Seq></manual:shots>\n</rdf:Description>\n</rdf:RDF>\n</x:xmpmeta>\n"
                       "<?xpacket end='w'?>");
    return xml.toUtf8();
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc != 4) {
        std::fprintf(stderr, "usage: helpdoc INPUT.html SHOTS OUTPUT.pdf\n");
        return 2;
    }
    QFile in(QString::fromLocal8Bit(argv[1]));
    if (!in.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "helpdoc: cannot read %s\n", argv[1]);
        return 1;
    }
    const QString shotsDir = QString::fromLocal8Bit(argv[2]);
    Manifest manifest;
    if (!ReadManifest(shotsDir + QStringLiteral("/manifest.txt"), &manifest)) {
        std::fprintf(stderr, "helpdoc: no picture manifest in %s\n", argv[2]);
        return 1;
    }

    QTextDocument doc;
    QString html = QString::fromUtf8(in.readAll());
    static const QRegularExpression shotLine(QStringLiteral("<!--\\s*shot\\s+(\\S+)\\s+(.*?)\\s*-->"));
    QStringList embedded;
    QString typeset;
    int last = 0;
    auto it = shotLine.globalMatch(html);
    while (it.hasNext()) {
        const QRegularExpressionMatch match = it.next();
        typeset += html.mid(last, match.capturedStart() - last);
        last = match.capturedEnd();
        const QString name = match.captured(1);
        if (!manifest.shots.contains(name)) {
            if (!manifest.missing.contains(name))
                std::fprintf(stderr, "helpdoc: the manifest knows no picture %s\n",
                             name.toUtf8().constData());
            continue;
        }
        const QImage image(shotsDir + QLatin1Char('/') + name + QStringLiteral(".png"));
        if (image.isNull()) {
            std::fprintf(stderr, "helpdoc: cannot read the picture %s\n", name.toUtf8().constData());
            return 1;
        }
        const QUrl url(QStringLiteral("shot:") + name);
        doc.addResource(QTextDocument::ImageResource, url, image);
        embedded << name;
        // Pictures are set at most 560 pixels of 96 dpi wide (within the text width).
        const int width = qMin(560, image.width() * 560 / 1024);
        const int height = image.height() * width / image.width();
        typeset += QStringLiteral("<p align=\"center\"><img src=\"") + url.toString() +
                   QStringLiteral("\" width=\"") + QString::number(width) + QStringLiteral("\" height=\"") +
                   QString::number(height) + QStringLiteral("\"></p><p align=\"center\"><i>图 ") +
                   QString::number(embedded.size()) + QStringLiteral("　") + Escaped(match.captured(2)) +
                   QStringLiteral("</i></p>");
    }
    typeset += html.mid(last);

    const QString out = QString::fromLocal8Bit(argv[3]);
    QPdfWriter pdf(out);
    pdf.setPageSize(QPageSize(QPageSize::A4));
    pdf.setPageMargins(QMarginsF(18, 18, 18, 18), QPageLayout::Millimeter);
    pdf.setResolution(150);
    pdf.setTitle(QStringLiteral("电脑管理软件使用说明书"));
    pdf.setCreator(QStringLiteral("helpdoc build ") + manifest.build);
    pdf.setDocumentXmpMetadata(Xmp(manifest, embedded));
    // Latin letters and digits from Liberation Sans: set in a Chinese face, "RS422" left
    // the PDF's text as "RS" (the digits drawn but not in the text). Then Droid Sans
    // Fallback (ghostscript's font package, which the PDF printer brings) for Chinese: the
    // PDF text of Noto Sans CJK reads some characters back as Kangxi radicals (一 as ⼀),
    // so the manual could not be searched for them.
    QFont font;
    font.setFamilies({QStringLiteral("Liberation Sans"), QStringLiteral("Droid Sans Fallback"),
                      QStringLiteral("Noto Sans CJK SC")});
    font.setPointSize(10);
    doc.setDefaultFont(font);
    doc.setHtml(typeset);

    // Pages of the paint rectangle, in the document's units (1/96 inch), with 2 cm
    // margins inside it as the toolkit's own printing has them.
    const qreal scale = pdf.resolution() / 96.0;
    const QRect paint = pdf.pageLayout().paintRectPixels(pdf.resolution());
    const QSizeF page(paint.width() / scale, paint.height() / scale);
    const qreal margin = 2 / 2.54 * 96;
    QTextFrameFormat frame = doc.rootFrame()->frameFormat();
    frame.setMargin(margin);
    doc.rootFrame()->setFrameFormat(frame);
    doc.setPageSize(page);

    // Each picture is followed by its caption's block. A caption that would fall on the
    // next page takes its picture with it. Lines are where the layout put them (a line
    // that does not fit on a page is moved to the next one, not its block's start).
    QAbstractTextDocumentLayout* layout = doc.documentLayout();
    auto pageOf = [&](qreal y) { return int(std::floor(y / page.height())); };
    auto firstLineTop = [](const QTextBlock& b) {
        const QTextLayout* l = b.layout();
        return l->position().y() + (l->lineCount() > 0 ? l->lineAt(0).y() : 0);
    };
    auto lastLineBottom = [](const QTextBlock& b) {
        const QTextLayout* l = b.layout();
        if (l->lineCount() == 0)
            return l->position().y();
        const QTextLine last = l->lineAt(l->lineCount() - 1);
        return l->position().y() + last.y() + last.height();
    };
    QList<QTextBlock> pictures;
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next())
        for (auto f = block.begin(); !f.atEnd(); ++f)
            if (f.fragment().charFormat().isImageFormat() &&
                f.fragment().charFormat().toImageFormat().name().startsWith(QStringLiteral("shot:")) &&
                block.next().isValid()) {
                pictures << block;
                break;
            }
    // The whole document is laid out again after each break, which moves what follows.
    for (qsizetype from = 0;;) {
        layout->documentSize(); // the layout finished
        qsizetype apart = from;
        while (apart < pictures.size() &&
               pageOf(firstLineTop(pictures[apart])) == pageOf(lastLineBottom(pictures[apart].next()) - 1))
            ++apart;
        if (apart == pictures.size())
            break;
        QTextBlockFormat f = pictures[apart].blockFormat();
        if (f.pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore) {
            std::fprintf(stderr, "helpdoc: a figure does not fit on one page\n");
            return 1;
        }
        f.setPageBreakPolicy(f.pageBreakPolicy() | QTextFormat::PageBreak_AlwaysBefore);
        QTextCursor(pictures[apart]).setBlockFormat(f);
        doc.markContentsDirty(0, doc.characterCount());
        from = apart;
    }

    // The pages, each with its number at the bottom right (as the toolkit prints them).
    QPainter painter(&pdf);
    painter.scale(scale, scale);
    QFont numberFont = doc.defaultFont();
    numberFont.setPixelSize(qRound(numberFont.pointSizeF() * 96 / 72)); // in the document's units
    const QFontMetricsF metrics(numberFont);
    const int pages = doc.pageCount();
    for (int i = 0; i < pages; ++i) {
        if (i > 0)
            pdf.newPage();
        const QRectF view(0, i * page.height(), page.width(), page.height());
        painter.save();
        painter.translate(0, -view.top());
        painter.setClipRect(view);
        QAbstractTextDocumentLayout::PaintContext context;
        context.clip = view;
        context.palette.setColor(QPalette::Text, Qt::black);
        layout->draw(&painter, context);
        painter.setClipping(false);
        painter.setFont(numberFont);
        const QString number = QString::number(i + 1);
        painter.drawText(QPointF(page.width() - margin - metrics.horizontalAdvance(number),
                                 view.top() + page.height() - margin + metrics.ascent() + 5 * 96 / 72.0),
                         number);
        painter.restore();
    }
    painter.end();
    return QFile::exists(out) ? 0 : 1;
}
