#pragma once

#include "../image/png_decode.hpp"
#include "../resources/resource_table.hpp"

namespace frelt {

// An image a page handed to the host (plugin:image), usable as a menu or tray
// icon: items that show it share its pixels, counted once (PixelBudget).
class ImageResource final : public Resource {
public:
    explicit ImageResource(std::shared_ptr<const RgbaImage> image) : m_image(std::move(image)) {}
    const RgbaImage& image() const { return *m_image; }
    const std::shared_ptr<const RgbaImage>& shared() const { return m_image; }

private:
    std::shared_ptr<const RgbaImage> m_image;
};

}  // namespace frelt
