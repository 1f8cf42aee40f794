#include "platform/workbook/NumberFormat.h"

#include <QDate>
#include <cmath>

#include "platform/workbook/Sheet.h"

namespace workbook {

namespace {

// The last day a spreadsheet's calendar holds, 9999-12-31 (day 2958465 of 1900).
constexpr double kLastSerial = 2958466.0;

QString DateText(long long days, bool date1904) {
    QDate d;
    if (date1904) {
        d = QDate(1904, 1, 1).addDays(days < 1 ? 1 : days);
    } else if (days < 1) {
        d = QDate(1900, 1, 1);
    } else if (days < 60) {
        d = QDate(1900, 1, 1).addDays(days - 1);
    } else if (days == 60) {
        return QStringLiteral("1900-02-29"); // the day the 1900 calendar of spreadsheets has
    } else {
        d = QDate(1899, 12, 30).addDays(days);
    }
    return QString::asprintf("%04d-%02d-%02d", d.year(), d.month(), d.day());
}

QString TimeText(double fraction) {
    long long secs = std::llround(fraction * 86400.0);
    const long long h = secs / 3600;
    secs -= h * 3600;
    const long long m = secs / 60;
    secs -= m * 60;
    return QString::asprintf("%02lld:%02lld:%02lld", h, m, secs);
}

} // namespace

DateKind DateKindOf(int numFmtId, const QString& formatCode, bool declared) {
    switch (numFmtId) {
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
    case 46:
    case 47:
        return DateKind::Time;
    case 22:
        return DateKind::DateTime;
    default:
        break;
    }
    if (declared) {
        bool y = false, m = false, d = false, h = false, s = false;
        for (const QChar c : formatCode) {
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
    switch (kind) {
    case DateKind::Date:
        return DateText((long long)day, date1904);
    case DateKind::Time:
        return TimeText(fraction);
    case DateKind::DateTime:
        return DateText((long long)day, date1904) + QLatin1Char(' ') + TimeText(fraction);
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
