#include "dib.hpp"

#include <cstdint>

namespace frelt::win32 {

Result<BitmapHandle> make_dib(const Icon& image, Alpha alpha) {
    const std::size_t pixels = std::size_t{image.width} * image.height;
    if (image.width == 0 || image.height == 0 || image.rgba.size() != pixels * 4) {
        return Error{"the image's pixels do not match its size"};
    }
    BITMAPV5HEADER header{};
    header.bV5Size = sizeof(header);
    header.bV5Width = static_cast<LONG>(image.width);
    // Negative: rows from the top, as the image stores them.
    header.bV5Height = -static_cast<LONG>(image.height);
    header.bV5Planes = 1;
    header.bV5BitCount = 32;
    header.bV5Compression = BI_BITFIELDS;
    header.bV5RedMask = 0x00FF0000;
    header.bV5GreenMask = 0x0000FF00;
    header.bV5BlueMask = 0x000000FF;
    header.bV5AlphaMask = 0xFF000000;

    void* bits = nullptr;
    auto made = BitmapHandle::adopt(CreateDIBSection(
        nullptr, reinterpret_cast<BITMAPINFO*>(&header),  // NOLINT: a V5 header is a BITMAPINFO
        DIB_RGB_COLORS, &bits, nullptr, 0));
    if (!made || bits == nullptr) {
        return Error{"cannot create a bitmap: " + platform::describe_system_error(GetLastError())};
    }
    auto* out = static_cast<std::uint8_t*>(bits);
    for (std::size_t i = 0; i < pixels; ++i) {
        const std::uint8_t a = image.rgba[i * 4 + 3];
        const auto scaled = [&](std::uint8_t c) {
            return alpha == Alpha::straight ? c : static_cast<std::uint8_t>((c * a + 127) / 255);
        };
        out[i * 4 + 0] = scaled(image.rgba[i * 4 + 2]);
        out[i * 4 + 1] = scaled(image.rgba[i * 4 + 1]);
        out[i * 4 + 2] = scaled(image.rgba[i * 4 + 0]);
        out[i * 4 + 3] = a;
    }
    return made;
}

}  // namespace frelt::win32
