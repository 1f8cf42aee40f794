#include "platform/workbook/NumberFormat.h"

#include <QDate>
#include <cmath>

#include "platform/workbook/Sheet.h"

namespace workbook {

namespace {

// The last day a spreadsheet's calendar holds, 9999-12-31 (day 2958465 of 1900).
constexpr double kLastSerial = 2958466.0;

// "YYYY-MM-DD" of a day; "" for a day before the year 1.
QString DateText(long long days, bool date1904) {
    QDate d;
    if (date1904) {
        d = QDate(1904, 1, 1).addDays(days);
    } else if (days < 1) {
        // Before the first day of the calendar: only programs that count every day
        // from 1899-12-30 write these.
        d = QDate(1899, 12, 30).addDays(days);
    } else if (days < 60) {
        d = QDate(1900, 1, 1).addDays(days - 1);
    } else if (days == 60) {
        return QStringLiteral("1900-02-29"); // the day the 1900 calendar of spreadsheets has
    } else {
        d = QDate(1899, 12, 30).addDays(days);
    }
    if (!d.isValid() || d.year() < 1)
        return QString();
    return QString::asprintf("%04d-%02d-%02d", d.year(), d.month(), d.day());
}

// "HH:MM:SS" of a number of seconds (hours beyond 24 kept).
QString ClockText(long long secs) {
    const long long h = secs / 3600;
    secs -= h * 3600;
    const long long m = secs / 60;
    secs -= m * 60;
    return QString::asprintf("%02lld:%02lld:%02lld", h, m, secs);
}

QString TimeText(double fraction) {
    return ClockText(std::llround(fraction * 86400.0));
}

// True for a code that counts elapsed time: "[h]", "[hh]", "[m]", "[ss]" (any case).
bool IsElapsed(const QString& code) {
    for (qsizetype i = 0; i + 2 < code.size(); ++i) {
        if (code[i] != u'[')
            continue;
        const QChar c = code[i + 1].toLower();
        if (c != u'h' && c != u'm' && c != u's')
            continue;
        qsizetype k = i + 1;
        while (k < code.size() && code[k].toLower() == c)
            ++k;
        if (k < code.size() && code[k] == u']')
            return true;
    }
    return false;
}

} // namespace

DateKind DateKindOf(int numFmtId, const QString& formatCode, bool declared) {
    switch (numFmtId) {
    case 0: // General, whatever a workbook declares for it
        return DateKind::None;
    case 14:
    case 15:
    case 16:
    case 17:
        return DateKind::Date;
    case 18:
    case 19:
    case 20:
    case 21:
    case 45:
    case 47:
        return DateKind::Time;
    case 46: // [h]:mm:ss
        return DateKind::Duration;
    case 22:
        return DateKind::DateTime;
    default:
        break;
    }
    if (declared) {
        bool y = false, m = false, d = false, h = false, s = false;
        const bool elapsed = IsElapsed(formatCode);
        for (qsizetype i = 0; i < formatCode.size(); ++i) {
            const QChar c = formatCode[i];
            // Quoted and escaped characters are shown as they stand; a bracket holds a
            // colour, a condition or a locale ("[Red]", "[$-F800]"), or an elapsed unit.
            if (c == u'"') {
                const qsizetype close = formatCode.indexOf(u'"', i + 1);
                i = close < 0 ? formatCode.size() : close;
                continue;
            }
            if (c == u'\\') {
                ++i;
                continue;
            }
            if (c == u'[') {
                const qsizetype close = formatCode.indexOf(u']', i + 1);
                const QString inside = formatCode.mid(i + 1, close < 0 ? -1 : close - i - 1).toLower();
                if (!inside.isEmpty() && inside.count(inside[0]) == inside.size() &&
                    (inside[0] == u'h' || inside[0] == u'm' || inside[0] == u's')) {
                    h = h || inside[0] == u'h';
                    m = m || inside[0] == u'm';
                    s = s || inside[0] == u's';
                }
                i = close < 0 ? formatCode.size() : close;
                continue;
            }
            switch (c.toLower().unicode()) {
            case u'y':
                y = true;
                break;
            case u'm':
                m = true;
                break;
            case u'd':
                d = true;
                break;
            case u'h':
                h = true;
                break;
            case u's':
                s = true;
                break;
            default:
                break;
            }
        }
        if (y && m && d && h)
            return DateKind::DateTime;
        if ((y && m) || (m && d))
            return DateKind::Date;
        if (((h && m) || (m && s)) && elapsed)
            return DateKind::Duration;
        if ((h && m) || (m && s))
            return DateKind::Time;
        return DateKind::None;
    }
    if ((numFmtId >= 27 && numFmtId <= 31) || numFmtId == 36 || (numFmtId >= 50 && numFmtId <= 54) ||
        numFmtId == 57 || numFmtId == 58)
        return DateKind::Date;
    if ((numFmtId >= 32 && numFmtId <= 35) || numFmtId == 55 || numFmtId == 56)
        return DateKind::Time;
    return DateKind::None;
}

QString SerialText(double serial, DateKind kind, bool date1904) {
    if (kind == DateKind::None || !std::isfinite(serial) || serial <= -kLastSerial || serial >= kLastSerial)
        return GeneralNumberText(serial);
    const double day = std::floor(serial);
    const double fraction = serial - day;
    QString date;
    if (kind == DateKind::Date || kind == DateKind::DateTime) {
        date = DateText((long long)day, date1904);
        if (date.isEmpty())
            return GeneralNumberText(serial);
    }
    switch (kind) {
    case DateKind::Date:
        return date;
    case DateKind::Time:
        return TimeText(fraction);
    case DateKind::DateTime:
        return date + QLatin1Char(' ') + TimeText(fraction);
    case DateKind::Duration: {
        const long long secs = std::llround(serial * 86400.0);
        return secs < 0 ? QLatin1Char('-') + ClockText(-secs) : ClockText(secs);
    }
    case DateKind::None:
        break;
    }
    return GeneralNumberText(serial);
}

bool IsPlainNumberText(const QString& text) {
    const int n = int(text.size());
    if (n == 0 || n > 11)
        return false;
    int i = text[0] == u'-' ? 1 : 0;
    const int intStart = i;
    while (i < n && text[i] >= u'0' && text[i] <= u'9')
        ++i;
    if (i == intStart)
        return false; // no digit before the point (".5", "-")
    if (i < n) {
        if (text[i] != u'.' || i + 1 == n)
            return false;
        for (int k = i + 1; k < n; ++k)
            if (text[k] < u'0' || text[k] > u'9')
                return false;
    }
    bool ok = false;
    const double v = text.toDouble(&ok);
    // The General text of the value is the text itself: no leading or trailing zeros,
    // no "-0", no digits beyond what a number keeps.
    return ok && GeneralNumberText(v) == text;
}

} // namespace workbook
