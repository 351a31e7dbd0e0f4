#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace frelt {

// A file signature: the content type it gives and the test on the content.
struct ContentSignature {
    std::string_view type;
    bool (*matches)(std::span<const std::uint8_t> content);
};

// The ordered signature list: executables and application formats, e-books,
// images, video, audio, fonts, office documents, archives, then the three text
// signatures (HTML, XML, shell script). Order matters where signatures
// overlap (an e-book or office document is also a zip archive).
std::span<const ContentSignature> content_signatures();

// The type of the first signature that matches; empty content matches none.
std::optional<std::string_view> sniff_content_type(std::span<const std::uint8_t> content);

}  // namespace frelt
