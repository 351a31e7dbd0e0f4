#include "window_icon.hpp"

#include <cstdint>
#include <vector>

#include "dib.hpp"

namespace frelt::win32 {

Result<IconHandle> make_icon(const Icon& icon) {
    const std::size_t pixels = std::size_t{icon.width} * icon.height;
    if (icon.width == 0 || icon.height == 0 || icon.rgba.size() != pixels * 4) {
        return Error{"the icon's pixels do not match its size"};
    }
    // Icons take straight (not premultiplied) alpha.
    FRELT_TRY(auto colour, make_dib(icon, Alpha::straight));
    // The alpha channel decides where the colour shows; an all-zero mask keeps
    // drawing paths that ignore alpha from punching holes into it.
    const std::size_t mask_row = (std::size_t{icon.width} + 15) / 16 * 2;
    std::vector<std::uint8_t> mask_bits(mask_row * icon.height, 0);
    auto mask = BitmapHandle::adopt(CreateBitmap(
        static_cast<int>(icon.width), static_cast<int>(icon.height), 1, 1, mask_bits.data()));
    ICONINFO info{};
    info.fIcon = TRUE;
    info.hbmColor = colour.get();
    info.hbmMask = mask.get();
    auto made = IconHandle::adopt(CreateIconIndirect(&info));
    if (!made) {
        return Error{"cannot create the window icon: " +
                     platform::describe_system_error(GetLastError())};
    }
    return made;
}

}  // namespace frelt::win32
