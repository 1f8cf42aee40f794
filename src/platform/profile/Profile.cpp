#include "platform/profile/Profile.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSaveFile>
#include <QStringDecoder>
#include <QStringEncoder>

#include "platform/text/TextNum.h"

namespace profile {
namespace {

// Save writes only raw; the other members serve the lookups, so a changed line must update raw
// too.
struct Line {
    QString raw;     // the line as it stands in the file
    QString section; // for a section line: the trimmed name
    QString key;     // for a key line: the trimmed key
    QString value;   // for a key line: the trimmed value
    enum Kind { Other, Section, Key } kind = Other;
};

// How a file's text is encoded; the reading side decodes by it and the writing side
// encodes the lines it adds by it, so that both see the same lines.
enum class Encoding { Utf8, Gb18030, Utf16LE, Utf16BE };

struct ParsedFile {
    QDateTime modified;
    qint64 size = -1;
    QList<Line> lines;
    Encoding encoding = Encoding::Utf8;
    bool readable = true; // false: some bytes are no text of the encoding (read as U+FFFD)
    bool settled = false; // read when the file had been unchanged for kSettledMs
    QByteArray bytes;     // what was read, kept while not settled
};

constexpr qint64 kSettledMs = 2000;

struct FileEncoding {
    Encoding encoding = Encoding::Utf8;
    qsizetype bomSize = 0; // the byte-order mark's bytes at the start of the file
    bool readable = true;  // false: some bytes are no text of the encoding (read as U+FFFD)
};

bool IsUtf8(QByteArrayView bytes) {
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8.decode(bytes); // the decoding runs when the text is made
    return !utf8.hasError();
}

// The places a reading spoils: the characters it gives as U+FFFD that the bytes do not
// spell as U+FFFD themselves (`replacement`, that character in the encoding). A line end
// is added so that a sequence cut off by the end of the file counts as well.
qsizetype Spoiled(QStringDecoder& decoder, QByteArrayView bytes, QByteArrayView replacement) {
    QByteArray ended = bytes.toByteArray();
    ended += '\n';
    const QString text = decoder.decode(ended);
    return qMax<qsizetype>(0, text.count(QChar(0xFFFD)) - ended.count(replacement));
}

// A byte-order mark decides. Text without one is read in the encoding under which it
// has fewer bad sequences, UTF-8 or GB18030 (the encoding older installations keep their
// files in), UTF-8 when the two have as many. One stray byte then spoils one text in
// either kind of file; the file is not readable (the stray bytes read as U+FFFD).
FileEncoding EncodingOf(QByteArrayView bytes) {
    if (bytes.startsWith("\xFF\xFE"))
        return {Encoding::Utf16LE, 2, true};
    if (bytes.startsWith("\xFE\xFF"))
        return {Encoding::Utf16BE, 2, true};
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return {Encoding::Utf8, 3, true};
    if (IsUtf8(bytes))
        return {};
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const qsizetype utf8Bad = Spoiled(utf8, bytes, "\xEF\xBF\xBD");
    QStringDecoder gb("GB18030", QStringDecoder::Flag::Stateless);
    if (gb.isValid()) {
        const qsizetype gbBad = Spoiled(gb, bytes, "\x84\x31\xA4\x37");
        if (gbBad < utf8Bad)
            return {Encoding::Gb18030, 0, gbBad == 0};
    }
    return {Encoding::Utf8, 0, false};
}

// The text of bytes in the encoding (a whole file without its mark, or one line).
QString DecodeText(Encoding e, QByteArrayView content) {
    if (e == Encoding::Utf16LE)
        return QStringDecoder(QStringDecoder::Utf16LE).decode(content);
    if (e == Encoding::Utf16BE)
        return QStringDecoder(QStringDecoder::Utf16BE).decode(content);
    if (e == Encoding::Gb18030) {
        QStringDecoder gb("GB18030");
        if (gb.isValid())
            return gb.decode(content);
    }
    return QString::fromUtf8(content);
}

QString Decode(const QByteArray& bytes, FileEncoding* fe) {
    *fe = EncodingOf(bytes);
    return DecodeText(fe->encoding, QByteArrayView(bytes).sliced(fe->bomSize));
}

QString Unquote(QString v) {
    if (v.size() >= 2 &&
        ((v.startsWith(u'"') && v.endsWith(u'"')) || (v.startsWith(u'\'') && v.endsWith(u'\''))))
        v = v.mid(1, v.size() - 2);
    return v;
}

QList<Line> Parse(const QString& text) {
    QList<Line> out;
    const QStringList rows = text.split(u'\n');
    for (int i = 0; i < rows.size(); ++i) {
        QString raw = rows[i];
        if (raw.endsWith(u'\r'))
            raw.chop(1);
        // Text that ends in a line break splits into one empty row too many; keeping it would add
        // a blank line on each save.
        if (i == rows.size() - 1 && raw.isEmpty())
            break;
        Line l;
        l.raw = raw;
        const QString t = raw.trimmed();
        if (t.startsWith(u'[')) {
            const int close = t.indexOf(u']');
            if (close > 0) {
                l.kind = Line::Section;
                l.section = t.mid(1, close - 1).trimmed();
            }
        } else if (!t.startsWith(u';') && !t.startsWith(u'#')) {
            // The first '=' divides: a=b=c gives key a and value b=c, and a line that starts with
            // '=' is no key.
            const int eq = t.indexOf(u'=');
            if (eq > 0) {
                l.kind = Line::Key;
                l.key = t.left(eq).trimmed();
                l.value = Unquote(t.mid(eq + 1).trimmed());
            }
        }
        out.push_back(std::move(l));
    }
    return out;
}

QHash<QString, ParsedFile>& Cache() {
    static QHash<QString, ParsedFile> cache;
    return cache;
}

const ParsedFile* LoadParsed(const QString& file) {
    QFileInfo info(file);
    if (!info.isFile()) {
        Cache().remove(file);
        return nullptr;
    }
    // A file's time stamp is coarse (a few milliseconds, seconds on some file systems): a
    // parse is taken on its stamp and size only when the file had not been changed for a
    // while when it was read; before that its bytes are compared, or a rewrite of the same
    // size in the same tick would read as the old text.
    auto it = Cache().find(file);
    const bool same = it != Cache().end() && it->modified == info.lastModified() && it->size == info.size();
    if (same && it->settled)
        return &*it;
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return nullptr;
    QByteArray bytes = f.readAll();
    const bool settled = info.lastModified().msecsTo(QDateTime::currentDateTimeUtc()) > kSettledMs;
    if (same && bytes == it->bytes) {
        if (settled) {
            it->settled = true;
            it->bytes.clear();
        }
        return &*it;
    }
    ParsedFile p;
    p.modified = info.lastModified();
    p.size = info.size();
    p.settled = settled;
    if (!p.settled)
        p.bytes = bytes;
    FileEncoding fe;
    p.lines = Parse(Decode(bytes, &fe));
    p.encoding = fe.encoding;
    p.readable = fe.readable;
    it = Cache().insert(file, std::move(p));
    return &*it;
}

// The lines a read sees. Bytes that are no text of the file's encoding read as U+FFFD:
// one damaged byte in a seat or camera file must not make every other key of it read as
// missing (and be saved back so).
const QList<Line>* Load(const QString& file) {
    const ParsedFile* p = LoadParsed(file);
    return p ? &p->lines : nullptr;
}

bool Same(const QString& a, const QString& b) {
    return a.trimmed().compare(b.trimmed(), Qt::CaseInsensitive) == 0;
}

// ---- the writing side ------------------------------------------------------------
//
// A write changes the one line it writes (or adds) and leaves every other line of the
// file byte for byte as it stands: its bytes, whatever they are (a byte that is no
// text of the file's encoding too), its line end, the byte-order mark, a last line
// without a line end. Lines are found by their text as the reading side finds them.

struct RawLine {
    QByteArray content; // the line's bytes without its line end
    QByteArray end;     // its line end as it stands ("\r\n", "\n"; empty for a last line without one)
    Line parsed;        // its text, as the reading side sees it
};

struct RawFile {
    QByteArray bom;
    Encoding encoding = Encoding::Utf8;
    QByteArray newline; // the line end of lines a write adds: the file's own
    QList<RawLine> lines;
};

int UnitWidth(Encoding e) {
    return e == Encoding::Utf16LE || e == Encoding::Utf16BE ? 2 : 1;
}

// The code unit at byte offset i.
char16_t UnitAt(const QByteArray& bytes, qsizetype i, Encoding e) {
    if (e == Encoding::Utf16LE)
        return char16_t(uchar(bytes[i]) | (uchar(bytes[i + 1]) << 8));
    if (e == Encoding::Utf16BE)
        return char16_t((uchar(bytes[i]) << 8) | uchar(bytes[i + 1]));
    return char16_t(uchar(bytes[i]));
}

QByteArray Encode(Encoding e, const QString& text) {
    switch (e) {
    case Encoding::Utf16LE:
        return QStringEncoder(QStringEncoder::Utf16LE).encode(text);
    case Encoding::Utf16BE:
        return QStringEncoder(QStringEncoder::Utf16BE).encode(text);
    case Encoding::Gb18030: {
        QStringEncoder gb("GB18030");
        if (gb.isValid())
            return gb.encode(text);
        return text.toUtf8();
    }
    case Encoding::Utf8:
        break;
    }
    return text.toUtf8();
}

Line ParseOne(const QString& text) {
    QList<Line> parsed = Parse(text);
    if (!parsed.isEmpty())
        return parsed.front();
    Line empty;
    empty.raw = text;
    return empty;
}

// The file as it stands on disk (an empty one, UTF-8 with CR LF, when there is none).
// False when it exists but cannot be read.
bool ReadRaw(const QString& file, RawFile* out) {
    *out = RawFile{};
    out->newline = QByteArrayLiteral("\r\n");
    if (!QFileInfo(file).isFile())
        return true;
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    QByteArray bytes = f.readAll();
    if (f.error() != QFileDevice::NoError)
        return false;
    // Lines added to a file are encoded as the reading side reads it.
    const FileEncoding fe = EncodingOf(bytes);
    out->bom = bytes.left(fe.bomSize);
    out->encoding = fe.encoding;
    bytes.remove(0, fe.bomSize);
    const int w = UnitWidth(out->encoding);
    const Encoding e = out->encoding;
    bool newlineSeen = false;
    qsizetype start = 0;
    const qsizetype usable = bytes.size() - bytes.size() % w;
    for (qsizetype i = 0; i + w <= usable; i += w) {
        if (UnitAt(bytes, i, e) != u'\n')
            continue;
        qsizetype contentEnd = i;
        if (contentEnd - start >= w && UnitAt(bytes, contentEnd - w, e) == u'\r')
            contentEnd -= w;
        RawLine l;
        l.content = bytes.mid(start, contentEnd - start);
        l.end = bytes.mid(contentEnd, i + w - contentEnd);
        if (!newlineSeen) {
            out->newline = l.end;
            newlineSeen = true;
        }
        out->lines.push_back(std::move(l));
        start = i + w;
    }
    if (start < bytes.size()) {
        RawLine l;
        l.content = bytes.mid(start);
        out->lines.push_back(std::move(l));
    }
    if (!newlineSeen)
        out->newline = Encode(e, QStringLiteral("\r\n"));
    for (RawLine& l : out->lines)
        l.parsed = ParseOne(DecodeText(e, l.content));
    return true;
}

RawLine MakeLine(const RawFile& f, const QString& text) {
    RawLine l;
    l.content = Encode(f.encoding, text);
    l.end = f.newline;
    l.parsed = ParseOne(text);
    return l;
}

// A line that was the last one without a line end gets one before a line follows it.
void EndLine(const RawFile& f, RawLine* line) {
    if (line->end.isEmpty())
        line->end = f.newline;
}

bool SaveRaw(const QString& file, const RawFile& raw) {
    QSaveFile f(file);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    QByteArray out = raw.bom;
    for (const RawLine& l : raw.lines) {
        out += l.content;
        out += l.end;
    }
    const bool ok = f.write(out) == out.size() && f.commit();
    Cache().remove(file);
    return ok;
}

bool HasLineBreak(const QString& s) {
    for (QChar c : s)
        if (c == u'\r' || c == u'\n' || c == QChar(0))
            return true;
    return false;
}

// Refuses names that would not read back the same: section "a]b" would come back as "a", and key
// "#x" as a comment.
bool Writable(const QString& section, const QString& key, const QString& value) {
    const QString s = section.trimmed();
    const QString k = key.trimmed();
    if (s.isEmpty() || k.isEmpty() || HasLineBreak(section) || HasLineBreak(key) || HasLineBreak(value))
        return false;
    if (s.contains(u']') || k.contains(u'=') || k.startsWith(u'[') || k.startsWith(u';') ||
        k.startsWith(u'#'))
        return false;
    return true;
}

} // namespace

// The first match wins, also across repeated sections of one name. A key with an empty value gives
// "", not the default. maxChars cuts the default too; a negative value means no limit.
QString GetString(const QString& file, const QString& section, const QString& key, const QString& defaultText,
                  int maxChars) {
    QString result = defaultText;
    if (const QList<Line>* lines = Load(file)) {
        bool inSection = false;
        for (const Line& l : *lines) {
            if (l.kind == Line::Section)
                inSection = Same(l.section, section);
            else if (inSection && l.kind == Line::Key && Same(l.key, key)) {
                result = l.value;
                break;
            }
        }
    }
    if (maxChars >= 0 && result.size() > maxChars)
        result.truncate(maxChars);
    return result;
}

// An empty value counts as missing here, so "k=" gives defaultValue.
int GetInt(const QString& file, const QString& section, const QString& key, int defaultValue) {
    const QString s = GetString(file, section, key, QString(), 255);
    if (s.isEmpty())
        return defaultValue;
    return text::WToI(s);
}

bool WriteString(const QString& file, const QString& section, const QString& key, const QString& value) {
    // Every name and value stays on its one line: a line break, a '=' in the key or a
    // ']' in the section would let the text write further sections and keys.
    if (!Writable(section, key, value))
        return false;
    RawFile raw;
    if (!ReadRaw(file, &raw))
        return false;
    QList<RawLine>& lines = raw.lines;
    int sectionAt = -1;
    int lastInSection = -1;
    for (int i = 0; i < lines.size(); ++i) {
        const Line& l = lines[i].parsed;
        if (l.kind == Line::Section) {
            if (sectionAt >= 0)
                break;
            if (Same(l.section, section)) {
                sectionAt = i;
                lastInSection = i;
            }
        } else if (sectionAt >= 0) {
            if (l.kind == Line::Key && Same(l.key, key)) {
                // The file keeps its own spelling of the key and the line its line end.
                const QByteArray end = lines[i].end;
                lines[i] = MakeLine(raw, l.key + QLatin1Char('=') + value);
                lines[i].end = end;
                return SaveRaw(file, raw);
            }
            if (!l.raw.trimmed().isEmpty())
                lastInSection = i;
        }
    }
    const RawLine kv = MakeLine(raw, key.trimmed() + QLatin1Char('=') + value);
    if (sectionAt < 0) {
        if (!lines.isEmpty())
            EndLine(raw, &lines.back());
        lines.push_back(MakeLine(raw, QLatin1Char('[') + section.trimmed() + QLatin1Char(']')));
        lines.push_back(kv);
    } else {
        EndLine(raw, &lines[lastInSection]);
        lines.insert(lastInSection + 1, kv);
    }
    return SaveRaw(file, raw);
}

bool DeleteSection(const QString& file, const QString& section) {
    RawFile raw;
    if (!ReadRaw(file, &raw))
        return false;
    QList<RawLine> kept;
    bool skipping = false;
    bool removed = false;
    for (const RawLine& l : raw.lines) {
        if (l.parsed.kind == Line::Section)
            skipping = Same(l.parsed.section, section);
        if (skipping)
            removed = true;
        else
            kept.push_back(l);
    }
    if (!removed)
        return true;
    raw.lines = std::move(kept);
    return SaveRaw(file, raw);
}

// For a file changed while its time and size stay the same, which Load cannot notice.
void Forget(const QString& file) {
    Cache().remove(file);
}

bool Decodes(const QString& file) {
    const ParsedFile* p = LoadParsed(file);
    return !p || p->readable;
}

QString EncodingName(const QString& file) {
    const ParsedFile* p = LoadParsed(file);
    switch (p ? p->encoding : Encoding::Utf8) {
    case Encoding::Gb18030:
        return QStringLiteral("GB18030");
    case Encoding::Utf16LE:
        return QStringLiteral("UTF-16LE");
    case Encoding::Utf16BE:
        return QStringLiteral("UTF-16BE");
    case Encoding::Utf8:
        break;
    }
    return QStringLiteral("UTF-8");
}

QStringList Sections(const QString& file) {
    QStringList out;
    if (const QList<Line>* lines = Load(file))
        for (const Line& l : *lines)
            if (l.kind == Line::Section)
                out << l.section;
    return out;
}

// Collects from every section of that name, in file order and with repeats.
QStringList Keys(const QString& file, const QString& section) {
    QStringList out;
    if (const QList<Line>* lines = Load(file)) {
        bool inSection = false;
        for (const Line& l : *lines) {
            if (l.kind == Line::Section)
                inSection = Same(l.section, section);
            else if (inSection && l.kind == Line::Key)
                out << l.key;
        }
    }
    return out;
}

} // namespace profile
