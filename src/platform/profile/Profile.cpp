#include "platform/profile/Profile.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSaveFile>
#include <QStringDecoder>

#include "platform/text/TextNum.h"

namespace profile {
namespace {

struct Line {
    QString raw;     // the line as it stands in the file
    QString section; // for a section line: the trimmed name
    QString key;     // for a key line: the trimmed key
    QString value;   // for a key line: the trimmed value
    enum Kind { Other, Section, Key } kind = Other;
};

struct ParsedFile {
    QDateTime modified;
    qint64 size = -1;
    QList<Line> lines;
    bool readable = true; // false: neither UTF-8 nor GB18030 (the lines are a lossy reading)
};

// Text without a byte-order mark: UTF-8 when it is valid UTF-8, else GB18030, the
// encoding older installations keep their files in. *ok is false when it is neither;
// the text is then the lossy UTF-8 reading.
QString DecodeWithoutMark(const QByteArray& bytes, bool* ok) {
    *ok = true;
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8(bytes);
    if (!utf8.hasError())
        return text;
    QStringDecoder gb("GB18030", QStringDecoder::Flag::Stateless);
    if (gb.isValid()) {
        QString wide = gb(bytes);
        if (!gb.hasError())
            return wide;
    }
    *ok = false;
    return QString::fromUtf8(bytes);
}

QString Decode(const QByteArray& bytes, bool* ok) {
    *ok = true;
    if (bytes.startsWith("\xFF\xFE")) {
        auto dec = QStringDecoder(QStringDecoder::Utf16LE);
        return dec(bytes.mid(2));
    }
    if (bytes.startsWith("\xFE\xFF")) {
        auto dec = QStringDecoder(QStringDecoder::Utf16BE);
        return dec(bytes.mid(2));
    }
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return QString::fromUtf8(bytes.mid(3));
    return DecodeWithoutMark(bytes, ok);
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
    auto it = Cache().find(file);
    if (it != Cache().end() && it->modified == info.lastModified() && it->size == info.size())
        return &*it;
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return nullptr;
    ParsedFile p;
    p.modified = info.lastModified();
    p.size = info.size();
    p.lines = Parse(Decode(f.readAll(), &p.readable));
    it = Cache().insert(file, std::move(p));
    return &*it;
}

// The lines a read sees: none from a file that is neither UTF-8 nor GB18030, whose
// texts would be garbage.
const QList<Line>* Load(const QString& file) {
    const ParsedFile* p = LoadParsed(file);
    return p && p->readable ? &p->lines : nullptr;
}

bool Same(const QString& a, const QString& b) {
    return a.trimmed().compare(b.trimmed(), Qt::CaseInsensitive) == 0;
}

bool Save(const QString& file, const QList<Line>& lines) {
    QSaveFile f(file);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    QByteArray out;
    for (const Line& l : lines) {
        out += l.raw.toUtf8();
        out += "\r\n";
    }
    f.write(out);
    const bool ok = f.commit();
    Cache().remove(file);
    return ok;
}

QList<Line> LinesForWrite(const QString& file) {
    if (const ParsedFile* p = LoadParsed(file))
        return p->lines;
    return {};
}

bool HasLineBreak(const QString& s) {
    for (QChar c : s)
        if (c == u'\r' || c == u'\n' || c == QChar(0))
            return true;
    return false;
}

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
    QList<Line> lines = LinesForWrite(file);
    Line kv;
    kv.kind = Line::Key;
    kv.key = key.trimmed();
    kv.value = value;
    kv.raw = kv.key + QLatin1Char('=') + value;
    int sectionAt = -1;
    int lastInSection = -1;
    for (int i = 0; i < lines.size(); ++i) {
        const Line& l = lines[i];
        if (l.kind == Line::Section) {
            if (sectionAt >= 0)
                break;
            if (Same(l.section, section)) {
                sectionAt = i;
                lastInSection = i;
            }
        } else if (sectionAt >= 0) {
            if (l.kind == Line::Key && Same(l.key, key)) {
                kv.key = l.key; // the file keeps its own spelling of the key
                kv.raw = l.key + QLatin1Char('=') + value;
                lines[i] = kv;
                return Save(file, lines);
            }
            if (!l.raw.trimmed().isEmpty())
                lastInSection = i;
        }
    }
    if (sectionAt < 0) {
        Line s;
        s.kind = Line::Section;
        s.section = section.trimmed();
        s.raw = QLatin1Char('[') + s.section + QLatin1Char(']');
        lines.push_back(s);
        lines.push_back(kv);
    } else {
        lines.insert(lastInSection + 1, kv);
    }
    return Save(file, lines);
}

bool DeleteSection(const QString& file, const QString& section) {
    QList<Line> lines = LinesForWrite(file);
    QList<Line> kept;
    bool skipping = false;
    bool removed = false;
    for (const Line& l : lines) {
        if (l.kind == Line::Section)
            skipping = Same(l.section, section);
        if (skipping)
            removed = true;
        else
            kept.push_back(l);
    }
    if (!removed)
        return true;
    return Save(file, kept);
}

void Forget(const QString& file) {
    Cache().remove(file);
}

QStringList Sections(const QString& file) {
    QStringList out;
    if (const QList<Line>* lines = Load(file))
        for (const Line& l : *lines)
            if (l.kind == Line::Section)
                out << l.section;
    return out;
}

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
