#pragma once

#include <gdk-pixbuf/gdk-pixbuf.h>

#include <cstdint>
#include <string>

#include "../core/image/png_decode.hpp"

namespace frelt::gtk {

// The largest side of a tray icon as the desktop is sent it: panels draw
// icons of 16 to 64 pixels, so this leaves room for a scale of four and
// keeps one answer to a host at 256 KiB whatever the page decoded.
inline constexpr std::uint32_t k_max_tray_icon_side = 256;

// The largest side of a tray menu item's icon as the desktop is sent it:
// menus draw 16 pixels, and a menu of the most items with an icon each stays
// far below what one bus message may carry.
inline constexpr std::uint32_t k_max_tray_menu_icon_side = 64;

// The image as a pixbuf no larger than `side` on either side, its shape
// kept (a smaller one keeps its size); null for an image that is not whole.
GdkPixbuf* pixbuf_fitting(const RgbaImage& image, std::uint32_t side);

// A tray icon as the StatusNotifierItem protocol carries it: ARGB32 in
// network byte order, rows from the top.
struct ArgbPixmap {
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::string argb;
};

// The image scaled down to fit k_max_tray_icon_side, its shape kept (a
// smaller one is sent as it is); empty for an image that is not whole.
ArgbPixmap tray_pixmap(const RgbaImage& image);

}  // namespace frelt::gtk
