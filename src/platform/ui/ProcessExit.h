#pragma once
// Ending the process at once (the login's exit, the connect dialog's exit, the main
// window's exit). Goes through one replaceable function so that tests can see it:
// with a handler installed, ExitProcess calls it and returns, so callers write
// `ui::ExitProcess(0); return;`.
#include <functional>

namespace ui {

void ExitProcess(int code);
using ExitHandler = std::function<void(int code)>;
// Returns the handler that was in place; an empty handler restores the real exit.
ExitHandler SetExitHandler(ExitHandler handler);

} // namespace ui
