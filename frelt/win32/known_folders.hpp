#pragma once

#include <optional>

#include "../core/platform/path.hpp"
#include "win32_handles.hpp"

namespace frelt::win32 {

// A known folder of the current user (FOLDERID_LocalAppData, ...), or nothing
// when the system cannot say where it is.
std::optional<platform::Path> known_folder(const KNOWNFOLDERID& id);

}  // namespace frelt::win32
