// The RTF writer: font and colour tables first, then each paragraph with its
// properties and its runs; text outside ASCII as \uN?, pictures as PNG.
#include "platform/rtf/Rtf.h"

#include "platform/rtf/RtfCodePage.h"

#include <QBuffer>
#include <QPixmap>
#include <QSaveFile>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFragment>
#include <QTextList>
#include <cmath>
#include <optional>

namespace rtf {

namespace {

// Turns a QTextDocument into RTF bytes by walking its blocks twice. The first walk only fills the
// font, colour and list style tables, since RTF puts them in the header, ahead of the body text
// that refers to them by number. The second walk writes the paragraphs and derives the same
// properties again, so each lookup finds the entry made earlier. All output gathers in one byte
// array inside the writer. The functions at the end hand the finished bytes to a device, or to a
// file that is replaced only once everything has been written.
constexpr double kTwipsPerPixel = 15.0;
// Indent per list level: 40 pixels is 600 twips. The list table and the paragraphs both use it, so
// their \li values agree.
constexpr double kListIndentPixels = 40.0;

// The clamp keeps the product within 1,500,000 twips either way, which fits an int. Example: 32
// pixels gives 480.
int Twips(double pixels) {
    return int(std::lround(std::clamp(pixels, -100000.0, 100000.0) * kTwipsPerPixel));
}

// The first entry of the family list wins, then the single family property, then the document's
// default font. Empty names are passed over.
QString FaceOf(const QTextCharFormat& f, const QTextDocument& doc) {
    const QVariant families = f.fontFamilies();
    if (families.isValid()) {
        const QStringList list = families.toStringList();
        if (!list.isEmpty() && !list.first().isEmpty())
            return list.first();
    }
    const QString family = f.stringProperty(QTextFormat::FontFamily);
    if (!family.isEmpty())
        return family;
    return doc.defaultFont().family();
}

// Pixel sizes are converted at 96 dots per inch, so 16 pixels becomes 12 points. Sizes that are
// zero or negative fall through to the next source, ending at 12.
double PointsOf(const QTextCharFormat& f, const QTextDocument& doc) {
    if (f.hasProperty(QTextFormat::FontPointSize) && f.fontPointSize() > 0)
        return f.fontPointSize();
    if (f.hasProperty(QTextFormat::FontPixelSize) && f.intProperty(QTextFormat::FontPixelSize) > 0)
        return f.intProperty(QTextFormat::FontPixelSize) * 72.0 / 96.0;
    const QFont font = doc.defaultFont();
    if (font.pointSizeF() > 0)
        return font.pointSizeF();
    if (font.pixelSize() > 0)
        return font.pixelSize() * 72.0 / 96.0;
    return 12.0;
}

// Declared here because CollectTables calls it before its definition.
QTextCharFormat LeadFormat(const QTextBlock& b);

// The character format of a run as RTF numbers: font is a font table index, and color and
// highlight are colour table indexes where 0 means none set. vAlign is 1 for superscript and 2 for
// subscript. The defaulted comparison lets WriteProps spot an unchanged format.
struct RunProps {
    int font = 0, halfPoints = 24, color = 0, highlight = 0, vAlign = 0;
    bool bold = false, italic = false, underline = false, strike = false;
    bool operator==(const RunProps&) const = default;
};

class Writer {
public:
    explicit Writer(const QTextDocument& doc) : m_doc(doc) {}
    QByteArray Run();

private:
    const QTextDocument& m_doc;
    QStringList m_fonts;
    QList<QRgb> m_colors; // entry n of the table is m_colors[n - 1]; entry 0 is automatic
    // Distinct list styles in order of first use. The style at position n is written as \listid
    // and \ls n + 1, so lists of one style share an entry.
    QList<int> m_listStyles;
    QByteArray m_out;
    // The format last written. When empty, the next WriteProps writes in full.
    std::optional<RunProps> m_last;

