#pragma once

#include <string_view>

namespace frelt::win32::webview2::scripts {

// The page's end of the bridge on this runtime, embedded from js/ at build time.
std::string_view page_transport();

}  // namespace frelt::win32::webview2::scripts
