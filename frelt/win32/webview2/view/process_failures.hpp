#pragma once

#include "state.hpp"

namespace frelt::win32::webview2 {

// A page's content process or the browser process that ended: the core
// decides what the window shows next.
void watch_process_failures(const StatePtr& state);

}  // namespace frelt::win32::webview2
