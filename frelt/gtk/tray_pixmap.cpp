#include "tray_pixmap.hpp"

#include <gdk-pixbuf/gdk-pixbuf.h>

#include <algorithm>

#include "glib_handles.hpp"
#include "menu_widgets.hpp"

namespace frelt::gtk {

GdkPixbuf* pixbuf_fitting(const RgbaImage& image, std::uint32_t side) {
    if (image.width == 0 || image.height == 0 ||
        image.rgba.size() != std::size_t{image.width} * image.height * 4) {
        return nullptr;
    }
    auto full = GObjectPtr<GdkPixbuf>::adopt(pixbuf_from_rgba(image));
    const std::uint32_t longest = std::max(image.width, image.height);
    if (longest <= side) {
        return full.detach();
    }
    const auto fit = [&](std::uint32_t length) {
        return std::max(1, static_cast<int>(std::uint64_t{length} * side / longest));
    };
    return gdk_pixbuf_scale_simple(full.get(), fit(image.width), fit(image.height),
                                   GDK_INTERP_BILINEAR);
}

ArgbPixmap tray_pixmap(const RgbaImage& image) {
    auto pixbuf = GObjectPtr<GdkPixbuf>::adopt(pixbuf_fitting(image, k_max_tray_icon_side));
    if (!pixbuf) {
        return {};
    }
    const int width = gdk_pixbuf_get_width(pixbuf.get());
    const int height = gdk_pixbuf_get_height(pixbuf.get());
    const auto stride = static_cast<std::size_t>(gdk_pixbuf_get_rowstride(pixbuf.get()));
    const std::uint8_t* rgba = gdk_pixbuf_read_pixels(pixbuf.get());
    ArgbPixmap pixmap{width, height,
                      std::string(static_cast<std::size_t>(width) * height * 4, '\0')};
    auto* out = pixmap.argb.data();
    for (int y = 0; y < height; ++y) {
        const std::uint8_t* row = rgba + static_cast<std::size_t>(y) * stride;
        for (int x = 0; x < width; ++x, out += 4) {
            const std::uint8_t* pixel = row + static_cast<std::size_t>(x) * 4;
            out[0] = static_cast<char>(pixel[3]);
            out[1] = static_cast<char>(pixel[0]);
            out[2] = static_cast<char>(pixel[1]);
            out[3] = static_cast<char>(pixel[2]);
        }
    }
    return pixmap;
}

}  // namespace frelt::gtk
