// helpdoc INPUT.html SHOTS OUTPUT.pdf: typesets the operator's manual as a PDF.
//
// INPUT is the manual's text as HTML. A line "<!-- shot NAME caption -->" places the
// picture SHOTS/NAME.png (taken by the shots tool) as a numbered figure with that
// caption, when SHOTS/manifest.txt lists it; a picture the manifest calls missing (its
// dialog is not built yet) is left out with its caption. The build's id and the
// SHA-256 of every embedded picture go into the document's XMP metadata, so a reader
// can tell which build's pictures the manual holds.
#include <QFile>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QMap>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QTextDocument>
#include <QUrl>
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
    // Droid Sans Fallback (ghostscript's font package, which the PDF printer brings)
    // first: the PDF text of Noto Sans CJK reads some characters back as Kangxi
    // radicals (一 as ⼀), so the manual could not be searched for them.
    QFont font;
    font.setFamilies({QStringLiteral("Droid Sans Fallback"), QStringLiteral("Noto Sans CJK SC")});
    font.setPointSize(10);
    doc.setDefaultFont(font);
    doc.setHtml(typeset);
    doc.print(&pdf);
    return QFile::exists(out) ? 0 : 1;
}
