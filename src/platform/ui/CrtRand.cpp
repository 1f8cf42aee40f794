#include "platform/ui/CrtRand.h"

#include <atomic>
#include <cstdint>

namespace ui {

namespace {
std::atomic<uint32_t> g_state{1};
}

int Rand() {
    uint32_t old = g_state.load(std::memory_order_relaxed);
    uint32_t next;
    do {
        next = old * 214013u + 2531011u;
    } while (!g_state.compare_exchange_weak(old, next, std::memory_order_relaxed));
    return int((next >> 16) & 0x7FFF);
}

void SRand(unsigned seed) {
    g_state.store(seed, std::memory_order_relaxed);
}

} // namespace ui
