#pragma once

#include "state.hpp"

namespace frelt::win32::webview2 {

// The command bridge over the runtime's web messages: the texts the top-level
// document posts go to the core as they are, with the document's token, and
// the core's answer texts come back as they are; a frame's text gets the
// core's refusal.
void watch_web_messages(const StatePtr& state);
void watch_frame_messages(const StatePtr& state);

}  // namespace frelt::win32::webview2
