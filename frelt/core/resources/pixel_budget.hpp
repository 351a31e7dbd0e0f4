#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "../image/png_decode.hpp"

namespace frelt {

// Every decoded pixel a web view has the host keep: its images, menu icons and
// tray icons, counted against one budget (image_limits.hpp). An image is
// counted once however many items show it, and for as long as any of them
// keeps it, also after the page closed the image it came from.
class PixelBudget {
public:
    PixelBudget() : m_ledger(std::make_shared<Ledger>()) {}

    // Asks whether a width x height image may join what `webview` holds, before
    // anything is decoded; the error says which limit it is past.
    ImageAdmission admission(std::string_view webview) const;
    // The image, counted against the web view's budget until its last holder
    // lets go. Admit its size first.
    std::shared_ptr<const RgbaImage> hold(std::string_view webview, RgbaImage image);
    std::uint64_t held(std::string_view webview) const;

private:
    struct Ledger {
        std::map<std::string, std::uint64_t, std::less<>> held;
    };
    std::shared_ptr<Ledger> m_ledger;
};

}  // namespace frelt
