#pragma once

#include <functional>

namespace frelt::win32::webview2 {

// Runs this thread's messages until `done` holds: the runtime answers its
// asynchronous calls through them. A quit request met on the way is put back
// for the main loop and ends the wait early (false).
bool pump_messages_until(const std::function<bool()>& done);

}  // namespace frelt::win32::webview2
