#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace frelt {

bool is_valid_utf8(std::span<const std::uint8_t> bytes);

// The bytes read as UTF-8, with every maximal invalid subsequence replaced by
// U+FFFD (the replacement practice of the Unicode standard and of browsers).
std::string utf8_lossy(std::string_view bytes);

// The same, in place; valid text is left untouched and not copied.
void make_utf8_lossy(std::vector<std::uint8_t>& bytes);

}  // namespace frelt
