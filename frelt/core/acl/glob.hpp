#pragma once

#include <string_view>

namespace frelt {

// Matches `text` as a whole against `pattern`, byte for byte: "*" stands for
// any run of bytes ("/" included), "?" for exactly one byte. Runs in
// O(pattern x text) at worst, whatever the input.
bool glob_match(std::string_view pattern, std::string_view text);

}  // namespace frelt
