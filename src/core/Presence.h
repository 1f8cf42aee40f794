#pragma once
// The answer of a check whether a row exists: yes, no, or cannot tell. A check whose
// database could not be read answers Unknown, never No: the action it guards is
// refused (the connection has already shown the one database message) and nothing is
// written, replaced or removed on a guess.
#include "platform/db/Recordset.h"

enum class Presence { No, Yes, Unknown };

// The answer of a query that asks for the rows: Unknown when the query failed.
inline Presence PresenceOf(const db::Recordset& rs) {
    if (!rs.IsOpen())
        return Presence::Unknown;
    return rs.IsEOF() ? Presence::No : Presence::Yes;
}
