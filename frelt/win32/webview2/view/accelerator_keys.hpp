#pragma once

#include "state.hpp"

namespace frelt::win32::webview2 {

// Keys the browser process keeps while the web view has focus reach the
// window's menu accelerators as they would without the web view.
void watch_accelerator_keys(const StatePtr& state);

}  // namespace frelt::win32::webview2
