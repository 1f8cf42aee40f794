#include "core/SeatTable.h"

#include <QFileInfo>
#include <QSaveFile>
#include <algorithm>
#include <tuple>
#include <utility>

#include "platform/profile/Profile.h"
#include "platform/text/TextNum.h"

std::array<SeatItem, MAX_SEATS> g_seatItems{};
int g_seatCount = 0;
QString g_seatIniPath;

namespace {

const QString kAppInfo = QStringLiteral("appInfo");

QString SeatSection(int n) {
    return QStringLiteral("Control") + QString::number(n);
}

// A caption stays on its one line of the file.
QString OneLine(QString text) {
    // Each such character becomes one space; a line break left in a caption would start a new line
    // that reads as a key or section of its own.
    text.replace(u'\r', u' ').replace(u'\n', u' ').replace(QChar(0), u' ');
    return text;
}

} // namespace

void InitSeatTable() {
    g_seatIniPath.clear();
    g_seatItems.fill(SeatItem{});
    g_seatCount = 0;
}

SeatItem& SeatAt(int n) {
    Q_ASSERT(n >= 1 && n <= MAX_SEATS);
    // The clamp still holds in builds without assertions: 0 gives seat 1 and 300 gives seat 255,
    // so a wrong number reaches another seat's item, not memory outside the array.
    return g_seatItems[size_t(std::clamp(n, 1, MAX_SEATS) - 1)];
}

void EmptySeatItems(int first, int last) {
    first = std::max(first, 1);
    last = std::min(last, MAX_SEATS);
    // An empty range clears nothing, as when LoadSeatIni passes 1 and 0 for a table without seats.
    for (int n = first; n <= last; ++n)
        g_seatItems[size_t(n - 1)] = SeatItem{};
}

namespace {

// The numbers of the seat file. A value is damaged when its key is missing, when it is
// no whole number (letters, a number past the integer range) or lies outside its range;
// each is named once in the list of damaged values, in the order the file is read.
class SeatNumbers {
public:
    SeatNumbers(const QString& path, QStringList* damaged) : m_path(path), m_damaged(damaged) {}

    struct Raw {
        QString text;
        int value = 0;
        bool plain = false;
    };
    Raw Read(const QString& section, const char* key) const {
        Raw r;
        r.text = profile::GetString(m_path, section, QString::fromLatin1(key), QString(), 255);
        r.value = r.text.trimmed().toInt(&r.plain, 10);
        return r;
    }
    void Name(const QString& section, const char* key, const Raw& r) {
        if (m_damaged)
            *m_damaged << QLatin1Char('[') + section + QStringLiteral("] ") + QLatin1String(key) +
                              QLatin1Char('=') + r.text;
    }

    // A whole number in [0, high]; a damaged one is held to it (0 when unreadable).
    int Number(const QString& section, const char* key, int high) {
        const Raw r = Read(section, key);
        if (r.plain && r.value >= 0 && r.value <= high)
            return r.value;
        Name(section, key, r);
        return r.plain ? std::clamp(r.value, 0, high) : 0;
    }

    // One side of a seat button, from its low and high edges: both inside [0, areaEnd]
    // and at least SEAT_MIN_SIZE apart, else damaged. The button then keeps the edge
    // that can be read, is 42 pixels that way and is moved inside the area.
    std::pair<int, int> Span(const QString& section, const char* lowKey, const char* highKey, int areaEnd) {
        const Raw low = Read(section, lowKey);
        const Raw high = Read(section, highKey);
        const bool lowOk = low.plain && low.value >= 0 && low.value <= areaEnd;
        const bool highOk = high.plain && high.value >= 0 && high.value <= areaEnd;
        if (!lowOk)
            Name(section, lowKey, low);
        if (!highOk)
            Name(section, highKey, high);
        if (lowOk && highOk) {
            if (high.value - low.value >= SEAT_MIN_SIZE)
                return {low.value, high.value};
            Name(section, highKey, high); // turned round, or too small to be clicked
        }
        const int size = SEAT_BUTTON_SIZE;
        int start = 0;
        if (low.plain)
            start = low.value;
        else if (highOk)
            start = high.value - size;
        start = std::clamp(start, 0, areaEnd - size);
        return {start, start + size};
    }

private:
    QString m_path;
    QStringList* m_damaged;
};

} // namespace

