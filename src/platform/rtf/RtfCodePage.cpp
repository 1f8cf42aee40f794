/*
 * Maps RTF character sets to Windows code pages and converts bytes of such a page to text and
 * back. A decoder picks its converter once, when it is built: Qt's under one of several names,
 * else iconv, else a built-in Windows-1252 table. Encoding goes through Qt alone and proves its
 * result by decoding it again. The character set for a text is found by trying such encodings in
 * turn.
 */
#include "platform/rtf/RtfCodePage.h"

#include <QList>
#include <QStringDecoder>
#include <QStringEncoder>
#include <cerrno>
#include <iconv.h>

namespace rtf {

// A set that was not given (-1 in the reader's font table) also ends in the default branch and
// gives 0.
int CodePageOfCharset(int charset) {
    switch (charset) {
    case 0:
        return 1252; // ANSI
    case 77:
        return 10000; // Mac Roman
    case 128:
        return 932; // Shift JIS
    case 129:
        return 949; // Hangul
    case 130:
        return 1361; // Johab
    case 134:
        return 936; // GB2312, read as GBK
    case 136:
        return 950; // Big5
    case 161:
        return 1253; // Greek
    case 162:
        return 1254; // Turkish
    case 163:
        return 1258; // Vietnamese
    case 177:
        return 1255; // Hebrew
    case 178:
        return 1256; // Arabic
    case 186:
        return 1257; // Baltic
    case 204:
        return 1251; // Cyrillic
    case 222:
        return 874; // Thai
    case 238:
        return 1250; // Central European
    case 254:
        return 437; // PC 437
    case 255:
        return 850; // OEM
    default:
        return 0; // default, symbol and unknown sets: the document's code page
    }
}

// The first code page that can hold the whole text decides, so plain ASCII, which fits them all,
// takes the first one that has a converter. The bytes are a probe and are thrown away. 1, the
// default set, is the answer when no page fits.
int CharsetForText(const QString& text) {
    // Simplified names first (GB2312 proper), then traditional ones, then all of GBK.
    QByteArray bytes;
    if (EncodeInCodePage(text, 20936, &bytes))
        return 134;
    if (EncodeInCodePage(text, 950, &bytes))
        return 136;
    if (EncodeInCodePage(text, 936, &bytes))
        return 134;
    if (EncodeInCodePage(text, 932, &bytes))
        return 128;
    return 1;
}

namespace {

// The names under which Qt (ICU) and iconv know a Windows code page.
QList<QByteArray> QtNames(int codePage) {
    // The first name Qt accepts is used. 20936 is asked for by CharsetForText and comes from no
    // character set; a page without an entry gets a name like windows-1250.
    switch (codePage) {
    case 936:
        return {"GBK", "windows-936", "GB18030"};
    case 20936:
        return {"GB2312", "EUC-CN"};
    case 950:
        return {"Big5", "windows-950"};
    case 932:
        return {"Shift_JIS", "windows-31j"};
    case 949:
        return {"windows-949", "EUC-KR"};
    case 1361:
        return {"ibm-1361", "Johab"};
    case 10000:
        return {"macintosh"};
    case 65001:
        return {"UTF-8"};
    case 437:
        return {"IBM437"};
    case 850:
        return {"IBM850"};
    default:
        return {"windows-" + QByteArray::number(codePage)};
    }
}

QByteArray IconvName(int codePage) {
    switch (codePage) {
    case 10000:
        return "MACINTOSH";
    case 65001:
        return "UTF-8";
    case 1361:
        return "JOHAB";
    default:
        return "CP" + QByteArray::number(codePage);
    }
}

// Windows-1252 without any converter: Latin-1 with the 0x80-0x9F block of 1252.
QString DecodeCp1252(const QByteArray& bytes) {
    // Indexed from 0x80: byte 0x80 takes entry 0, U+20AC. Positions without a character hold
    // U+FFFD.
    static const char16_t high[32] = {0x20AC, 0xFFFD, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                      0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0xFFFD, 0x017D, 0xFFFD,
                                      0xFFFD, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                      0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0xFFFD, 0x017E, 0x0178};
    QString s;
    s.reserve(bytes.size());
    for (char c : bytes) {
        const unsigned char b = static_cast<unsigned char>(c);
        s.append(b >= 0x80 && b < 0xA0 ? QChar(high[b - 0x80]) : QChar(b));
    }
    return s;
}

} // namespace

// Holds one converter at most: qt when it is valid, else cd. iconv_open reports failure as -1, so
// -1 also means that there is nothing to close.
struct CodePageDecoder::Impl {
    QStringDecoder qt;
    iconv_t cd = iconv_t(-1);
    ~Impl() {
        if (cd != iconv_t(-1))
            iconv_close(cd);
    }
};

CodePageDecoder::CodePageDecoder(int codePage) : m_codePage(codePage), m_impl(std::make_unique<Impl>()) {
    for (const QByteArray& name : QtNames(codePage)) {
        // Stateless: each Decode stands alone, so a character split between two calls is not
        // joined. Callers pass whole runs.
        QStringDecoder d(name.constData(), QStringConverter::Flag::Stateless);
        if (d.isValid()) {
            m_impl->qt = std::move(d);
            return;
        }
    }
    m_impl->cd = iconv_open("UTF-16LE", IconvName(codePage).constData());
}

CodePageDecoder::~CodePageDecoder() = default;

QString CodePageDecoder::Decode(const QByteArray& bytes) {
    if (bytes.isEmpty())
        return {};
    if (m_impl->qt.isValid())
        return m_impl->qt.decode(bytes);
    if (m_impl->cd == iconv_t(-1))
        return DecodeCp1252(bytes);
    // Clears the shift state that an earlier call may have left in the converter.
    iconv(m_impl->cd, nullptr, nullptr, nullptr, nullptr);
    QString out;
    QByteArray buf(bytes.size() * 4 + 8, Qt::Uninitialized);
    char* in = const_cast<char*>(bytes.constData());
    size_t inLeft = size_t(bytes.size());
    while (inLeft > 0) {
        char* o = buf.data();
        size_t oLeft = size_t(buf.size());
        const size_t r = iconv(m_impl->cd, &in, &inLeft, &o, &oLeft);
        // Added before the result is looked at, so that what was converted ahead of an error or a
        // full buffer is kept.
        out.append(QString::fromUtf16(reinterpret_cast<const char16_t*>(buf.constData()),
                                      (buf.size() - qsizetype(oLeft)) / 2));
        if (r == size_t(-1)) {
            if (errno == E2BIG)
                continue;
            // A byte with no meaning here (or a run cut short): one replacement, go on.
            out.append(QChar(QChar::ReplacementCharacter));
            // Passing over one byte makes the loop end even when no byte of the input is valid.
            ++in;
            --inLeft;
        }
    }
    return out;
}

// A page known to iconv but not to Qt gives false. The first name Qt accepts decides; after a
// failure the others are not tried. out is written on success only.
bool EncodeInCodePage(const QString& text, int codePage, QByteArray* out) {
    for (const QByteArray& name : QtNames(codePage)) {
        QStringEncoder enc(name.constData(), QStringConverter::Flag::Stateless);
        if (!enc.isValid())
            continue;
        QByteArray bytes = enc.encode(text);
        if (enc.hasError())
            return false;
        // Some converters substitute silently: the bytes must read back as the text.
        if (CodePageDecoder(codePage).Decode(bytes) != text)
            return false;
        *out = bytes;
        return true;
    }
    return false;
}

} // namespace rtf
