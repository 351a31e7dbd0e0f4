#pragma once

#include <string_view>

namespace frelt::win32::webview2::scripts {

// The page's end of the bridge on this runtime, embedded at build time: the
// shell's call framing (frelt/js) joined with this host's link (js/).
std::string_view page_transport();

}  // namespace frelt::win32::webview2::scripts
