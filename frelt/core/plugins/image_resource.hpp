#pragma once

#include "png_decode.hpp"
#include "resource_table.hpp"

namespace frelt {

// An image a page handed to the host (plugin:image), usable as a menu or tray icon.
class ImageResource final : public Resource {
public:
    explicit ImageResource(RgbaImage image) : m_image(std::move(image)) {}
    const RgbaImage& image() const { return m_image; }
    std::uint64_t held_bytes() const override { return m_image.rgba.size(); }

private:
    RgbaImage m_image;
};

}  // namespace frelt
