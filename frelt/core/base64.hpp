#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace frelt {

// Standard base64 with padding.
std::string base64_encode(std::span<const std::uint8_t> bytes);
// The same text appended to `out`, for a caller that writes it into a larger
// text, and its length for `size` bytes.
void base64_append(std::span<const std::uint8_t> bytes, std::string& out);
constexpr std::size_t base64_size(std::size_t size) {
    return (size + 2) / 3 * 4;
}

// Accepts padded standard base64; anything else (bad characters, bad length,
// bits after the padding) gives nothing.
std::optional<std::vector<std::uint8_t>> base64_decode(std::string_view text);

}  // namespace frelt
