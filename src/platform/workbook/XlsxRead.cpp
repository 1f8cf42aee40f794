#include <QXmlStreamReader>

#include "platform/workbook/NumberFormat.h"
#include "platform/workbook/Xlsx.h"

namespace workbook {

namespace {

const QString kBadFile = QStringLiteral("The file is no readable workbook.");

bool IsHexDigit(QChar c) {
    return (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'F') || (c >= u'a' && c <= u'f');
}

// "_xHHHH_" at s[i], its value in *code.
bool XEscapeAt(const QString& s, int i, ushort* code) {
    // An escape is seven characters long, so the length test must come first to keep the indexes
    // below in range: "_x000D_" at i = 0 needs a size of at least 7. The x must be lower case.
    if (i + 7 > s.size() || s[i] != u'_' || s[i + 1] != u'x' || s[i + 6] != u'_')
        return false;
    // With four hex digits assured, the conversion below cannot fail and its value fits into 16
    // bits.
    for (int k = 2; k < 6; ++k)
        if (!IsHexDigit(s[i + k]))
            return false;
    *code = ushort(s.mid(i + 2, 4).toUInt(nullptr, 16));
    return true;
}

struct Relationship {
    QString id, type, target;
};

// A part that cannot be read gives an empty list, not an error, and broken XML keeps the entries
// found before it; callers treat both as relationships that are simply absent.
std::vector<Relationship> ReadRelationships(const ZipPackage& zip, const QString& relsPart) {
    std::vector<Relationship> rels;
    QByteArray bytes;
    if (!zip.Read(relsPart, &bytes))
        return rels;
    QXmlStreamReader x(bytes);
    while (!x.atEnd()) {
        x.readNext();
        if (x.isStartElement() && x.name() == u"Relationship") {
            const auto a = x.attributes();
            // An external target is no part of the package, so it must not reach ResolveTarget. A
            // missing TargetMode counts as internal.
            if (a.value(QLatin1String("TargetMode")).compare(u"External", Qt::CaseInsensitive) != 0)
                rels.push_back({a.value(QLatin1String("Id")).toString(),
                                a.value(QLatin1String("Type")).toString(),
                                a.value(QLatin1String("Target")).toString()});
            if (rels.size() > size_t(ZipPackage::kMaxEntries))
                break;
        }
    }
    return rels;
}

// The relationships part of a part: "xl/workbook.xml" -> "xl/_rels/workbook.xml.rels".
QString RelsPartOf(const QString& part) {
    // Without a slash the index is -1, so the folder is empty and "workbook.xml" becomes
    // "_rels/workbook.xml.rels".
    const int slash = part.lastIndexOf(u'/');
    return part.left(slash + 1) + QStringLiteral("_rels/") + part.mid(slash + 1) + QStringLiteral(".rels");
}

// Compares just the last segment of the type URI, since the transitional and strict forms of the
// format use different URIs in front of it. The added slash makes the whole segment count.
bool TypeIs(const QString& type, QStringView last) {
    return type.endsWith(QStringLiteral("/") + last.toString());
}

// The text of a shared string item or an inline string: its own t and the t of its
// runs, without the phonetic runs (rPh) and their properties. The reader stands on the
// start of the item and ends on its end.
bool ReadStringItem(QXmlStreamReader& x, QString* text, long long* budget) {
    text->clear();
    while (x.readNextStartElement()) {
        if (x.name() == u"t") {
            const QString t = x.readElementText();
            *budget -= t.size();
            // The budget is charged before the text grows. Twice the cell limit is allowed here
            // because decoding can only shorten the text; the exact limit is tested on the decoded
            // text.
            if (*budget < 0 || text->size() + t.size() > kMaxCellChars * 2)
                return false;
            *text += t;
        } else if (x.name() == u"r") {
            while (x.readNextStartElement()) {
                if (x.name() == u"t") {
                    const QString t = x.readElementText();
                    *budget -= t.size();
                    if (*budget < 0 || text->size() + t.size() > kMaxCellChars * 2)
                        return false;
                    *text += t;
                } else {
                    x.skipCurrentElement();
                }
            }
        } else {
            x.skipCurrentElement(); // rPh, phoneticPr and anything else
        }
    }
    // The loop above ends on malformed XML just as it does at the end of the item, so only this
    // test tells them apart.
    if (x.hasError())
        return false;
    *text = DecodeXString(*text);
    if (text->size() > kMaxCellChars)
        return false;
    return true;
}

bool ReadSharedStrings(const ZipPackage& zip, const QString& part, std::vector<QString>* strings,
                       long long* budget) {
    QByteArray bytes;
    if (!zip.Read(part, &bytes))
        return false;
    QXmlStreamReader x(bytes);
    if (!x.readNextStartElement() || x.name() != u"sst")
        return false;
    // Cells refer to these strings by position, so the vector has to keep one entry for each si,
    // in document order.
    while (x.readNextStartElement()) {
        if (x.name() != u"si") {
            x.skipCurrentElement();
            continue;
        }
        QString text;
        if (!ReadStringItem(x, &text, budget) || strings->size() >= size_t(kMaxCells))
            return false;
        // An empty item is stored too; leaving it out would shift the number of each string after
        // it.
        strings->push_back(std::move(text));
    }
    return !x.hasError();
}

// The date kind of every cell format of the styles (cellXfs, by index): the format's
// id and, for ids the styles declare, its code decide. A package without styles, or
// styles that cannot be read, have only plain numbers.
std::vector<DateKind> ReadCellDateKinds(const ZipPackage& zip, const QString& part) {
    std::vector<DateKind> kinds;
    QByteArray bytes;
    if (part.isEmpty() || zip.Find(part).isEmpty() || !zip.Read(part, &bytes))
        return kinds;
    std::map<int, QString> codes;
    std::vector<int> xfIds;
    bool haveXfs = false;
    QXmlStreamReader x(bytes);
    if (!x.readNextStartElement() || x.name() != u"styleSheet")
        return kinds;
    const auto intAttr = [&x](QLatin1String name) {
        bool ok = false;
        const int v = x.attributes().value(name).toInt(&ok);
        return ok ? v : 0;
    };
    while (x.readNextStartElement()) {
        if (x.name() == u"numFmts") {
            while (x.readNextStartElement()) {
                if (x.name() == u"numFmt" && codes.size() < size_t(ZipPackage::kMaxEntries)) {
                    bool ok = false;
                    const int id = x.attributes().value(QLatin1String("numFmtId")).toInt(&ok);
                    if (ok)
                        codes[id] = x.attributes().value(QLatin1String("formatCode")).toString();
                }
                x.skipCurrentElement();
            }
        } else if (x.name() == u"cellXfs" && !haveXfs) {
            // The first list is the one cells count in (and the one the writer adds to).
            haveXfs = true;
            while (x.readNextStartElement()) {
                if (x.name() == u"xf" && xfIds.size() < size_t(kMaxCells))
                    xfIds.push_back(intAttr(QLatin1String("numFmtId")));
                x.skipCurrentElement();
            }
        } else {
            x.skipCurrentElement();
        }
    }
    if (x.hasError())
        return {};
    kinds.reserve(xfIds.size());
    for (const int id : xfIds) {
        const auto code = codes.find(id);
        kinds.push_back(code == codes.end() ? DateKindOf(id, QString(), false)
                                            : DateKindOf(id, code->second, true));
    }
    return kinds;
}

} // namespace

// Works in one pass and does not look at its own output again: "_x005F_x0041_" gives "_" for the
// first seven characters, then copies "x0041_", so the result is the literal "_x0041_".
QString DecodeXString(const QString& s) {
    if (!s.contains(QStringLiteral("_x")))
        return s;
    QString out;
    out.reserve(s.size());
    for (int i = 0; i < s.size();) {
        ushort code;
        if (XEscapeAt(s, i, &code)) {
            out += QChar(code);
            i += 7;
        } else {
            out += s[i++];
        }
    }
    return out;
}

// The inserted "_x005F" has no closing underscore because the original one, appended next, closes
// it: "_x0041_" becomes "_x005F_x0041_". Moving on by one character also catches a second escape
// that shares an underscore with the first, as in "_x0041_x0042_".
QString EncodeXString(const QString& s) {
    if (!s.contains(QStringLiteral("_x")))
        return s;
    QString out;
    out.reserve(s.size() + 8);
    for (int i = 0; i < s.size(); ++i) {
        ushort code;
        if (XEscapeAt(s, i, &code))
            out += QStringLiteral("_x005F");
        out += s[i];
    }
    return out;
}

// From "xl/workbook.xml", "worksheets/a.xml" gives "xl/worksheets/a.xml" and "../a.xml" gives
// "a.xml". A leading slash means the package root, a ".." above the root is ignored, and the
// result has no leading slash.
QString ResolveTarget(const QString& sourcePart, const QString& target) {
    QString path;
    if (target.startsWith(u'/'))
        path = target.mid(1);
    else
        path = sourcePart.left(sourcePart.lastIndexOf(u'/') + 1) + target;
    QStringList out;
    for (const QString& piece : path.split(u'/', Qt::SkipEmptyParts)) {
        if (piece == u"..") {
            if (!out.isEmpty())
                out.removeLast();
        } else if (piece != u".") {
            out << piece;
        }
    }
    return out.join(u'/');
}

bool ReadXlsxLayout(const ZipPackage& zip, XlsxLayout* layout, QString* error) {
    *layout = XlsxLayout();
    for (const Relationship& r : ReadRelationships(zip, QStringLiteral("_rels/.rels")))
        if (TypeIs(r.type, u"officeDocument"))
            layout->workbookPart = ResolveTarget(QString(), r.target);
    if (layout->workbookPart.isEmpty())
        layout->workbookPart = QStringLiteral("xl/workbook.xml");
    QByteArray bytes;
    if (!zip.Read(layout->workbookPart, &bytes)) {
        *error = kBadFile;
        return false;
    }
    const std::vector<Relationship> rels = ReadRelationships(zip, RelsPartOf(layout->workbookPart));
    for (const Relationship& r : rels) {
        if (TypeIs(r.type, u"sharedStrings"))
            layout->sharedStringsPart = ResolveTarget(layout->workbookPart, r.target);
        else if (TypeIs(r.type, u"styles"))
            layout->stylesPart = ResolveTarget(layout->workbookPart, r.target);
    }
    QXmlStreamReader x(bytes);
    if (!x.readNextStartElement() || x.name() != u"workbook") {
        *error = kBadFile;
        return false;
    }
    while (x.readNextStartElement()) {
        if (x.name() == u"workbookPr") {
            const QStringView v = x.attributes().value(QLatin1String("date1904"));
            layout->date1904 = v == u"1" || v.compare(u"true", Qt::CaseInsensitive) == 0;
        }
        if (x.name() != u"sheets") {
            x.skipCurrentElement();
            continue;
        }
        while (x.readNextStartElement()) {
            if (x.name() == u"sheet") {
                QString name, id;
                for (const QXmlStreamAttribute& a : x.attributes()) {
                    if (a.name() == u"name" && a.namespaceUri().isEmpty())
                        name = a.value().toString();
                    else if (a.name() == u"id" && !a.namespaceUri().isEmpty())
                        id = a.value().toString();
                }
                for (const Relationship& r : rels)
                    if (r.id == id && TypeIs(r.type, u"worksheet"))
                        layout->sheets.emplace_back(name, ResolveTarget(layout->workbookPart, r.target));
                if (layout->sheets.size() > size_t(ZipPackage::kMaxEntries))
                    break;
            }
            x.skipCurrentElement();
        }
    }
    if (x.hasError()) {
        *error = kBadFile;
        return false;
    }
    return true;
}

bool ReadXlsxSheet(const ZipPackage& zip, const XlsxLayout& layout, const QString& sheetPart, Sheet* sheet,
                   QString* error) {
    sheet->Clear();
    long long budget = kMaxTextChars;
    std::vector<QString> shared;
    if (!layout.sharedStringsPart.isEmpty() && zip.Find(layout.sharedStringsPart).size() > 0 &&
        !ReadSharedStrings(zip, layout.sharedStringsPart, &shared, &budget)) {
        *error = kBadFile;
        return false;
    }
    const std::vector<DateKind> dateKinds = ReadCellDateKinds(zip, layout.stylesPart);
    QByteArray bytes;
    if (!zip.Read(sheetPart, &bytes)) {
        *error = kBadFile;
        return false;
    }
    const auto fail = [&] {
        sheet->Clear();
        *error = kBadFile;
        return false;
    };
    QXmlStreamReader x(bytes);
    if (!x.readNextStartElement() || x.name() != u"worksheet")
        return fail();
    int row = 0;
    while (x.readNextStartElement()) {
        if (x.name() != u"sheetData") {
            x.skipCurrentElement();
            continue;
        }
        while (x.readNextStartElement()) {
            if (x.name() != u"row") {
                x.skipCurrentElement();
                continue;
            }
            const QStringView r = x.attributes().value(QLatin1String("r"));
            if (r.isEmpty()) {
                ++row;
            } else {
                bool ok = false;
                const int n = r.toInt(&ok);
                if (!ok || n < 1 || n > kMaxRows)
                    return fail();
                row = n;
            }
            if (row > kMaxRows)
                return fail();
            int col = 0;
            while (x.readNextStartElement()) {
                if (x.name() != u"c") {
                    x.skipCurrentElement();
                    continue;
                }
                const QXmlStreamAttributes a = x.attributes();
                const QString ref = a.value(QLatin1String("r")).toString();
                if (ref.isEmpty()) {
                    ++col;
                } else {
                    int rr = 0, cc = 0;
                    if (!ParseCellName(ref, &rr, &cc))
                        return fail();
                    col = cc; // the row of the row element decides
                }
                if (col > kMaxColumns)
                    return fail();
                const QString type = a.value(QLatin1String("t")).toString();
                DateKind kind = DateKind::None;
                {
                    // A cell without a format has the first one.
                    const QStringView s = a.value(QLatin1String("s"));
                    bool ok = s.isEmpty();
                    const qulonglong style = ok ? 0 : s.toULongLong(&ok);
                    if (ok && style < dateKinds.size())
                        kind = dateKinds[size_t(style)];
                }
                QString value, inlineText;
                bool haveValue = false, haveInline = false;
                while (x.readNextStartElement()) {
                    if (x.name() == u"v") {
                        value = x.readElementText();
                        haveValue = true;
                        budget -= value.size();
                        if (budget < 0 || value.size() > kMaxCellChars)
                            return fail();
                    } else if (x.name() == u"is") {
                        if (!ReadStringItem(x, &inlineText, &budget))
                            return fail();
                        haveInline = true;
                    } else {
                        x.skipCurrentElement(); // f, extLst
                    }
                }
                if (x.hasError())
                    return fail();
                QString text;
                if (type == u"inlineStr") {
                    text = haveInline ? inlineText : value;
                } else if (!haveValue) {
                    text.clear();
                } else if (type == u"s") {
                    bool ok = false;
                    const qulonglong i = value.trimmed().toULongLong(&ok);
                    if (!ok || i >= shared.size())
                        return fail();
                    text = shared[size_t(i)];
                } else if (type == u"b") {
                    text =
                        value.trimmed() == u"1" || value.trimmed().compare(u"true", Qt::CaseInsensitive) == 0
                            ? QStringLiteral("TRUE")
                            : QStringLiteral("FALSE");
                } else if (type == u"str" || type == u"e" || type == u"d") {
                    text = DecodeXString(value);
                } else {
                    bool ok = false;
                    const double d = value.trimmed().toDouble(&ok);
                    text = ok ? SerialText(d, kind, layout.date1904) : value;
                }
                if (!text.isEmpty()) {
                    if (sheet->CellCount() >= kMaxCells)
                        return fail();
                    sheet->SetCell(row, col, text);
                }
            }
        }
    }
    if (x.hasError())
        return fail();
    return true;
}

} // namespace workbook
