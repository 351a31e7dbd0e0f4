#include "text_prefix.hpp"

namespace frelt {

std::string text_prefix(std::string_view text) {
    if (text.size() <= k_quoted_bytes) {
        return std::string(text);
    }
    std::size_t end = k_quoted_bytes;
    // Back to the first byte of a sequence: continuation bytes are 10xxxxxx.
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0U) == 0x80U) {
        --end;
    }
    return std::string(text.substr(0, end)) + "\u2026 (" + std::to_string(text.size()) + " bytes)";
}

}  // namespace frelt
