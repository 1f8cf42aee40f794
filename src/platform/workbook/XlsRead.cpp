#include <QFile>
#include <cstring>
#include <functional>
#include <iconv.h>
#include <map>
#include <vector>

#include "platform/workbook/NumberFormat.h"
#include "platform/workbook/Workbook.h"
#include "platform/workbook/Xls.h"
#include "platform/workbook/Xlsx.h"

namespace workbook {

namespace {

const QString kBadFile = QStringLiteral("The file is no readable workbook.");

quint16 U16(const char* p) {
    return quint16(quint8(p[0]) | (quint8(p[1]) << 8));
}

quint32 U32(const char* p) {
    return quint32(U16(p)) | (quint32(U16(p + 2)) << 16);
}

// The bytes of the workbook stream ("Workbook", or "Book" of the older format) of a
// compound file; false when the file's sectors, chains or directory do not hold one.
bool ReadWorkbookStream(const QByteArray& file, QByteArray* stream) {
    const qsizetype n = file.size();
    if (n < 512 || !file.startsWith(QByteArrayLiteral("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1")))
        return false;
    const char* h = file.constData();
    const int shift = U16(h + 0x1E);
    if ((shift != 9 && shift != 12) || U16(h + 0x20) != 6)
        return false;
    const qsizetype sectorSize = qsizetype(1) << shift;
    const quint32 sectors = quint32((n - 512 + sectorSize - 1) / sectorSize); // sectors the file holds
    const auto sectorAt = [&](quint32 s) -> const char* {
        if (s >= sectors || 512 + qsizetype(s) * sectorSize + sectorSize > n)
            return nullptr;
        return h + 512 + qsizetype(s) * sectorSize;
    };
    // The sectors of the allocation table: 109 in the header, then the chain of the
    // sectors that list more.
    std::vector<quint32> fatSectors;
    for (int i = 0; i < 109; ++i)
        fatSectors.push_back(U32(h + 0x4C + 4 * i));
    const quint32 perSector = quint32(sectorSize / 4);
    quint32 difat = U32(h + 0x44);
    for (quint32 guard = 0; difat < 0xFFFFFFFA && guard <= sectors; ++guard) {
        const char* p = sectorAt(difat);
        if (!p)
            return false;
        for (quint32 i = 0; i + 1 < perSector; ++i)
            fatSectors.push_back(U32(p + 4 * i));
        difat = U32(p + 4 * (perSector - 1));
        if (fatSectors.size() > sectors)
            break; // more than the file has
    }
    std::vector<quint32> fat;
    for (const quint32 s : fatSectors) {
        if (s >= 0xFFFFFFFA || fat.size() >= sectors)
            continue; // a free entry of the list
        const char* p = sectorAt(s);
        if (!p)
            return false;
        for (quint32 i = 0; i < perSector; ++i)
            fat.push_back(U32(p + 4 * i));
    }
    // The chain of sectors of size unit from first, read from the bytes at; limit bytes
    // of it, or (limit < 0) all of it up to its end mark.
    const auto chain = [](const std::vector<quint32>& table, quint32 first, qsizetype limit,
                          const std::function<const char*(quint32)>& at, qsizetype unit, QByteArray* out) {
        out->clear();
        quint32 s = first;
        for (size_t guard = 0; s < 0xFFFFFFFA && (limit < 0 || out->size() < limit); ++guard) {
            const char* p = at(s);
            if (!p || guard > table.size() || s >= table.size())
                return false;
            out->append(p, unit);
            s = table[s];
        }
        if (limit < 0)
            return true;
        if (out->size() < limit)
            return false;
        out->truncate(limit);
        return true;
    };
    const std::function<const char*(quint32)> regular = sectorAt;
    QByteArray dir;
    if (!chain(fat, U32(h + 0x30), -1, regular, sectorSize, &dir))
        return false;
    if (dir.size() < 128)
        return false;
    const char* root = dir.constData();
    // "Workbook" (BIFF8) before "Book" (BIFF5), for a file that holds both.
    int found = -1, older = -1;
    for (qsizetype e = 1; e * 128 + 128 <= dir.size() && found < 0; ++e) {
        const char* entry = dir.constData() + e * 128;
        const int nameBytes = U16(entry + 64);
        if (entry[66] != 2 || nameBytes < 2 || nameBytes > 64)
            continue;
        const QString name = QString::fromUtf16(reinterpret_cast<const char16_t*>(entry), nameBytes / 2 - 1);
        if (name.compare(u"Workbook", Qt::CaseInsensitive) == 0)
            found = int(e);
        else if (older < 0 && name.compare(u"Book", Qt::CaseInsensitive) == 0)
            older = int(e);
    }
    if (found < 0)
        found = older;
    if (found < 0)
        return false;
    const char* entry = dir.constData() + found * 128;
    const quint32 size = U32(entry + 120);
    if (qsizetype(size) > n)
        return false;
    const quint32 start = U32(entry + 116);
    if (size >= U32(h + 0x38)) // at or above the cut-off: in regular sectors
        return chain(fat, start, size, regular, sectorSize, stream);
    // Below it: in 64-byte sectors of the mini stream, which the root entry holds.
    QByteArray mini, miniFat;
    if (!chain(fat, U32(root + 116), qMin<qsizetype>(U32(root + 120), n), regular, sectorSize, &mini))
        return false;
    const quint32 miniFatSectors = U32(h + 0x40);
    if (qsizetype(miniFatSectors) * sectorSize > n ||
        !chain(fat, U32(h + 0x3C), qsizetype(miniFatSectors) * sectorSize, regular, sectorSize, &miniFat))
        return false;
    std::vector<quint32> miniTable;
    for (qsizetype i = 0; i + 4 <= miniFat.size(); i += 4)
        miniTable.push_back(U32(miniFat.constData() + i));
    const std::function<const char*(quint32)> small = [&mini](quint32 s) -> const char* {
        if (qsizetype(s) * 64 + 64 > mini.size())
            return nullptr;
        return mini.constData() + qsizetype(s) * 64;
    };
    return chain(miniTable, start, size, small, 64, stream);
}

struct Record {
    quint16 type = 0;
    QByteArray data;
};

// The records of the workbook stream from an offset: type, length, data.
class RecordReader {
public:
    RecordReader(const QByteArray& stream, qsizetype at) : m_s(stream), m_at(at) {}
    bool Next(Record* r) {
        if (m_at < 0 || m_at + 4 > m_s.size())
            return false;
        r->type = U16(m_s.constData() + m_at);
        const quint16 len = U16(m_s.constData() + m_at + 2);
        if (m_at + 4 + len > m_s.size())
            return false;
        r->data = m_s.mid(m_at + 4, len);
        m_at += 4 + len;
        return true;
    }
    // The data of the next record and of the CONTINUE records after it.
    bool NextWithContinues(Record* r, std::vector<QByteArray>* parts) {
        if (!Next(r))
            return false;
        parts->assign(1, r->data);
        Record c;
        while (PeekType() == 0x003C && Next(&c))
            parts->push_back(c.data);
        return true;
    }
    // The type of the next record, without reading it; 0 at the end.
    quint16 PeekType() const { return m_at >= 0 && m_at + 4 <= m_s.size() ? U16(m_s.constData() + m_at) : 0; }

private:
    const QByteArray& m_s;
    qsizetype m_at;
};

constexpr quint16 kBof = 0x0809, kEof = 0x000A;

// Bytes of a record and of the CONTINUE records after it, read across their bounds.
class Segments {
public:
    explicit Segments(std::vector<QByteArray> parts, qsizetype at = 0)
        : m_parts(std::move(parts)), m_at(at) {}
    bool Skip(qsizetype n) {
        while (n > 0) {
            if (!Fill())
                return false;
            const qsizetype k = qMin<qsizetype>(n, Here().size() - m_at);
            m_at += k;
            n -= k;
        }
        return true;
    }
    bool Byte(quint8* v) {
        if (!Fill())
            return false;
        *v = quint8(Here()[m_at++]);
        return true;
    }
    bool U16(quint16* v) {
        quint8 lo, hi;
        if (!Byte(&lo) || !Byte(&hi))
            return false;
        *v = quint16(lo | (hi << 8));
        return true;
    }
    bool U32(quint32* v) {
        quint16 lo, hi;
        if (!U16(&lo) || !U16(&hi))
            return false;
        *v = quint32(lo) | (quint32(hi) << 16);
        return true;
    }
    // A string of the BIFF8 form: its count (one or two bytes), flags, formatting and
    // phonetic sizes, characters of one or two bytes (a continuation begins with a new
    // flags byte), then the formatting runs and phonetic data, which are skipped.
    bool String(int countBytes, QString* text) {
        text->clear();
        quint8 small = 0, flags = 0;
        quint16 count = 0, runs = 0;
        quint32 phonetic = 0;
        if (countBytes == 1 ? !Byte(&small) : !U16(&count))
            return false;
        if (countBytes == 1)
            count = small;
        if (!Byte(&flags) || ((flags & 0x08) && !U16(&runs)) || ((flags & 0x04) && !U32(&phonetic)))
            return false;
        qsizetype left = count;
        while (left > 0) {
            if (m_at >= Here().size()) {
                // The characters go on in the next part, under flags of their own.
                if (++m_part >= m_parts.size() || m_parts[m_part].isEmpty())
                    return false;
                flags = quint8(m_parts[m_part][0]);
                m_at = 1;
                continue;
            }
            const bool wide = flags & 0x01;
            const qsizetype fit = qMin<qsizetype>(left, (Here().size() - m_at) / (wide ? 2 : 1));
            if (fit == 0)
                return false; // half a character
            const char* c = Here().constData() + m_at;
            for (qsizetype i = 0; i < fit; ++i)
                *text += wide ? QChar(::workbook::U16(c + 2 * i)) : QChar(quint8(c[i]));
            m_at += fit * (wide ? 2 : 1);
            left -= fit;
        }
        return Skip(qsizetype(runs) * 4) && Skip(qsizetype(phonetic));
    }

private:
    const QByteArray& Here() const { return m_parts[m_part]; }
    // True when a byte can be read here, moving on to the next part at the end of one.
    bool Fill() {
        while (m_part < m_parts.size() && m_at >= m_parts[m_part].size()) {
            ++m_part;
            m_at = 0;
        }
        return m_part < m_parts.size();
    }
    std::vector<QByteArray> m_parts;
    size_t m_part = 0;
    qsizetype m_at;
};

// A string of the BIFF8 form at data[at], in that record alone.
bool ReadBiff8String(const QByteArray& data, qsizetype at, int countBytes, QString* text) {
    Segments seg({data}, at);
    return seg.String(countBytes, text);
}

QString ErrorText(quint8 code) {
    switch (code) {
    case 0x00:
        return QStringLiteral("#NULL!");
    case 0x07:
        return QStringLiteral("#DIV/0!");
    case 0x0F:
        return QStringLiteral("#VALUE!");
    case 0x17:
        return QStringLiteral("#REF!");
    case 0x1D:
        return QStringLiteral("#NAME?");
    case 0x1F:
        return QStringLiteral("#NUM!");
    case 0x2A:
        return QStringLiteral("#N/A");
    case 0x2B:
        return QStringLiteral("#GETTING_DATA");
    default:
        return QString(); // no error a spreadsheet has
    }
}

double RkValue(quint32 rk) {
    double v;
    if (rk & 0x02) {
        v = double(qint32(rk) >> 2);
    } else {
        const quint64 bits = quint64(rk & 0xFFFFFFFCu) << 32;
        std::memcpy(&v, &bits, sizeof v);
    }
    return (rk & 0x01) ? v / 100.0 : v;
}

double DoubleAt(const char* p) {
    double v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

// Texts of the older format: bytes in the workbook's code page (its CODEPAGE record;
// Windows Western without one). A code page that cannot be converted here gives plain
// ASCII only.
class CodePage {
public:
    CodePage() = default;
    CodePage(const CodePage&) = delete;
    CodePage& operator=(const CodePage&) = delete;
    ~CodePage() {
        if (m_cd != Closed())
            iconv_close(m_cd);
    }
    void Select(int codePage) {
        if (m_cd != Closed())
            iconv_close(m_cd);
        m_cd = Closed();
        const QByteArray name = IconvName(codePage);
        if (!name.isEmpty())
            m_cd = iconv_open("UTF-16LE", name.constData());
    }
    // False for bytes that are no text of the code page.
    bool Decode(const QByteArray& bytes, QString* text) const {
        text->clear();
        if (m_cd == Closed()) {
            for (const char c : bytes)
                if (quint8(c) >= 0x80)
                    return false;
            *text = QString::fromLatin1(bytes);
            return true;
        }
        if (bytes.isEmpty())
            return true;
        QByteArray in = bytes;
        QByteArray out(bytes.size() * 8 + 16, Qt::Uninitialized);
        char* inp = in.data();
        size_t inLeft = size_t(in.size());
        char* outp = out.data();
        size_t outLeft = size_t(out.size());
        iconv(m_cd, nullptr, nullptr, nullptr, nullptr); // a fresh shift state
        if (iconv(m_cd, &inp, &inLeft, &outp, &outLeft) == size_t(-1) || inLeft != 0 ||
            iconv(m_cd, nullptr, nullptr, &outp, &outLeft) == size_t(-1))
            return false;
        const qsizetype units = (out.size() - qsizetype(outLeft)) / 2;
        *text = QString(units, Qt::Uninitialized);
        for (qsizetype i = 0; i < units; ++i)
            (*text)[i] = QChar(::workbook::U16(out.constData() + 2 * i));
        return true;
    }

private:
    static iconv_t Closed() { return reinterpret_cast<iconv_t>(-1); }
    static QByteArray IconvName(int codePage) {
        switch (codePage) {
        case 367:
            return QByteArrayLiteral("ASCII");
        case 1200:
            return QByteArrayLiteral("UTF-16LE");
        case 1361:
            return QByteArrayLiteral("JOHAB");
        case 10000:
        case 32768:
            return QByteArrayLiteral("MACINTOSH");
        case 32769:
            return QByteArrayLiteral("CP1252");
        case 65001:
            return QByteArrayLiteral("UTF-8");
        default:
            break;
        }
        const int known[] = {437,  720,  737,  775,  850,  852,  855,  857,  858, 860, 861,
                             862,  863,  864,  865,  866,  869,  874,  932,  936, 949, 950,
                             1250, 1251, 1252, 1253, 1254, 1255, 1256, 1257, 1258};
        for (const int k : known)
            if (k == codePage)
                return QByteArrayLiteral("CP") + QByteArray::number(codePage);
        return QByteArray();
    }
    iconv_t m_cd = Closed();
};

// The cells of one sheet, read from the workbook stream's records: texts (the shared
// table of BIFF8, the labels of both formats), numbers under their cell formats,
// booleans, errors and the stored results of formulas.
class CellRecords {
public:
    // False when the workbook stream cannot be walked, the workbook is encrypted or has
    // no sheet of that name (ASCII case ignored); *error says which, or names a cell
    // whose value cannot be read.
    bool Read(const QByteArray& stream, const QString& sheetName, QString* error) {
        RecordReader globals(stream, 0);
        Record r;
        if (!globals.Next(&r) || r.type != kBof || r.data.size() < 2)
            return Bad(error);
        m_biff8 = U16(r.data.constData()) == 0x0600;
        int codePage = 1252;
        std::vector<std::pair<int, QByteArray>> formats;    // BIFF5: id, code in the code page
        std::vector<std::pair<quint32, QByteArray>> sheets; // offset, name as stored
        while (globals.PeekType() != kEof) {
            std::vector<QByteArray> parts;
            if (!globals.NextWithContinues(&r, &parts))
                break;
            const char* p = r.data.constData();
            const qsizetype len = r.data.size();
            switch (r.type) {
            case 0x002F: // FILEPASS
                m_encrypted = true;
                break;
            case 0x0042: // CODEPAGE
                if (len >= 2)
                    codePage = U16(p);
                break;
            case 0x00FC: // SST: the shared texts
                if (m_biff8)
                    ReadSharedTexts(std::move(parts));
                break;
            case 0x0022: // DATEMODE
                if (len >= 2)
                    m_date1904 = U16(p) == 1;
                break;
            case 0x041E: // FORMAT
                if (len >= 3)
                    formats.emplace_back(U16(p), r.data);
                break;
            case 0x00E0: // XF
                if (len >= 4)
                    m_xfFormats.push_back(U16(p + 2));
                break;
            case 0x0085: // BOUNDSHEET
                if (len >= 7)
                    sheets.emplace_back(U32(p), r.data);
                break;
            default:
                break;
            }
        }
        // Everything after FILEPASS but the record headers is ciphered, sheet names too.
        if (m_encrypted) {
            *error = QStringLiteral("The workbook is protected by a password.");
            return false;
        }
        if (!m_biff8)
            m_codePage.Select(codePage);
        for (const auto& [id, data] : formats) {
            QString code;
            if (m_biff8 ? ReadBiff8String(data, 2, 2, &code) : StringBiff5(data, 2, 1, &code))
                m_codes[id] = code;
        }
        for (const auto& [offset, data] : sheets) {
            QString name;
            if ((m_biff8 ? ReadBiff8String(data, 6, 1, &name) : StringBiff5(data, 6, 1, &name)) &&
                name.compare(sheetName, Qt::CaseInsensitive) == 0)
                return ReadSheet(stream, qsizetype(offset), error);
        }
        m_noSheet = true;
        *error = QStringLiteral("The workbook has no sheet \"") + sheetName + QStringLiteral("\".");
        return false;
    }

    const std::map<std::pair<int, int>, QString>& Cells() const { return m_cells; }
    bool NoSheet() const { return m_noSheet; }

private:
    static bool Bad(QString* error) {
        *error = kBadFile;
        return false;
    }

    // A string of the older form: its count of bytes, then the bytes in the workbook's
    // code page.
    bool StringBiff5(const QByteArray& data, qsizetype at, int countBytes, QString* text) const {
        if (at + countBytes > data.size())
            return false;
        const qsizetype count = countBytes == 1 ? quint8(data[at]) : U16(data.constData() + at);
        at += countBytes;
        if (at + count > data.size())
            return false;
        return m_codePage.Decode(data.mid(at, count), text);
    }

    QString NumberText(double v, quint16 xf) const {
        DateKind kind = DateKind::None;
        if (xf < m_xfFormats.size()) {
            const int id = m_xfFormats[xf];
            const auto code = m_codes.find(id);
            kind =
                code == m_codes.end() ? DateKindOf(id, QString(), false) : DateKindOf(id, code->second, true);
        }
        return SerialText(v, kind, m_date1904);
    }

    void Put(int row, int col, const QString& text) { m_cells[{row, col}] = text; }

    void ReadSharedTexts(std::vector<QByteArray> parts) {
        Segments seg(std::move(parts));
        quint32 total = 0, unique = 0;
        if (!seg.U32(&total) || !seg.U32(&unique))
            return;
        QString text;
        for (quint32 i = 0; i < unique && m_shared.size() < size_t(kMaxCells) && seg.String(2, &text); ++i)
            m_shared.push_back(text); // a text that cannot be read ends the table: its cells are refused
    }

    bool Refuse(int row, int col, const char* why, QString* error) const {
        *error = QStringLiteral("The cell ") + CellName(row + 1, col + 1) +
                 QStringLiteral(" cannot be read: ") + QString::fromLatin1(why) + u'.';
        return false;
    }

    bool ReadSheet(const QByteArray& stream, qsizetype at, QString* error) {
        RecordReader rec(stream, at);
        Record r;
        if (!rec.Next(&r) || r.type != kBof)
            return Bad(error);
        int depth = 1; // charts and other substreams inside the sheet have their own BOF/EOF
        while (depth > 0) {
            if (!rec.Next(&r))
                return Bad(error);
            if (r.type == kBof) {
                ++depth;
                continue;
            }
            if (r.type == kEof) {
                --depth;
                continue;
            }
            if (depth != 1)
                continue;
            if (m_cells.size() > size_t(kMaxCells))
                return Bad(error);
            const char* p = r.data.constData();
            const qsizetype len = r.data.size();
            if ((r.type == 0x0203 || r.type == 0x027E || r.type == 0x00BD || r.type == 0x0205 ||
                 r.type == 0x0006) &&
                len < 6)
                return Bad(error);
            const int row = len >= 2 ? U16(p) : 0, col = len >= 4 ? U16(p + 2) : 0;
            switch (r.type) {
            case 0x0203: // NUMBER
                if (len < 14)
                    return Refuse(row, col, "a number record is cut short", error);
                Put(row, col, NumberText(DoubleAt(p + 6), U16(p + 4)));
                break;
            case 0x027E: // RK
                if (len < 10)
                    return Refuse(row, col, "a number record is cut short", error);
                Put(row, col, NumberText(RkValue(U32(p + 6)), U16(p + 4)));
                break;
            case 0x00BD: // MULRK
                for (qsizetype i = 0; 4 + 6 * i + 6 + 2 <= len; ++i)
                    Put(row, col + int(i), NumberText(RkValue(U32(p + 4 + 6 * i + 2)), U16(p + 4 + 6 * i)));
                break;
            case 0x0205: // BOOLERR
                if (len < 8)
                    return Refuse(row, col, "a boolean record is cut short", error);
                if (p[7] && ErrorText(quint8(p[6])).isEmpty())
                    return Refuse(row, col, "the error value is of no known kind", error);
                Put(row, col,
                    p[7] ? ErrorText(quint8(p[6]))
                         : (p[6] ? QStringLiteral("TRUE") : QStringLiteral("FALSE")));
                break;
            case 0x00FD: // LABELSST
                if (len < 10 || U32(p + 6) >= m_shared.size())
                    return Refuse(row, col, "its shared text cannot be found", error);
                Put(row, col, m_shared[U32(p + 6)]);
                break;
            case 0x0204:   // LABEL
            case 0x00D6: { // RSTRING
                QString text;
                if (m_biff8 ? !ReadBiff8String(r.data, 6, 2, &text) : !StringBiff5(r.data, 6, 2, &text))
                    return Refuse(row, col, "its text cannot be read", error);
                Put(row, col, text);
                break;
            }
            case 0x0006: { // FORMULA: its stored result
                if (len < 20)
                    return Refuse(row, col, "a formula record is cut short", error);
                const char* v = p + 6;
                if (U16(v + 6) != 0xFFFF) {
                    Put(row, col, NumberText(DoubleAt(v), U16(p + 4)));
                    break;
                }
                switch (quint8(v[0])) {
                case 0: { // a text, in the STRING record that follows
                    Record s;
                    // Past the shared, array or table formula of the cell (one that
                    // runs past the stream's end leaves the text missing).
                    const auto formulaPart = [&rec] {
                        const quint16 t = rec.PeekType();
                        return t == 0x04BC || t == 0x0221 || t == 0x0236;
                    };
                    while (formulaPart() && rec.Next(&s)) {
                    }
                    std::vector<QByteArray> parts;
                    if (rec.PeekType() != 0x0207 || !rec.NextWithContinues(&s, &parts))
                        return Refuse(row, col, "the text of the formula is missing", error);
                    QString text;
                    Segments seg(std::move(parts));
                    if (m_biff8 ? !seg.String(2, &text) : !StringBiff5(s.data, 0, 2, &text))
                        return Refuse(row, col, "the text of the formula cannot be read", error);
                    Put(row, col, text);
                    break;
                }
                case 1:
                    Put(row, col, v[2] ? QStringLiteral("TRUE") : QStringLiteral("FALSE"));
                    break;
                case 2:
                    if (ErrorText(quint8(v[2])).isEmpty())
                        return Refuse(row, col, "the error value is of no known kind", error);
                    Put(row, col, ErrorText(quint8(v[2])));
                    break;
                case 3:
                    Put(row, col, QString()); // an empty text
                    break;
                default:
                    return Refuse(row, col, "the formula's result is of no known kind", error);
                }
                break;
            }
            default:
                break;
            }
        }
        return true;
    }

    bool m_biff8 = true;
    CodePage m_codePage; // BIFF5
    bool m_encrypted = false;
    bool m_noSheet = false;
    std::vector<QString> m_shared;
    bool m_date1904 = false;
    std::map<int, QString> m_codes;                 // format id -> code
    std::vector<int> m_xfFormats;                   // cell format -> format id
    std::map<std::pair<int, int>, QString> m_cells; // (row, column) from 0 -> text
};

// Puts the texts into the sheet: the empty ones are no cells. False (and the sheet
// cleared) beyond the caps.
class CellStore {
public:
    CellStore(Sheet* sheet, QString* error) : m_sheet(sheet), m_error(error) {}
    bool Put(int r, int c, const QString& text) {
        if (text.isEmpty())
            return true;
        m_budget -= text.size();
        if (m_budget < 0 || text.size() > kMaxCellChars || m_sheet->CellCount() >= kMaxCells ||
            r >= kMaxRows || c >= kMaxColumns || !m_sheet->SetCell(r + 1, c + 1, text)) {
            m_sheet->Clear();
            *m_error = kBadFile;
            return false;
        }
        return true;
    }
    bool PutAll(const std::map<std::pair<int, int>, QString>& cells) {
        for (const auto& [at, text] : cells)
            if (!Put(at.first, at.second, text))
                return false;
        return true;
    }

private:
    Sheet* m_sheet;
    QString* m_error;
    long long m_budget = kMaxTextChars;
};

} // namespace

XlsResult ReadXlsRecords(const QByteArray& file, const QString& sheetName, Sheet* sheet, QString* error) {
    sheet->Clear();
    QByteArray stream;
    if (!ReadWorkbookStream(file, &stream)) {
        *error = kBadFile;
        return XlsResult::Bad;
    }
    CellRecords records;
    if (!records.Read(stream, sheetName, error))
        return records.NoSheet() ? XlsResult::NoSheet : XlsResult::Bad;
    CellStore store(sheet, error);
    return store.PutAll(records.Cells()) ? XlsResult::Ok : XlsResult::Bad;
}

XlsResult ReadXlsSheet(const QString& path, const QString& sheetName, Sheet* sheet, QString* error) {
    QByteArray file;
    QFile f(path);
    if (f.open(QIODevice::ReadOnly))
        file = f.read(qMin(f.size(), Workbook::kMaxFileBytes) + 1); // no more than it holds
    if (file.size() > Workbook::kMaxFileBytes) {
        sheet->Clear();
        *error = QStringLiteral("The file is too large for a workbook.");
        return XlsResult::Bad;
    }
    return ReadXlsRecords(file, sheetName, sheet, error);
}

} // namespace workbook
