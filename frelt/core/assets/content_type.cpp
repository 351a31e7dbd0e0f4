#include "content_type.hpp"

#include "content_signatures.hpp"

namespace frelt {

namespace {

struct ExtensionType {
    std::string_view extension;
    std::string_view type;
};

constexpr ExtensionType k_extensions[] = {
    {"css", "text/css"},
    {"less", "text/css"},
    {"sass", "text/css"},
    {"styl", "text/css"},
    {"csv", "text/csv"},
    {"html", "text/html"},
    {"ico", "image/vnd.microsoft.icon"},
    {"js", "text/javascript"},
    {"mjs", "text/javascript"},
    {"json", "application/json"},
    {"jsonld", "application/ld+json"},
    {"mp4", "video/mp4"},
    {"bin", "application/octet-stream"},
    {"rtf", "application/rtf"},
    {"svg", "image/svg+xml"},
    {"txt", "text/plain"},
};

constexpr std::string_view k_unknown_extension = "text/html";

}  // namespace

std::string_view extension_content_type(std::string_view path) {
    auto dot = path.rfind('.');
    std::string_view extension = dot == std::string_view::npos ? path : path.substr(dot + 1);
    for (const auto& entry : k_extensions) {
        if (entry.extension == extension) {
            return entry.type;
        }
    }
    return k_unknown_extension;
}

std::string_view content_type_of_sniffed(std::string_view path, std::string_view sniffed) {
    if (path.ends_with(".svg") || sniffed.empty() || sniffed == "text/plain") {
        return extension_content_type(path);
    }
    return sniffed;
}

std::string_view content_type(std::string_view path, std::span<const std::uint8_t> content) {
    // An SVG path is not examined at all.
    if (path.ends_with(".svg")) {
        return extension_content_type(path);
    }
    return content_type_of_sniffed(path, sniff_content_type(content).value_or(std::string_view()));
}

}  // namespace frelt
