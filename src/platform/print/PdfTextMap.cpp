#include "platform/print/PdfTextMap.h"

#include <QFont>
#include <QFontDatabase>
#include <QHash>
#include <QRawFont>
#include <QRegularExpression>
#include <QString>
#include <QtEndian>

namespace print {
namespace {

// The radical blocks: CJK Radicals Supplement and Kangxi Radicals.
bool IsRadical(uint c) {
    return c >= 0x2E80 && c <= 0x2FDF;
}

// The PostScript name (name id 6) of a font, from its name table.
QString PostScriptName(const QRawFont& raw) {
    const QByteArray t = raw.fontTable("name");
    if (t.size() < 6)
        return {};
    const auto u16 = [&t](int at) {
        return at + 2 <= t.size() ? qFromBigEndian<quint16>(t.constData() + at) : 0;
    };
    const int count = u16(2);
    const int strings = u16(4);
    for (int i = 0; i < count; ++i) {
        const int rec = 6 + 12 * i;
        const int platform = u16(rec), nameId = u16(rec + 6), length = u16(rec + 8), offset = u16(rec + 10);
        if (nameId != 6 || strings + offset + length > t.size())
            continue;
        const QByteArray bytes = t.mid(strings + offset, length);
        if (platform == 3 || platform == 0) {
            QString s;
            for (int k = 0; k + 1 < bytes.size(); k += 2)
                s.append(QChar(qFromBigEndian<quint16>(bytes.constData() + k)));
            return s;
        }
        return QString::fromLatin1(bytes);
    }
    return {};
}

// Radical -> ideograph of the same glyph, for the font whose PostScript name is given
// (weights share their character map, so "NotoSansCJKsc-Bold" is read like its regular
// face). Empty when no installed font has that name.
using RadicalMap = QHash<uint, uint>;

RadicalMap BuildMap(const QRawFont& raw) {
    RadicalMap map;
    QHash<quint32, uint> ideographOfGlyph;
    const auto scan = [&](uint from, uint to) {
        for (uint c = from; c <= to; ++c) {
            const QChar ch{char16_t(c)};
            quint32 g = 0;
            int n = 1;
            if (raw.glyphIndexesForChars(&ch, 1, &g, &n) && g != 0 && !ideographOfGlyph.contains(g))
                ideographOfGlyph.insert(g, c);
        }
    };
    scan(0x4E00, 0x9FFF);
    scan(0x3400, 0x4DBF);
    scan(0xF900, 0xFAFF);
    for (uint r = 0x2E80; r <= 0x2FDF; ++r) {
        const QChar ch{char16_t(r)};
        quint32 g = 0;
        int n = 1;
        if (raw.glyphIndexesForChars(&ch, 1, &g, &n) && g != 0)
            if (const auto it = ideographOfGlyph.constFind(g); it != ideographOfGlyph.constEnd())
                map.insert(r, it.value());
    }
    return map;
}

const RadicalMap* MapForFont(const QString& baseFont) {
    static QHash<QString, RadicalMap> cache;
    static QHash<QString, QString> familyOfName; // PostScript name without weight -> family
    const QString key = baseFont.section(u'-', 0, 0);
    if (const auto it = cache.constFind(key); it != cache.constEnd())
        return &it.value();
    if (familyOfName.isEmpty()) {
        const QStringList families = QFontDatabase::families();
        for (const QString& family : families) {
            if (!family.contains(QLatin1String("CJK")))
                continue;
            const QRawFont raw = QRawFont::fromFont(QFont(family));
            const QString ps = PostScriptName(raw).section(u'-', 0, 0);
            if (!ps.isEmpty() && !familyOfName.contains(ps))
                familyOfName.insert(ps, family);
        }
    }
    RadicalMap map;
    if (const auto f = familyOfName.constFind(key); f != familyOfName.constEnd())
        map = BuildMap(QRawFont::fromFont(QFont(f.value())));
    return &cache.insert(key, map).value();
}

// Rewrites the four-digit targets of one map (the text between "beginbfrange" and
// "endbfrange"/"beginbfchar" and "endbfchar") in place.
int RepairMap(char* data, qsizetype length, const RadicalMap& map) {
    int changed = 0;
    static const QRegularExpression entry(QStringLiteral("<([0-9A-Fa-f]{4})>"));
    const QString text = QString::fromLatin1(data, length);
    // Each line: <from> <to> <target> or <from> <to> [<t1> <t2> ...] or <code> <target>.
    qsizetype lineStart = 0;
    bool inMap = false;
    while (lineStart < text.size()) {
        qsizetype lineEnd = text.indexOf(u'\n', lineStart);
        if (lineEnd < 0)
            lineEnd = text.size();
        const QString line = text.mid(lineStart, lineEnd - lineStart);
        if (line.contains(QLatin1String("beginbf")) || line.contains(QLatin1String("endbf"))) {
            inMap = line.contains(QLatin1String("beginbf"));
            lineStart = lineEnd + 1;
            continue;
        }
        if (!inMap) {
            lineStart = lineEnd + 1;
            continue;
        }
        QList<QRegularExpressionMatch> hits;
        for (auto it = entry.globalMatch(line); it.hasNext();)
            hits << it.next();
        const bool array = line.contains(u'[');
        const bool range = hits.size() == 3 && !array;
        // In a range form only a single-glyph range may change (a longer one maps
        // consecutive glyphs to consecutive code points).
        const bool rangeOfOne =
            range && hits[0].captured(1).compare(hits[1].captured(1), Qt::CaseInsensitive) == 0;
        for (int i = 0; i < hits.size(); ++i) {
            const bool target = array   ? i >= 2
                                : range ? (i == 2 && rangeOfOne)
                                        : (hits.size() == 2 && i == 1);
            if (!target)
                continue;
            const uint code = hits[i].captured(1).toUInt(nullptr, 16);
            if (!IsRadical(code))
                continue;
            const auto to = map.constFind(code);
            if (to == map.constEnd())
                continue;
            const QByteArray hex = QByteArray::number(to.value(), 16).toUpper().rightJustified(4, '0');
            memcpy(data + lineStart + hits[i].capturedStart(1), hex.constData(), 4);
            ++changed;
        }
        lineStart = lineEnd + 1;
    }
    return changed;
}

} // namespace

int RepairRadicalMaps(QByteArray& pdf) {
    int changed = 0;
    // Each font dictionary: "/BaseFont /<name>" followed by "/ToUnicode <n> 0 R".
    static const QRegularExpression font(
        QStringLiteral("/BaseFont /([A-Za-z0-9+_.-]+)[^>]*?/ToUnicode (\\d+) 0 R"));
    const QString latin = QString::fromLatin1(pdf);
    for (auto it = font.globalMatch(latin); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        QString baseFont = m.captured(1);
        if (baseFont.size() > 7 && baseFont.at(6) == u'+')
            baseFont = baseFont.mid(7); // a subset's tag
        const QByteArray header = "\n" + m.captured(2).toLatin1() + " 0 obj";
        const qsizetype obj = pdf.indexOf(header);
        if (obj < 0)
            continue;
        const qsizetype stream = pdf.indexOf("stream", obj);
        const qsizetype end = pdf.indexOf("endstream", stream);
        if (stream < 0 || end < 0)
            continue;
        const QByteArray maps = pdf.mid(stream, end - stream);
        bool radicals = false;
        for (qsizetype at = maps.indexOf("<2"); at >= 0 && !radicals; at = maps.indexOf("<2", at + 1))
            if (at + 6 <= maps.size() && maps.at(at + 5) == '>')
                radicals = IsRadical(maps.mid(at + 1, 4).toUInt(nullptr, 16));
        if (!radicals)
            continue;
        const RadicalMap* map = MapForFont(baseFont);
        if (map->isEmpty())
            continue;
        changed += RepairMap(pdf.data() + stream, end - stream, *map);
    }
    return changed;
}

} // namespace print
