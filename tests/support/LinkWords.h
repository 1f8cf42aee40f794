#pragma once
// What tests of the link count: the word that polls a unit, the replies of all units,
// and the link's ticks between two frames the central unit received.
#include <QList>
#include <cstdint>
#include <gtest/gtest.h>

#include "core/ConfApp.h"
#include "link/LinkProtocol.h"

namespace testsupport {

// The word that polls one unit.
inline int Poll(int unit) {
    return LinkUnitWord(LINK_CMD_POLL_UNIT, unit);
}

// The replies of all units so far.
inline uint64_t AllReplies() {
    uint64_t n = 0;
    for (uint32_t r : theApp.m_unitReplies)
        n += r;
    return n;
}

// The most ticks the link runs in ms milliseconds. A time the program takes is bounded
// in ticks, not in milliseconds: a busy machine runs fewer ticks in a second, never
// more, so the bound holds at any pace and still catches a wait for replies.
inline uint64_t TicksIn(int ms) {
    return uint64_t(ms / LINK_TICK_FAST_MS + 1);
}

// The link's ticks between two frames, both found; frameTicks holds the link's tick
// count at each frame, in the order of the central unit's frames.
inline uint64_t TicksBetween(const QList<uint64_t>& frameTicks, int from, int to) {
    if (from < 0 || to < 0 || from >= frameTicks.size() || to >= frameTicks.size()) {
        ADD_FAILURE() << "no frame " << from << " or " << to << " among " << frameTicks.size();
        return 0;
    }
    return frameTicks[to] - frameTicks[from];
}

} // namespace testsupport
