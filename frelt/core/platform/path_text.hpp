#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace frelt::platform {

// Paths to and from the UTF-8 text pages and configurations use. On Windows
// the system converts (a path is UTF-16 there): the standard library's own
// conversions would bring its whole locale machinery into the executable.
std::filesystem::path path_from_utf8(std::string_view text);
// The path as it is written natively ("\" between names on Windows).
std::string utf8_of(const std::filesystem::path& path);
// The path with "/" between names.
std::string generic_utf8_of(const std::filesystem::path& path);

}  // namespace frelt::platform
