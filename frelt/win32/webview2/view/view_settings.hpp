#pragma once

#include "../../../core/window_config.hpp"
#include "../core_webview.hpp"

namespace frelt::win32::webview2 {

// The runtime's settings as the window's configuration asks for them.
void apply_settings(ICoreWebView2& webview, const WindowConfig& config);

}  // namespace frelt::win32::webview2
