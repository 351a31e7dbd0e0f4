#pragma once

#include "state.hpp"

namespace frelt::win32::webview2 {

// Every request for the app-local origin is answered by the core's request
// table, never by the network.
void watch_resource_requests(const StatePtr& state);

}  // namespace frelt::win32::webview2
