/*
 * Sends a request to end the process through one replaceable handler, and falls back to std::exit
 * when none is installed.
 */
#include "platform/ui/ProcessExit.h"

#include <cstdlib>
#include <utility>

namespace ui {
namespace {
ExitHandler& Current() {
    static ExitHandler h;
    return h;
}
} // namespace

void ExitProcess(int code) {
    if (const auto& h = Current()) {
        h(code);
        return;
    }
    std::exit(code);
}

ExitHandler SetExitHandler(ExitHandler handler) {
    return std::exchange(Current(), std::move(handler));
}

} // namespace ui
