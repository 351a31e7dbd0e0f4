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

// Accepts padded standard base64; anything else (bad characters, bad length,
// bits after the padding) gives nothing.
std::optional<std::vector<std::uint8_t>> base64_decode(std::string_view text);

}  // namespace frelt