int LoadSeatIni(const QString& path, QStringList* damaged) {
    g_seatIniPath = path;
    EmptySeatItems(1, g_seatCount);
    // No file: no seats. A count above the table's 255 slots keeps the first 255 seats.
    if (!QFileInfo(path).isFile()) {
        g_seatCount = 0;
        return 0;
    }
    SeatNumbers numbers(path, damaged);
    g_seatCount = numbers.Number(kAppInfo, "count", MAX_SEATS);
    for (int n = 1; n <= g_seatCount; ++n) {
        const QString section = SeatSection(n);
        SeatItem& item = SeatAt(n);
        item.caption = profile::GetString(path, section, QStringLiteral("caption"), QString(), 255);
        // Inside the seat area, with room for the label below, and large enough to be
        // seen and clicked.
        std::tie(item.left, item.right) = numbers.Span(section, "left", "right", SEAT_AREA_WIDTH);
        std::tie(item.top, item.bottom) =
            numbers.Span(section, "top", "bottom", SEAT_AREA_HEIGHT - SEAT_LABEL_HEIGHT);
        item.left1 = item.left;
        item.top1 = std::min(item.top + SEAT_BUTTON_SIZE, item.bottom);
        item.right1 = item.right;
        item.bottom1 = item.bottom + SEAT_LABEL_HEIGHT;
    }
    return g_seatCount;
}

bool SaveSeatIni(const QString& path, QString* error) {
    g_seatIniPath = path;
    QByteArray out;
    auto line = [&out](const QString& text) {
        out += text.toUtf8();
        out += "\r\n";
    };
    auto number = [&line](const char* key, int value) {
        line(QLatin1String(key) + QLatin1Char('=') + QString::number(value));
    };
    line(QLatin1Char('[') + kAppInfo + QLatin1Char(']'));
    number("count", g_seatCount);
    for (int n = 1; n <= g_seatCount; ++n) {
        const SeatItem& item = SeatAt(n);
        line(QLatin1Char('[') + SeatSection(n) + QLatin1Char(']'));
        line(QStringLiteral("caption=") + OneLine(item.caption));
        number("left", item.left);
        number("top", item.top);
        number("right", item.right);
        number("bottom", item.bottom);
        number("left1", item.left1);
        number("top1", item.top1);
        number("right1", item.right1);
        number("bottom1", item.bottom1);
    }
    QSaveFile file(path);
    // The steps stop at the first failure, and a short write counts as one, so commit replaces the
    // old file only with complete content.
    const bool ok = file.open(QIODevice::WriteOnly) && file.write(out) == out.size() && file.commit();
    if (!ok) {
        // The reason is read first because cancelWriting can set an error text of its own.
        if (error)
            *error = file.errorString();
        file.cancelWriting();
    }
    profile::Forget(path);
    return ok;
}

int AppendSeat(int left, int top, int right, int bottom) {
    if (g_seatCount >= MAX_SEATS)
        return 0;
    const int n = ++g_seatCount;
    SeatItem& item = SeatAt(n);
    // The slot must be empty beforehand: if slot 8 still held "8", the caption would become "88".
    // Code that lowers g_seatCount therefore has to clear the slots it gives up.
    item.caption += QString::number(n);
    item.left = left;
    item.top = top;
    item.right = right;
    item.bottom = bottom;
    item.left1 = left;
    item.top1 = bottom;
    item.right1 = right;
    item.bottom1 = bottom + SEAT_LABEL_HEIGHT;
    return n;
}

int SeatUnit(int n) {
    return text::WToI(SeatAt(n).caption);
}

int SeatFromButtonId(int id) {
    // 0x9001 gives seat 1 and 0x90FA seat 250; 0x9000 and 0x90FB both give 0, which is no seat
    // number.
    return id > SEAT_BUTTON_ID && id <= SEAT_LAST_CLICK_ID ? id - SEAT_BUTTON_ID : 0;
}
