#pragma once

#include <string_view>

namespace frelt::scripts {

// The page-side bridge: defines the invoke operation on top of the backend's
// transport. Embedded from frelt/js at build time.
std::string_view bridge();

}  // namespace frelt::scripts
