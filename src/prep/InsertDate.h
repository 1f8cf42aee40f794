#pragma once
// The record key of new meetings and motions: the creation time, local, as 14 digits
// "yyyyMMddHHmmss". Two records made within one second would share a key, so a taken
// second steps on by one second until a free one is found.
#include <QDateTime>
#include <QString>
#include <functional>

#include "core/Presence.h"

// The key for the time now, or the first later second that taken() answers No for.
// Empty when taken() cannot tell (Unknown): no key is given on a guess.
QString FreeInsertDate(const QDateTime& now, const std::function<Presence(const QString&)>& taken);

// Whether the text is a key of that form (14 digits 0-9).
bool IsInsertDate(const QString& text);

// The clock the pages read (replaceable so that tests can fix the time; an empty
// function restores the system clock). Returns the function that was in place.
using PrepClock = std::function<QDateTime()>;
PrepClock SetPrepClock(PrepClock clock);
QDateTime PrepNow();
