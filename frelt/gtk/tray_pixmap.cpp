#include "tray_pixmap.hpp"

#include <gdk-pixbuf/gdk-pixbuf.h>

#include <algorithm>

#include "glib_handles.hpp"
#include "menu_widgets.hpp"

namespace frelt::gtk {

ArgbPixmap tray_pixmap(const RgbaImage& image) {
    if (image.width == 0 || image.height == 0 ||
        image.rgba.size() != std::size_t{image.width} * image.height * 4) {
        return {};
    }
    const std::uint32_t side = std::max(image.width, image.height);
    const std::uint8_t* rgba = image.rgba.data();
    std::uint32_t width = image.width;
    std::uint32_t height = image.height;
    std::size_t stride = std::size_t{width} * 4;
    GObjectPtr<GdkPixbuf> scaled;
    if (side > k_max_tray_icon_side) {
        width = std::max<std::uint32_t>(1, static_cast<std::uint32_t>(std::uint64_t{image.width} *
                                                                      k_max_tray_icon_side / side));
        height = std::max<std::uint32_t>(
            1,
            static_cast<std::uint32_t>(std::uint64_t{image.height} * k_max_tray_icon_side / side));
        auto full = GObjectPtr<GdkPixbuf>::adopt(pixbuf_from_rgba(image));
        scaled = GObjectPtr<GdkPixbuf>::adopt(gdk_pixbuf_scale_simple(
            full.get(), static_cast<int>(width), static_cast<int>(height), GDK_INTERP_BILINEAR));
        if (!scaled) {
            return {};
        }
        rgba = gdk_pixbuf_read_pixels(scaled.get());
        stride = static_cast<std::size_t>(gdk_pixbuf_get_rowstride(scaled.get()));
    }
    ArgbPixmap pixmap{static_cast<std::int32_t>(width), static_cast<std::int32_t>(height),
                      std::string(std::size_t{width} * height * 4, '\0')};
    auto* out = pixmap.argb.data();
    for (std::uint32_t y = 0; y < height; ++y) {
        const std::uint8_t* row = rgba + y * stride;
        for (std::uint32_t x = 0; x < width; ++x, out += 4) {
            const std::uint8_t* pixel = row + std::size_t{x} * 4;
            out[0] = static_cast<char>(pixel[3]);
            out[1] = static_cast<char>(pixel[0]);
            out[2] = static_cast<char>(pixel[1]);
            out[3] = static_cast<char>(pixel[2]);
        }
    }
    return pixmap;
}

}  // namespace frelt::gtk
