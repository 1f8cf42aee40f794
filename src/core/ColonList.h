#pragma once
// The program's colon lists: "a:b:c:" — every item ends with ':' (U+003A only; the
// full-width '：' and characters such as U+673A are ordinary text). Used for results,
// candidates, key scores and the chart's lists.
//
// Splitting walks the text: characters collect into the current item, each ':' ends
// it. An item is taken only when its colon follows (text after the last colon is
// ignored); "::" gives an empty item; items beyond the last slot are dropped.
#include <QString>
#include <QStringList>

namespace colonlist {

// Splits into at most slotCount slots of out; slots the list does not reach are left
// as they were. Returns the number of slots written.
int SplitInto(const QString& list, QString* out, int slotCount);

// Every item of the list (the text after the last colon is ignored).
QStringList Split(const QString& list);

// The items joined, each followed by a colon ("a", "", "b" -> "a::b:").
QString Join(const QStringList& items);

// Whether the text holds the list separator (such text cannot be one item).
inline bool HasSeparator(const QString& text) {
    return text.contains(QChar(0x003A));
}

} // namespace colonlist
