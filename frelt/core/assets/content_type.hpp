#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace frelt {

// The type for the requested path `path` (not the key that matched) and the
// bytes that will be sent. A ".svg" path goes by its extension alone; any
// other content is checked against the signature list first, and the
// extension decides when no signature (or only "text/plain") matches.
std::string_view content_type(std::string_view path, std::span<const std::uint8_t> content);

// The same rule for content whose signature type is already known (empty when
// none matched), as the build records it for each asset.
std::string_view content_type_of_sniffed(std::string_view path, std::string_view sniffed);

// The type of a path's extension: the text after its last "." (or all of it
// without one), compared case-sensitively; "text/html" when unknown.
std::string_view extension_content_type(std::string_view path);

}  // namespace frelt
