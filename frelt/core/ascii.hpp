#pragma once

#include <string>
#include <string_view>

namespace frelt {

// Letters and case as addresses, policies and key names spell them: ASCII
// only, whatever the locale (GTK sets the user's).
constexpr bool is_ascii_letter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

constexpr char ascii_lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

inline std::string ascii_lower(std::string_view text) {
    std::string out(text);
    for (auto& c : out) {
        c = ascii_lower(c);
    }
    return out;
}

}  // namespace frelt
