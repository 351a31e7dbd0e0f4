#pragma once

#include <cstdint>

#include "../result.hpp"

namespace frelt {

// Decoded pixels a page may have the host keep, in bytes of RGBA. A page's
// images are icons and pictures for windows, trays and menus: 2048 x 2048 is
// far beyond any of them, and a web view keeps at most four of that size (or
// thousands of icons). A small PNG file can claim a large size, so the limits
// are checked on the claimed size, before any pixel is decoded.
inline constexpr std::uint64_t k_max_image_bytes = 16ULL * 1024 * 1024;
inline constexpr std::uint64_t k_max_webview_image_bytes = 64ULL * 1024 * 1024;

// Whether a width x height image may join the `held` bytes of images its web
// view already keeps.
Result<void> admit_image(std::uint32_t width, std::uint32_t height, std::uint64_t held);

}  // namespace frelt