    int FontIndex(const QString& face);
    int ColorIndex(const QColor& c);
    RunProps PropsOf(const QTextCharFormat& f);
    void CollectTables();
    void WriteFontTable();
    void WriteColorTable();
    void WriteListTables();
    void WriteBlock(const QTextBlock& block);
    void WriteProps(const RunProps& p);
    void WriteText(const QString& text);
    void WritePicture(const QTextImageFormat& f);
    void WriteName(const QString& name);
};

// Adds the face on first sight. Once WriteFontTable has run, a new face would get a number the
// written table lacks, so CollectTables must have met it before.
int Writer::FontIndex(const QString& face) {
    int i = int(m_fonts.indexOf(face));
    if (i < 0) {
        m_fonts.append(face);
        i = int(m_fonts.size()) - 1;
    }
    return i;
}

int Writer::ColorIndex(const QColor& c) {
    // Alpha is masked off, so colours differing only in transparency share one entry.
    const QRgb rgb = c.rgb() & 0xFFFFFF;
    int i = int(m_colors.indexOf(rgb));
    if (i < 0) {
        m_colors.append(rgb);
        i = int(m_colors.size()) - 1;
    }
    return i + 1;
}

// Not a pure conversion: it may add entries to the font and colour tables, which is what
// CollectTables calls it for.
RunProps Writer::PropsOf(const QTextCharFormat& f) {
    RunProps p;
    p.font = FontIndex(FaceOf(f, m_doc));
    // RTF counts font size in half points: 10.5 points becomes 21. The clamp allows 1 to 1638
    // points.
    p.halfPoints = std::clamp(int(std::lround(PointsOf(f, m_doc) * 2)), 2, 3276);
    p.bold = f.fontWeight() >= QFont::DemiBold;
    p.italic = f.fontItalic();
    p.underline = f.fontUnderline();
    p.strike = f.fontStrikeOut();
    if (f.hasProperty(QTextFormat::ForegroundBrush) && f.foreground().style() != Qt::NoBrush)
        p.color = ColorIndex(f.foreground().color());
    if (f.hasProperty(QTextFormat::BackgroundBrush) && f.background().style() != Qt::NoBrush)
        p.highlight = ColorIndex(f.background().color());
    if (f.verticalAlignment() == QTextCharFormat::AlignSuperScript)
        p.vAlign = 1;
    else if (f.verticalAlignment() == QTextCharFormat::AlignSubScript)
        p.vAlign = 2;
    return p;
}

void Writer::CollectTables() {
    // Registered first so that the default font gets index 0, the one \deff0 names in the header.
    FontIndex(m_doc.defaultFont().family());
    for (QTextBlock b = m_doc.begin(); b.isValid(); b = b.next()) {
        // In the order the body names them.
        PropsOf(LeadFormat(b));
        for (auto it = b.begin(); !it.atEnd(); ++it)
            PropsOf(it.fragment().charFormat());
        if (QTextList* list = b.textList()) {
            const int style = list->format().style();
            if (!m_listStyles.contains(style))
                m_listStyles.append(style);
        }
    }
}

void Writer::WriteName(const QString& name) {
    QString clean = name;
    // A semicolon ends a font table entry, so one inside the name would cut it short.
    clean.remove(QLatin1Char(';'));
    bool ascii = true;
    for (QChar c : clean)
        ascii = ascii && c.unicode() >= 0x20 && c.unicode() < 0x80;
    if (ascii) {
        WriteText(clean);
        return;
    }
    const int charset = CharsetForText(clean);
    QByteArray bytes;
    if (charset != 1 && EncodeInCodePage(clean, CodePageOfCharset(charset), &bytes)) {
        // Every byte escaped: a trail byte of a double-byte character may look like ASCII.
        for (char b : bytes)
            m_out.append("\\'" +
                         QByteArray::number(static_cast<unsigned char>(b), 16).rightJustified(2, '0'));
        return;
    }
    WriteText(clean);
}

void Writer::WriteFontTable() {
    m_out.append("{\\fonttbl");
    for (int i = 0; i < m_fonts.size(); ++i) {
        const QString& face = m_fonts[i];
        bool ascii = true;
        for (QChar c : face)
            ascii = ascii && c.unicode() < 0x80;
        // Readers decode the \' bytes of the name by this charset, so it has to come from the same
        // function WriteName uses.
        const int charset = ascii ? 0 : CharsetForText(face);
        m_out.append("{\\f" + QByteArray::number(i) + "\\fnil\\fcharset" + QByteArray::number(charset) + ' ');
        WriteName(face);
        m_out.append(";}");
    }
    m_out.append("}\r\n");
}

void Writer::WriteColorTable() {
    // The lone semicolon is the empty entry 0, the automatic colour. It is why ColorIndex returns
    // positions starting at 1.
    m_out.append("{\\colortbl ;");
    for (QRgb c : m_colors)
        m_out.append("\\red" + QByteArray::number(qRed(c)) + "\\green" + QByteArray::number(qGreen(c)) +
                     "\\blue" + QByteArray::number(qBlue(c)) + ';');
    m_out.append("}\r\n");
}

// The format of a paragraph's bullet or of an empty paragraph: its first character's.
QTextCharFormat LeadFormat(const QTextBlock& b) {
    auto it = b.begin();
    // An image's format says nothing useful about text, so a paragraph starting with a picture
    // uses the block's own character format.
    if (!it.atEnd() && !it.fragment().charFormat().isImageFormat())
        return it.fragment().charFormat();
    return b.charFormat();
}

// Maps a Qt list style to the RTF \levelnfc number. Every style not named here, discs and squares
// included, becomes 23, a bullet.
int NfcOfStyle(int style) {
    switch (style) {
    case QTextListFormat::ListDecimal:
        return 0;
    case QTextListFormat::ListUpperRoman:
        return 1;
    case QTextListFormat::ListLowerRoman:
        return 2;
    case QTextListFormat::ListUpperAlpha:
        return 3;
    case QTextListFormat::ListLowerAlpha:
        return 4;
    default:
        return 23;
    }
}

void Writer::WriteListTables() {
    if (m_listStyles.isEmpty())
        return;
    m_out.append("{\\*\\listtable");
    for (int i = 0; i < m_listStyles.size(); ++i) {
        const int nfc = NfcOfStyle(m_listStyles[i]);
        m_out.append("{\\list\\listtemplateid" + QByteArray::number(1000 + i) + "\\listhybrid");
        // All nine levels are defined, because WriteBlock may name any \ilvl from 0 to 8.
        for (int level = 0; level < 9; ++level) {
            const QByteArray li = QByteArray::number(int((level + 1) * kListIndentPixels * kTwipsPerPixel));
            m_out.append("{\\listlevel\\levelnfc" + QByteArray::number(nfc) + "\\levelnfcn" +
                         QByteArray::number(nfc) + "\\leveljc0\\leveljcn0\\levelfollow0\\levelstartat1");
            // \leveltext starts with its length: one character for a bullet, two for a number and
            // its dot. In the numbered case the second byte is the level itself, a placeholder for
            // the number, and \levelnumbers gives its position, 1.
            if (nfc == 23)
                m_out.append("{\\leveltext\\'01\\u8226 ?;}{\\levelnumbers;}");
            else
                m_out.append("{\\leveltext\\'02\\'0" + QByteArray::number(level) +
                             ".;}{\\levelnumbers\\'01;}");
            m_out.append("\\fi-360\\li" + li + "}");
        }
        m_out.append("\\listid" + QByteArray::number(i + 1) + "}");
    }
    m_out.append("}\r\n{\\*\\listoverridetable");
    // Paragraphs refer to a list through \ls, which points to an override, not to the list itself.
    // Each override here carries the same number as its list.
    for (int i = 0; i < m_listStyles.size(); ++i)
        m_out.append("{\\listoverride\\listid" + QByteArray::number(i + 1) + "\\listoverridecount0\\ls" +
                     QByteArray::number(i + 1) + "}");
    m_out.append("}\r\n");
}

void Writer::WriteProps(const RunProps& p) {
    if (m_last && *m_last == p)
        return;
    m_last = p;
    // \plain clears the previous run's character format, so only the properties that are on need
    // to follow.
    m_out.append("\\plain\\f" + QByteArray::number(p.font) + "\\fs" + QByteArray::number(p.halfPoints));
    if (p.bold)
        m_out.append("\\b");
    if (p.italic)
        m_out.append("\\i");
    if (p.underline)
        m_out.append("\\ul");
    if (p.strike)
        m_out.append("\\strike");
    m_out.append("\\cf" + QByteArray::number(p.color));
    if (p.highlight)
        m_out.append("\\highlight" + QByteArray::number(p.highlight));
    if (p.vAlign == 1)
        m_out.append("\\super");
    else if (p.vAlign == 2)
        m_out.append("\\sub");
    // The space ends the last control word. Without it, text starting with a digit would run into
    // the number, as in \cf0 followed by 5.
    m_out.append(' ');
}

void Writer::WriteText(const QString& text) {
    for (QChar ch : text) {
        const char16_t c = ch.unicode();
        switch (c) {
        case '\\':
            m_out.append("\\\\");
            continue;
        case '{':
            m_out.append("\\{");
            continue;
        case '}':
            m_out.append("\\}");
            continue;
        case '\t':
            m_out.append("\\tab ");
            continue;
        case 0x2028:
            m_out.append("\\line ");
            continue;
        case 0x00A0:
            m_out.append("\\~");
            continue;
        // Neither has a text form here: WriteBlock writes the picture an object character stands
        // for, and ends each paragraph with \par.
        case 0xFFFC:
        case 0x2029:
            continue;
        default:
            break;
        }
        if (c < 0x20)
            continue;
        if (c < 0x7F)
            m_out.append(char(c));
        else
            m_out.append("\\u" + QByteArray::number(int(qint16(c))) + '?');
    }
}

void Writer::WritePicture(const QTextImageFormat& f) {
    QImage image;
    const QUrl url(f.name());
    // Only pictures held by the document itself: a name that is a path or a link is
    // never opened.
    if (url.scheme() == PictureScheme()) {
        const QVariant v = m_doc.resource(QTextDocument::ImageResource, url);
        if (v.typeId() == QMetaType::QImage)
            image = v.value<QImage>();
        else if (v.typeId() == QMetaType::QPixmap)
            image = v.value<QPixmap>().toImage();
        else if (v.typeId() == QMetaType::QByteArray)
            image.loadFromData(v.toByteArray());
    }
    double w = f.width() > 0 ? f.width() : image.width();
    double h = f.height() > 0 ? f.height() : image.height();
    // A picture that can't be found or decoded is replaced by one transparent pixel stretched to
    // the wanted size, or to 32 pixels for a side with no size, so the layout keeps its room.
    if (image.isNull()) {
        if (w <= 0)
            w = 32;
        if (h <= 0)
            h = 32;
        image = QImage(1, 1, QImage::Format_ARGB32);
        image.fill(Qt::transparent);
    }
    if (w <= 0)
        w = image.width() * (h / std::max(1, image.height()));
    if (h <= 0)
        h = image.height() * (w / std::max(1, image.width()));
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    // \picw and \pich give the bitmap's own pixels, while the goal values give the displayed size
    // in twips.
    m_out.append("{\\pict\\pngblip\\picw" + QByteArray::number(image.width()) + "\\pich" +
                 QByteArray::number(image.height()) + "\\picwgoal" + QByteArray::number(Twips(w)) +
                 "\\pichgoal" + QByteArray::number(Twips(h)) + "\r\n");
    const QByteArray hex = png.toHex();
    // Breaks the hex into lines of 128 digits, 64 bytes each. Readers ignore line breaks inside
    // picture data.
    for (qsizetype i = 0; i < hex.size(); i += 128) {
        m_out.append(hex.mid(i, 128));
        m_out.append("\r\n");
    }
    m_out.append('}');
}

void Writer::WriteBlock(const QTextBlock& block) {
    const QTextBlockFormat bf = block.blockFormat();
    // \pard resets the paragraph to its defaults, which is why zero indents and margins can be
    // left out below.
    m_out.append("\\pard");
    const Qt::Alignment a = bf.alignment() & Qt::AlignHorizontal_Mask;
    if (a & Qt::AlignHCenter)
        m_out.append("\\qc");
    else if (a & Qt::AlignJustify)
        m_out.append("\\qj");
    else if (a & (Qt::AlignRight | Qt::AlignTrailing))
        m_out.append("\\qr");
    else
        m_out.append("\\ql");
    double left = bf.leftMargin() + bf.indent() * m_doc.indentWidth();
    int fi = Twips(bf.textIndent());
    QTextList* list = block.textList();
    int level = 0;
    if (list) {
        // Qt counts list indent from 1 and RTF levels from 0. An indent of 2 gives level 1 and
        // adds 80 pixels, or 1200 twips, the same as the list table's \li for that level.
        level = std::clamp(list->format().indent() - 1, 0, 8);
        left += (level + 1) * kListIndentPixels;
        fi = -360;
    }
    if (fi != 0)
        m_out.append("\\fi" + QByteArray::number(fi));
    if (Twips(left) != 0)
        m_out.append("\\li" + QByteArray::number(Twips(left)));
    if (Twips(bf.rightMargin()) != 0)
        m_out.append("\\ri" + QByteArray::number(Twips(bf.rightMargin())));
    if (Twips(bf.topMargin()) != 0)
        m_out.append("\\sb" + QByteArray::number(Twips(bf.topMargin())));
    if (Twips(bf.bottomMargin()) != 0)
        m_out.append("\\sa" + QByteArray::number(Twips(bf.bottomMargin())));
    // With \slmult1, 240 means single spacing, so 150 percent becomes \sl360. With \slmult0 the
    // value is in twips: positive means at least that height, negative means exactly that height.
    switch (bf.lineHeightType()) {
    case QTextBlockFormat::ProportionalHeight:
        if (std::lround(bf.lineHeight()) != 100)
            m_out.append("\\sl" + QByteArray::number(int(std::lround(bf.lineHeight() * 240 / 100))) +
                         "\\slmult1");
        break;
    case QTextBlockFormat::MinimumHeight:
        m_out.append("\\sl" + QByteArray::number(Twips(bf.lineHeight())) + "\\slmult0");
        break;
    case QTextBlockFormat::FixedHeight:
        m_out.append("\\sl-" + QByteArray::number(Twips(bf.lineHeight())) + "\\slmult0");
        break;
    default:
        break;
    }
    // The word for the tab's kind must come before its \tx. A left tab has none.
    for (const QTextOption::Tab& tab : bf.tabPositions()) {
        if (tab.type == QTextOption::RightTab)
            m_out.append("\\tqr");
        else if (tab.type == QTextOption::CenterTab)
            m_out.append("\\tqc");
        else if (tab.type == QTextOption::DelimiterTab)
            m_out.append("\\tqdec");
        m_out.append("\\tx" + QByteArray::number(Twips(tab.position)));
    }
    if (list) {
        const int style = list->format().style();
        m_out.append("\\ls" + QByteArray::number(m_listStyles.indexOf(style) + 1) + "\\ilvl" +
                     QByteArray::number(level));
        // Forces the marker's format to be written even if the previous paragraph ended with the
        // same one.
        m_last.reset();
        WriteProps(PropsOf(LeadFormat(block)));
        // \listtext repeats the marker as text for readers that don't use the list tables. Byte 95
        // is the bullet in code page 1252, which the header declares, and itemNumber counts from
        // 0.
        if (NfcOfStyle(style) == 23)
            m_out.append("{\\listtext\\'95\\tab}");
        else
            m_out.append("{\\listtext " + QByteArray::number(list->itemNumber(block) + 1) + ".\\tab}");
    }
    m_last.reset(); // the paragraph's runs always state their format
    bool any = false;
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment fragment = it.fragment();
        const QTextCharFormat cf = fragment.charFormat();
        WriteProps(PropsOf(cf));
        any = true;
        if (cf.isImageFormat()) {
            const QString text = fragment.text();
            // Qt can merge equal neighbouring images into one fragment, so a picture is written
            // for each object character, not for each fragment.
            for (QChar c : text) {
                if (c == QChar::ObjectReplacementCharacter)
                    WritePicture(cf.toImageFormat());
                else
                    WriteText(QString(c));
            }
            continue;
        }
        WriteText(fragment.text());
    }
    // An empty paragraph still states its font and size, which decide the height of the blank
    // line.
    if (!any)
        WriteProps(PropsOf(LeadFormat(block)));
    m_out.append("\\par\r\n");
}

QByteArray Writer::Run() {
    // Has to come first: the header tables are written from what it collects.
    CollectTables();
    m_out.append("{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1\\deflang1033\r\n");
    WriteFontTable();
    WriteColorTable();
    WriteListTables();
    m_out.append("\\viewkind4\r\n");
    for (QTextBlock b = m_doc.begin(); b.isValid(); b = b.next())
        WriteBlock(b);
    m_out.append("}\r\n");
    return m_out;
}

} // namespace

