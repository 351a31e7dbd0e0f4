#include "image_limits.hpp"

#include <string>

namespace frelt {
namespace {

std::string mebibytes(std::uint64_t bytes) {
    return std::to_string(bytes / (1024ULL * 1024)) + " MiB";
}

}  // namespace

Result<void> admit_image(std::uint32_t width, std::uint32_t height, std::uint64_t held) {
    auto size = "an image of " + std::to_string(width) + " x " + std::to_string(height) + " pixels";
    std::uint64_t bytes = std::uint64_t{width} * height * 4;
    if (bytes > k_max_image_bytes) {
        return Error{size + " is larger than the host accepts (" + mebibytes(k_max_image_bytes) +
                     " of RGBA at most)"};
    }
    if (held + bytes > k_max_webview_image_bytes) {
        return Error{size + " does not fit beside the images this page already holds (" +
                     mebibytes(k_max_webview_image_bytes) +
                     " of RGBA at most for one web view); close some first"};
    }
    return {};
}

}  // namespace frelt
