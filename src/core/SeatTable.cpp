/*
 * Keeps the room's seats in one global array with a count and moves them to and from an ini file.
 * Seats are numbered from 1, and SeatAt turns a number into an array element for the other
 * functions. LoadSeatIni replaces the seats in use, AppendSeat adds one behind them, and
 * SaveSeatIni writes exactly the seats that g_seatCount covers. Nothing here locks the globals, so
 * callers must not use them from several threads at once.
 */
#include "core/SeatTable.h"

#include <QSaveFile>
#include <algorithm>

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

int LoadSeatIni(const QString& path) {
    g_seatIniPath = path;
    // Must run before the count is replaced, since the old count tells which slots were filled.
    EmptySeatItems(1, g_seatCount);
    // A count above the table's 255 slots keeps the first 255 seats.
    g_seatCount = std::clamp(profile::GetInt(path, kAppInfo, QStringLiteral("count"), 0), 0, MAX_SEATS);
    for (int n = 1; n <= g_seatCount; ++n) {
        const QString section = SeatSection(n);
        SeatItem& item = SeatAt(n);
        item.caption = profile::GetString(path, section, QStringLiteral("caption"), QString(), 255);
        item.left = profile::GetInt(path, section, QStringLiteral("left"), 0);
        item.top = profile::GetInt(path, section, QStringLiteral("top"), 0);
        item.right = profile::GetInt(path, section, QStringLiteral("right"), 0);
        item.bottom = profile::GetInt(path, section, QStringLiteral("bottom"), 0);
        item.left1 = item.left;
        // A button from top 0 to bottom 42 gets a label from 42 to 57, the same as AppendSeat
        // computes for a button of that height.
        item.top1 = item.top + SEAT_BUTTON_SIZE;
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