QByteArray WriteBytes(const QTextDocument& doc) {
    return Writer(doc).Run();
}

// On failure error, if given, receives a message; on success it is cleared. Bytes already accepted
// by the device are not taken back.
bool Write(const QTextDocument& doc, QIODevice& out, QString* error) {
    if (!out.isOpen() || !out.isWritable()) {
        if (error)
            *error = QStringLiteral("the output is not open for writing");
        return false;
    }
    const QByteArray data = WriteBytes(doc);
    qsizetype done = 0;
    // A device may take only part of the data, so the loop continues from what was accepted. A
    // result of 0 counts as failure, since retrying might never end.
    while (done < data.size()) {
        const qint64 n = out.write(data.constData() + done, data.size() - done);
        if (n <= 0) {
            if (error)
                *error = out.errorString().isEmpty() ? QStringLiteral("the rich text could not be written")
                                                     : out.errorString();
            return false;
        }
        done += n;
    }
    if (error)
        error->clear();
    return true;
}

// QSaveFile writes to a temporary file and replaces the target only in commit, so a failure before
// that leaves the existing file as it was.
bool WriteFile(const QTextDocument& doc, const QString& path, QString* error) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        if (error)
            *error = file.errorString();
        return false;
    }
    if (!Write(doc, file, error)) {
        file.cancelWriting();
        return false;
    }
    // The buffered bytes go out first: a write that fails only here (a full disk, a
    // file-size limit) is not always seen by commit, which would put a cut file in
    // place of the old one.
    if (!file.flush()) {
        if (error)
            *error = file.errorString();
        file.cancelWriting();
        return false;
    }
    if (!file.commit()) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
}

} // namespace rtf
