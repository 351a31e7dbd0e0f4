#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace frelt {

// How much of a text a message quotes: a page may send megabytes where a
// name is expected, and an error that echoes all of it costs as much again
// at every step it travels.
inline constexpr std::size_t k_quoted_bytes = 64;

// The text itself when it is short; else its first k_quoted_bytes (never
// cutting a UTF-8 sequence in two) and "… (N bytes)".
std::string text_prefix(std::string_view text);

}  // namespace frelt
