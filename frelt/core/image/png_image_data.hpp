#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace frelt {

// The eight bytes every PNG file starts with.
inline constexpr std::size_t k_png_signature_size = 8;

// libpng inflates a file's compressed image data to its very end, even past
// the last row its header asks for (to warn that there was too much), so a
// small file of compressed zeros could cost minutes for one pixel. This gives
// the file with its image data cut to what the header needs, recompressed as
// one IDAT chunk, when it holds more; nothing when it does not (or when the
// data does not inflate, which libpng then reports itself). The header has
// been checked by libpng and its size admitted: at most that much is inflated.
std::optional<std::vector<std::uint8_t>> without_excess_image_data(
    std::span<const std::uint8_t> file);

}  // namespace frelt
