#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <vector>

#include "../result.hpp"

namespace frelt {

struct RgbaImage {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::vector<std::uint8_t> rgba;  // rows from the top, 4 bytes a pixel
};

// Says whether an image of the size a file claims may be decoded at all.
using ImageAdmission = std::function<Result<void>(std::uint32_t width, std::uint32_t height)>;

// The file without the ancillary chunks that do not change its pixels (text,
// time and other metadata), or nothing when it has none of them. An error when a chunk claims more
// bytes than the file holds.
Result<std::optional<std::vector<std::uint8_t>>> chunks_for_pixels(
    std::span<const std::uint8_t> file);

// Decodes a PNG file into straight (not premultiplied) RGBA, 8 bits a channel.
// Anything else is an error, and so is a size `admit` refuses: it is asked
// before any memory for the pixels is taken.
Result<RgbaImage> decode_png(std::span<const std::uint8_t> file, const ImageAdmission& admit);

}  // namespace frelt
