#pragma once

#include "../../../core/result.hpp"
#include "../../../core/window_config.hpp"
#include "../core_webview.hpp"

namespace frelt::win32::webview2 {

// The runtime's settings as the window's configuration asks for them. Every
// setting the runtime has must take: its error names the one that did not.
// A setting of a later interface that an older runtime lacks keeps that
// runtime's own behaviour.
Result<void> apply_settings(ICoreWebView2& webview, const WindowConfig& config);

}  // namespace frelt::win32::webview2
