#include "platform/text/Utf8Guess.h"

namespace text {
namespace {

// How the bytes read as UTF-8: the sequences that are not UTF-8 (shown as U+FFFD) and
// the well-formed sequences of more than one byte.
struct Utf8Reading {
    int bad = 0;
    int multiByte = 0;
};

Utf8Reading ReadAsUtf8(QByteArrayView bytes) {
    Utf8Reading r;
    const qsizetype n = bytes.size();
    auto byte = [&](qsizetype i) { return uchar(bytes[i]); };
    qsizetype i = 0;
    while (i < n) {
        const uchar b = byte(i);
        if (b < 0x80) {
            ++i;
            continue;
        }
        int length = 0;
        uchar low = 0x80, high = 0xBF; // the range of the second byte
        if (b >= 0xC2 && b <= 0xDF)
            length = 2;
        else if (b >= 0xE0 && b <= 0xEF) {
            length = 3;
            if (b == 0xE0)
                low = 0xA0;
            else if (b == 0xED)
                high = 0x9F;
        } else if (b >= 0xF0 && b <= 0xF4) {
            length = 4;
            if (b == 0xF0)
                low = 0x90;
            else if (b == 0xF4)
                high = 0x8F;
        }
        if (length == 0) {
            ++r.bad;
            ++i;
            continue;
        }
        // The longest start of a sequence that could still be well-formed counts as one
        // bad sequence.
        int taken = 1;
        while (taken < length && i + taken < n) {
            const uchar c = byte(i + taken);
            const bool fits = taken == 1 ? (c >= low && c <= high) : (c >= 0x80 && c <= 0xBF);
            if (!fits)
                break;
            ++taken;
        }
        if (taken == length)
            ++r.multiByte;
        else
            ++r.bad;
        i += taken;
    }
    return r;
}

// A text without a byte-order mark is UTF-8 when it reads as UTF-8 but for a few stray
// bytes (a damaged tail, a byte of another code page): far fewer than its well-formed
// characters of more than one byte. Text of the GB code pages read as UTF-8 gives bad
// sequences for most of its characters, so it goes to GB18030.
constexpr int kFewBadSequences = 8;
bool IsMostly(const Utf8Reading& r) {
    return r.bad == 0 || (r.bad <= kFewBadSequences && r.multiByte >= 2 * r.bad);
}

} // namespace

bool IsMostlyUtf8(QByteArrayView bytes) {
    return IsMostly(ReadAsUtf8(bytes));
}

} // namespace text
