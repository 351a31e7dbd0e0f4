#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "../../core/result.hpp"

namespace frelt::gen {

// The window every packed stream declares.
inline constexpr int k_pack_window_bits = 22;

// Content stored without compression: uncompressed meta-blocks of at most
// 2^24 bytes each, then the empty last meta-block. Empty content is the
// one-byte empty stream 0x3B.
std::vector<std::uint8_t> stored_brotli_stream(std::span<const std::uint8_t> content);

// The stream a file is packed as: compressed at the highest quality with a
// 22-bit window, or stored when compression does not shrink it. Checked by
// decoding it again; an error if it does not give the content back.
Result<std::vector<std::uint8_t>> pack_brotli(std::span<const std::uint8_t> content);

}  // namespace frelt::gen
