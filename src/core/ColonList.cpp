/*
 * Turns colon-ended text into items and back; Join() writes the form both splitters read, so items
 * without a colon survive the round trip.
 */
#include "core/ColonList.h"

namespace colonlist {

int SplitInto(const QString& list, QString* out, int slotCount) {
    int next = 0;
    QString item;
    for (const QChar c : list) {
        if (c.unicode() == 0x003A) {
            // With two slots, "a:b:c:" stores "a" and "b", drops "c" and returns 2.
            if (next < slotCount)
                out[next++] = item;
            item.clear();
        } else {
            item.append(c);
        }
    }
    return next;
}

QStringList Split(const QString& list) {
    QStringList items;
    QString item;
    for (const QChar c : list) {
        if (c.unicode() == 0x003A) {
            items.append(item);
            item.clear();
        } else {
            item.append(c);
        }
    }
    return items;
}

QString Join(const QStringList& items) {
    QString list;
    for (const QString& item : items) {
        list += item;
        list += QChar(0x003A);
    }
    return list;
}

} // namespace colonlist
