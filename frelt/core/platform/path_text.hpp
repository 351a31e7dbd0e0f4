#pragma once

#include <string>
#include <string_view>

#include "path.hpp"

namespace frelt::platform {

// Paths to and from the UTF-8 text pages and configurations use. On Windows
// the system converts (a path is UTF-16 there): the standard library's own
// conversions would bring its whole locale machinery into the executable.
Path path_from_utf8(std::string_view text);
// The path as it is written natively ("\" between names on Windows).
std::string utf8_of(const Path& path);
// The path with "/" between names.
std::string generic_utf8_of(const Path& path);

}  // namespace frelt::platform
