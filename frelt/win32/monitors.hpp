#pragma once

#include <optional>
#include <vector>

#include "../core/runtime.hpp"
#include "win32_handles.hpp"

namespace frelt::win32 {

// A screen rectangle's size in physical pixels.
inline PhysicalSize size_of(const RECT& rect) {
    return {static_cast<std::uint32_t>(rect.right - rect.left),
            static_cast<std::uint32_t>(rect.bottom - rect.top)};
}

std::optional<Monitor> describe_monitor(HMONITOR monitor);
std::vector<Monitor> all_monitors();

}  // namespace frelt::win32
