#pragma once

#include "state.hpp"

namespace frelt::win32::webview2 {

// The command bridge over the runtime's web messages: calls the top-level
// document posts go to the core and are answered there; a frame's call gets
// a refusal.
void watch_web_messages(const StatePtr& state);
void watch_frame_messages(ICoreWebView2& webview);

}  // namespace frelt::win32::webview2
