#include "control_chars.hpp"

#include <array>
#include <cstdio>

namespace frelt {

std::string ControlChar::described() const {
    std::array<char, 8> code{};
    std::snprintf(code.data(), code.size(), "0x%02X", byte);
    return "a control character (" + std::string(code.data()) + " at byte " +
           std::to_string(offset) + ")";
}

std::optional<ControlChar> first_control_char(std::string_view text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        auto byte = static_cast<unsigned char>(text[i]);
        if (byte < 0x20 || byte == 0x7f) {
            return ControlChar{i, byte};
        }
        if (byte == 0xc2 && i + 1 < text.size()) {
            auto next = static_cast<unsigned char>(text[i + 1]);
            if (next >= 0x80 && next <= 0x9f) {
                return ControlChar{i, byte};
            }
        }
    }
    return std::nullopt;
}

}  // namespace frelt
