#pragma once

#include <windows.h>

#include <functional>

namespace frelt::win32::webview2 {

// Runs this thread's messages until `done` holds: the runtime answers its
// asynchronous calls through them. Messages `held_back` picks are not
// dispatched meanwhile but posted again, in their order, once the wait is
// over: the shell's own windows and the main loop's thread messages, so that
// nothing reaches the core while one of its calls waits here. A quit request
// met on the way is put back for the main loop and ends the wait early (false).
bool pump_messages_until(const std::function<bool()>& done,
                         const std::function<bool(const MSG&)>& held_back);

}  // namespace frelt::win32::webview2
