#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "../result.hpp"

namespace frelt {

struct RgbaImage {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::vector<std::uint8_t> rgba;  // rows from the top, 4 bytes a pixel
};

// The largest image a page may hand the host, in bytes of RGBA pixels.
inline constexpr std::uint64_t k_max_image_bytes = 64ULL * 1024 * 1024;

// Decodes a PNG file into straight (not premultiplied) RGBA, 8 bits a channel.
// Anything else, or an image larger than k_max_image_bytes, is an error.
Result<RgbaImage> decode_png(std::span<const std::uint8_t> file);

}  // namespace frelt
