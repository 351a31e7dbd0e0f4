#pragma once

#include <string_view>

namespace frelt::scripts {

// The page-side bridge: defines the invoke operation on top of the backend's
// transport. Embedded from frelt/js at build time.
std::string_view bridge();

// The opener's link-click handler: sends links that would leave the page to
// the system's default handler.
std::string_view opener_links();

}  // namespace frelt::scripts
