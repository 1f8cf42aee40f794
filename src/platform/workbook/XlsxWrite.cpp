#include <QStringDecoder>
#include <QXmlStreamReader>

#include "platform/workbook/NumberFormat.h"
#include "platform/workbook/Xlsx.h"

namespace workbook {

namespace {

const QString kBadTemplate = QStringLiteral("The template workbook cannot be read.");

// One element of a part found by its offsets in the decoded text: from the start of its
// start tag to the end of its end tag, and the inner text between the tags.
struct Span {
    qint64 begin = -1, innerBegin = -1, innerEnd = -1, end = -1;
    // A self-closing element has no end tag to search for, so its inner range is set to empty.
    bool selfClosing = false;
    QString qualifiedName, prefix;
    QXmlStreamAttributes attributes;
    QXmlStreamNamespaceDeclarations namespaces;
    bool Found() const { return begin >= 0; }
};

// A part as text, decoded as the XML reader decodes it (its byte-order mark or its
// declared encoding), with its declaration saying UTF-8, in which it is written again;
// a leading byte-order mark is dropped (the XML reader drops it too, so its offsets and
// the text agree). False for an encoding that cannot be decoded.
bool PartText(const QByteArray& bytes, QString* text) {
    QXmlStreamReader x(bytes);
    x.readNext();
    const bool declared = x.isStartDocument();
    const QString encoding = declared ? x.documentEncoding().toString() : QString();
    QString s;
    if (const auto bom = QStringConverter::encodingForData(bytes, u'<');
        bom && *bom != QStringConverter::Utf8) {
        s = QStringDecoder(*bom).decode(bytes);
    } else if (!encoding.isEmpty() && encoding.compare(u"UTF-8", Qt::CaseInsensitive) != 0) {
        QStringDecoder decoder(encoding.toLatin1().constData());
        if (!decoder.isValid())
            return false;
        s = decoder.decode(bytes);
        if (decoder.hasError())
            return false;
    } else {
        s = QString::fromUtf8(bytes);
    }
    if (s.startsWith(QChar(0xFEFF)))
        s.remove(0, 1);
    if (declared && s.startsWith(QStringLiteral("<?xml"))) {
        const qsizetype end = s.indexOf(QStringLiteral("?>"));
        if (end < 0)
            return false;
        QString head = QStringLiteral("<?xml version=\"") + x.documentVersion().toString() +
                       QStringLiteral("\" encoding=\"UTF-8\"");
        if (x.isStandaloneDocument())
            head += QStringLiteral(" standalone=\"yes\"");
        s.replace(0, end + 2, head + QStringLiteral("?>"));
    }
    *text = s;
    return true;
}

// Finds the first element of each local name, as a child of the root element
// (depth 2) or, for cellXfs, of the root too; records the first child's attributes
// in *firstChild and the number of children in *children when asked, and the later
// elements of the first name in *repeats.
bool FindSpans(const QString& text, const QStringList& names, std::vector<Span>* spans,
               QXmlStreamAttributes* firstChild = nullptr, int* children = nullptr,
               std::vector<Span>* repeats = nullptr) {
    spans->assign(names.size(), Span());
    if (repeats)
        repeats->clear();
    Span repeat;
    QXmlStreamReader x(text);
    int depth = 0, open = -1;
    while (!x.atEnd()) {
        x.readNext();
        const qint64 after = x.characterOffset();
        if (x.isStartElement()) {
            ++depth;
            if (depth == 2 && open < 0) {
                const int i = int(names.indexOf(x.name().toString()));
                if (i == 0 && repeats && (*spans)[0].Found()) {
                    repeat = Span();
                    repeat.begin = text.lastIndexOf(u'<', after - 1);
                    repeat.innerBegin = after;
                    repeat.selfClosing = after >= 2 && text[after - 2] == u'/';
                    open = int(names.size()); // the repeat
                } else if (i >= 0 && !(*spans)[i].Found()) {
                    Span& s = (*spans)[i];
                    // The reader's offset is exact after a tag; a tag starts at its '<'
                    // (attribute values hold no '<').
                    s.begin = text.lastIndexOf(u'<', after - 1);
                    s.innerBegin = after;
                    s.selfClosing = after >= 2 && text[after - 2] == u'/';
                    s.qualifiedName = x.qualifiedName().toString();
                    s.prefix = x.prefix().toString();
                    s.attributes = x.attributes();
                    s.namespaces = x.namespaceDeclarations();
                    open = i;
                }
            } else if (depth == 3 && open >= 0 && open < int(names.size()) && children) {
                if (*children == 0 && firstChild)
                    *firstChild = x.attributes();
                if (x.name() == u"xf")
                    ++*children;
            }
        } else if (x.isEndElement()) {
            if (depth == 2 && open == int(names.size())) {
                repeat.innerEnd = repeat.selfClosing ? repeat.innerBegin : text.lastIndexOf(u'<', after - 1);
                repeat.end = after;
                repeats->push_back(repeat);
                open = -1;
            } else if (depth == 2 && open >= 0) {
                Span& s = (*spans)[open];
                s.innerEnd = s.selfClosing ? s.innerBegin : text.lastIndexOf(u'<', after - 1);
                s.end = after;
                open = -1;
            }
            --depth;
        }
    }
    return !x.hasError();
}

// A carriage return is written as a character reference because XML parsers turn a raw one into a
// line feed. Quotes matter only inside attribute values.
void AppendEscaped(QString* out, const QString& s, bool attribute) {
    const int n = s.size();
    for (int i = 0; i < n; ++i) {
        const QChar c = s[i];
        const char16_t u = c.unicode();
        if (u < 0x20) {
            if (u == u'\t' || u == u'\n')
                *out += c;
            else if (u == u'\r')
                *out += QStringLiteral("&#13;");
            // every other control character is not allowed in XML: dropped
        } else if (u == u'&') {
            *out += QStringLiteral("&amp;");
        } else if (u == u'<') {
            *out += QStringLiteral("&lt;");
        } else if (u == u'>') {
            *out += QStringLiteral("&gt;");
        } else if (u == u'"' && attribute) {
            *out += QStringLiteral("&quot;");
        } else if (c.isHighSurrogate()) {
            // Both halves of a pair are written together, and the step of i keeps the low half
            // from being taken for a lone one.
            if (i + 1 < n && s[i + 1].isLowSurrogate()) {
                *out += c;
                *out += s[++i];
            } // a lone surrogate is dropped
        } else if (c.isLowSurrogate() || u == 0xFFFE || u == 0xFFFF) {
            // dropped
        } else {
            *out += c;
        }
    }
}

// The same for the cell texts, straight into UTF-8.
void AppendEscapedUtf8(QByteArray* out, const QString& s) {
    const int n = s.size();
    int plain = 0; // start of the run of characters taken as they are
    // Converts a whole run of unchanged characters at once instead of one by one. For "a<b" the
    // run "a" is written at i = 1, then the replacement, then plain becomes 2 and the last flush
    // writes "b".
    const auto flush = [&](int end) {
        if (end > plain)
            *out += QStringView(s).mid(plain, end - plain).toUtf8();
    };
    for (int i = 0; i < n; ++i) {
        const QChar c = s[i];
        const char16_t u = c.unicode();
        const char* replacement = nullptr;
        bool drop = false;
        if (u < 0x20) {
            if (u == u'\r')
                replacement = "&#13;";
            else if (u != u'\t' && u != u'\n')
                drop = true;
        } else if (u == u'&') {
            replacement = "&amp;";
        } else if (u == u'<') {
            replacement = "&lt;";
        } else if (u == u'>') {
            replacement = "&gt;";
        } else if (c.isHighSurrogate()) {
            // Stepping over the low half keeps the pair inside one run; its halves cannot be
            // converted to UTF-8 separately.
            if (i + 1 < n && s[i + 1].isLowSurrogate())
                ++i;
            else
                drop = true;
        } else if (c.isLowSurrogate() || u == 0xFFFE || u == 0xFFFF) {
            drop = true;
        }
        if (replacement || drop) {
            // The run before the character has to go out first, or the replacement would land
            // ahead of it.
            flush(i);
            if (replacement)
                *out += replacement;
            plain = i + 1;
        }
    }
    // Writes what follows the last replaced or dropped character; for a text without any, that is
    // the whole text.
    flush(n);
}

// Rebuilds the tag from parsed values, which the reader has unescaped, so they are escaped again.
// The named attribute is left out of the copy and appended with its new value, so it occurs once
// whether or not it was there. The tag is always left open, even for a self-closing element, so
// the caller has to write an end tag.
QString StartTag(const Span& s, const QString& replacedAttribute, const QString& value) {
    QString tag = QStringLiteral("<") + s.qualifiedName;
    // The reader keeps namespace declarations apart from attributes; without them, prefixes used
    // inside the element could become unbound.
    for (const QXmlStreamNamespaceDeclaration& ns : s.namespaces) {
        tag += ns.prefix().isEmpty()
                   ? QStringLiteral(" xmlns=\"")
                   : QStringLiteral(" xmlns:") + ns.prefix().toString() + QStringLiteral("=\"");
        AppendEscaped(&tag, ns.namespaceUri().toString(), true);
        tag += u'"';
    }
    for (const QXmlStreamAttribute& a : s.attributes) {
        if (a.qualifiedName() == replacedAttribute)
            continue;
        tag += u' ' + a.qualifiedName().toString() + QStringLiteral("=\"");
        AppendEscaped(&tag, a.value().toString(), true);
        tag += u'"';
    }
    if (!replacedAttribute.isEmpty()) {
        tag += u' ' + replacedAttribute + QStringLiteral("=\"");
        AppendEscaped(&tag, value, true);
        tag += u'"';
    }
    return tag + u'>';
}

// A part may bind its main namespace to a prefix, and new elements have to use the same one: "x"
// and "row" give "x:row".
QString Qualified(const QString& prefix, const char* name) {
    return prefix.isEmpty() ? QString::fromLatin1(name) : prefix + u':' + QString::fromLatin1(name);
}

// The styles with one more cell format: the General number format, the first one's
// font, fill and border, left alignment. *index is its number; -1 (and the styles unchanged) when the styles
// have no list of cell formats.
bool AddLeftFormat(const QByteArray& styles, QByteArray* out, int* index) {
    *index = -1;
    QString text;
    if (!PartText(styles, &text))
        return false;
    std::vector<Span> spans;
    QXmlStreamAttributes first;
    int children = 0;
    if (!FindSpans(text, {QStringLiteral("cellXfs")}, &spans, &first, &children))
        return false;
    const Span& s = spans[0];
    if (!s.Found()) {
        *out = styles;
        return true;
    }
    // In the General format, so that a number reads back as the number it was.
    QString xf = u'<' + Qualified(s.prefix, "xf") + QStringLiteral(" numFmtId=\"0\"");
    for (const char* a : {"fontId", "fillId", "borderId", "xfId"}) {
        const QString name = QString::fromLatin1(a);
        const QString v = first.hasAttribute(name) ? first.value(name).toString() : QStringLiteral("0");
        xf += u' ' + name + QStringLiteral("=\"");
        AppendEscaped(&xf, v, true);
        xf += u'"';
    }
    xf += QStringLiteral(" applyAlignment=\"1\"><") + Qualified(s.prefix, "alignment") +
          QStringLiteral(" horizontal=\"left\"/></") + Qualified(s.prefix, "xf") + u'>';
    const QString replaced = text.left(s.begin) +
                             StartTag(s, QStringLiteral("count"), QString::number(children + 1)) +
                             text.mid(s.innerBegin, s.innerEnd - s.innerBegin) + xf + QStringLiteral("</") +
                             s.qualifiedName + u'>' + text.mid(s.end);
    *out = replaced.toUtf8();
    *index = children;
    return true;
}

QByteArray SheetData(const Sheet& sheet, const QString& prefix, int style) {
    const QByteArray row = Qualified(prefix, "row").toUtf8();
    const QByteArray c = Qualified(prefix, "c").toUtf8();
    const QByteArray is = Qualified(prefix, "is").toUtf8();
    const QByteArray t = Qualified(prefix, "t").toUtf8();
    const QByteArray styleAttr = style >= 0 ? "\" s=\"" + QByteArray::number(style) : QByteArray();
    const QByteArray cellOpenTail =
        styleAttr + "\" t=\"inlineStr\"><" + is + "><" + t + " xml:space=\"preserve\">";
    const QByteArray cellClose = "</" + t + "></" + is + "></" + c + ">";
    // A plain number is stored as a number, so that sums over the sheet work.
    const QByteArray v = Qualified(prefix, "v").toUtf8();
    const QByteArray numberOpenTail = styleAttr + "\"><" + v + ">";
    const QByteArray numberClose = "</" + v + "></" + c + ">";
    const QByteArray cellOpen = "<" + c + " r=\"";
    const QByteArray rowClose = "</" + row + ">";
    QByteArray out;
    out.reserve(qsizetype(sheet.CellCount()) * (cellOpenTail.size() + cellClose.size() + 48) + 64);
    out += "<" + Qualified(prefix, "sheetData").toUtf8() + ">";
    for (const auto& [r, cells] : sheet.Rows()) {
        const QByteArray rowNumber = QByteArray::number(r);
        out += "<" + row + " r=\"" + rowNumber + "\">";
        for (const auto& [col, text] : cells) {
            out += cellOpen;
            out += ColumnName(col).toLatin1();
            out += rowNumber;
            if (IsPlainNumberText(text)) {
                out += numberOpenTail;
                out += text.toLatin1();
                out += numberClose;
                continue;
            }
            out += cellOpenTail;
            AppendEscapedUtf8(&out, EncodeXString(text.left(kMaxCellChars)));
            out += cellClose;
        }
        out += rowClose;
    }
    out += "</" + Qualified(prefix, "sheetData").toUtf8() + ">";
    return out;
}

bool WriteSheet(const QByteArray& part, const Sheet& sheet, int style, QByteArray* out) {
    QString text;
    if (!PartText(part, &text))
        return false;
    std::vector<Span> spans, repeats;
    if (!FindSpans(text, {QStringLiteral("sheetData"), QStringLiteral("dimension")}, &spans, nullptr, nullptr,
                   &repeats))
        return false;
    const Span& data = spans[0];
    const Span& dim = spans[1];
    if (!data.Found())
        return false;
    const QString ref = sheet.LastRow() == 0
                            ? QStringLiteral("A1")
                            : QStringLiteral("A1:") + CellName(sheet.LastRow(), sheet.LastColumn());
    QString head;
    if (dim.Found() && dim.end <= data.begin) {
        head += text.left(dim.begin);
        head += u'<' + dim.qualifiedName + QStringLiteral(" ref=\"") + ref + QStringLiteral("\"/>");
        head += text.mid(dim.end, data.begin - dim.end);
    } else {
        head += text.left(data.begin);
    }
    const QByteArray cells = SheetData(sheet, data.prefix, style);
    // The cells are written once, in place of the first sheetData; the reader took the
    // cells of every later one too, so they go.
    QString rest;
    qsizetype from = data.end;
    for (const Span& r : repeats) {
        rest += text.mid(from, r.begin - from);
        from = r.end;
    }
    rest += text.mid(from);
    const QByteArray tail = rest.toUtf8();
    *out = head.toUtf8();
    out->reserve(out->size() + cells.size() + tail.size());
    *out += cells;
    *out += tail;
    return true;
}

} // namespace

bool WriteXlsx(const ZipPackage& zip, const XlsxLayout& layout, const std::map<QString, const Sheet*>& sheets,
               QByteArray* archive, QString* error) {
    std::vector<std::pair<QString, QByteArray>> parts;
    int style = -1;
    // Gets the name as the archive spells it, so that the exact comparison in the loop works even
    // if the relationship differs in case.
    const QString stylesName = layout.stylesPart.isEmpty() ? QString() : zip.Find(layout.stylesPart);
    for (const QString& name : zip.Names()) {
        if (name.endsWith(u'/'))
            continue; // a folder entry
        QByteArray bytes;
        if (!zip.Read(name, &bytes)) {
            *error = kBadTemplate;
            return false;
        }
        if (!stylesName.isEmpty() && name == stylesName) {
            QByteArray changed;
            if (!AddLeftFormat(bytes, &changed, &style)) {
                *error = kBadTemplate;
                return false;
            }
            bytes = changed;
        }
        parts.emplace_back(name, bytes);
    }
    // Needs its own pass: the styles part may come after the sheets in the archive, and the style
    // number is known only once it has been handled.
    for (auto& [name, bytes] : parts) {
        for (const auto& [sheetPart, sheet] : sheets) {
            // Sheets are matched to parts without regard to case; parts that match none keep their
            // bytes.
            if (name.compare(sheetPart, Qt::CaseInsensitive) != 0)
                continue;
            QByteArray changed;
            if (!WriteSheet(bytes, *sheet, style, &changed)) {
                *error = kBadTemplate;
                return false;
            }
            bytes = changed;
        }
    }
    if (!ZipPackage::Write(parts, archive)) {
        *error = QStringLiteral("The workbook could not be packed.");
        return false;
    }
    return true;
}

} // namespace workbook
