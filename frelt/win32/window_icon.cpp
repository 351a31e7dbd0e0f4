#include "window_icon.hpp"

#include <cstdint>
#include <vector>

namespace frelt::win32 {

Result<IconHandle> make_icon(const Icon& icon) {
    const std::size_t pixels = std::size_t{icon.width} * icon.height;
    if (icon.width == 0 || icon.height == 0 || icon.rgba.size() != pixels * 4) {
        return Error{"the icon's pixels do not match its size"};
    }
    BITMAPV5HEADER header{};
    header.bV5Size = sizeof(header);
    header.bV5Width = static_cast<LONG>(icon.width);
    // Negative: rows from the top, as the icon stores them.
    header.bV5Height = -static_cast<LONG>(icon.height);
    header.bV5Planes = 1;
    header.bV5BitCount = 32;
    header.bV5Compression = BI_BITFIELDS;
    header.bV5RedMask = 0x00FF0000;
    header.bV5GreenMask = 0x0000FF00;
    header.bV5BlueMask = 0x000000FF;
    header.bV5AlphaMask = 0xFF000000;

    void* bits = nullptr;
    auto colour = BitmapHandle::adopt(CreateDIBSection(
        nullptr, reinterpret_cast<BITMAPINFO*>(&header),  // NOLINT: a V5 header is a BITMAPINFO
        DIB_RGB_COLORS, &bits, nullptr, 0));
    if (!colour || bits == nullptr) {
        return Error{"cannot create the icon's bitmap: " +
                     platform::describe_system_error(GetLastError())};
    }
    // RGBA to the BGRA of a 32-bit DIB; icons take straight (not premultiplied) alpha.
    auto* out = static_cast<std::uint8_t*>(bits);
    for (std::size_t i = 0; i < pixels; ++i) {
        out[i * 4 + 0] = icon.rgba[i * 4 + 2];
        out[i * 4 + 1] = icon.rgba[i * 4 + 1];
        out[i * 4 + 2] = icon.rgba[i * 4 + 0];
        out[i * 4 + 3] = icon.rgba[i * 4 + 3];
    }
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
