#include "prep/InsertDate.h"

namespace {

PrepClock& Clock() {
    static PrepClock clock;
    return clock;
}

QString Key(const QDateTime& t) {
    return t.toString(QStringLiteral("yyyyMMddHHmmss"));
}

} // namespace

QString FreeInsertDate(const QDateTime& now, const std::function<Presence(const QString&)>& taken) {
    QDateTime t = now;
    QString key = Key(t);
    if (!taken)
        return key;
    // A day of taken seconds is far beyond anything an operator can make; the bound
    // only keeps a broken predicate from looping for ever.
    for (int step = 0; step < 86400; ++step) {
        const Presence p = taken(key);
        if (p == Presence::Unknown)
            return QString();
        if (p == Presence::No)
            break;
        t = t.addSecs(1);
        key = Key(t);
    }
    return key;
}

bool IsInsertDate(const QString& text) {
    if (text.size() != 14)
        return false;
    for (const QChar c : text)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

PrepClock SetPrepClock(PrepClock clock) {
    PrepClock old = std::move(Clock());
    Clock() = std::move(clock);
    return old;
}

QDateTime PrepNow() {
    return Clock() ? Clock()() : QDateTime::currentDateTime();
}
