#pragma once

#include "../core/icon.hpp"
#include "../core/result.hpp"
#include "win32_handles.hpp"

namespace frelt::win32 {

// A 32-bit colour icon with the picture's own size and alpha.
Result<IconHandle> make_icon(const Icon& icon);

}  // namespace frelt::win32
