#pragma once

#include "state.hpp"

namespace frelt::win32::webview2 {

// Navigations of the top document and of its frames, and requests for new
// windows, go through the core's rule; the core hears of each new document.
void watch_navigation(const StatePtr& state);
void watch_page_loads(const StatePtr& state);

}  // namespace frelt::win32::webview2
