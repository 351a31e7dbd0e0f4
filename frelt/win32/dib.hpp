#pragma once

#include "../core/icon.hpp"
#include "../core/result.hpp"
#include "win32_handles.hpp"

namespace frelt::win32 {

// How a 32-bit DIB carries alpha: icons take it straight, menu item bitmaps
// (drawn with alpha blending) premultiplied into the colour.
enum class Alpha { straight, premultiplied };

// A top-down 32-bit BGRA DIB section holding `image`'s pixels.
Result<BitmapHandle> make_dib(const Icon& image, Alpha alpha);

}  // namespace frelt::win32
