#pragma once

#include <cstdint>
#include <span>

namespace frelt {

// An RGBA image, 8 bits per channel, rows from the top, not premultiplied.
// The pixels are borrowed: the default window icon points into read-only data.
struct Icon {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::span<const std::uint8_t> rgba;
};

}  // namespace frelt
