#pragma once

#include <optional>
#include <vector>

#include "../core/runtime.hpp"
#include "win32_handles.hpp"

namespace frelt::win32 {

std::optional<Monitor> describe_monitor(HMONITOR monitor);
std::vector<Monitor> all_monitors();

}  // namespace frelt::win32
