#include "launch_url.hpp"

#include <algorithm>
#include <array>
#include <cstdio>
#include <string>

namespace frelt {
namespace {

bool is_alpha(char ch) {
    return (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z');
}

bool is_digit(char ch) {
    return ch >= '0' && ch <= '9';
}

// The byte offset of the first control character, or npos. C1 controls are
// U+0080 to U+009F, encoded in UTF-8 as 0xC2 0x80 to 0xC2 0x9F.
std::size_t first_control(std::string_view text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        auto byte = static_cast<unsigned char>(text[i]);
        if (byte < 0x20 || byte == 0x7f) {
            return i;
        }
        if (byte == 0xc2 && i + 1 < text.size()) {
            auto next = static_cast<unsigned char>(text[i + 1]);
            if (next >= 0x80 && next <= 0x9f) {
                return i;
            }
        }
    }
    return std::string_view::npos;
}

// scheme = ALPHA *( ALPHA / DIGIT / "+" / "-" / "." ), then ":". Returns the
// scheme's length, or 0 when the text does not start with one.
std::size_t scheme_length(std::string_view url) {
    if (url.empty() || !is_alpha(url[0])) {
        return 0;
    }
    for (std::size_t i = 1; i < url.size(); ++i) {
        char ch = url[i];
        if (ch == ':') {
            return i;
        }
        if (!is_alpha(ch) && !is_digit(ch) && ch != '+' && ch != '-' && ch != '.') {
            return 0;
        }
    }
    return 0;
}

// Schemes whose addresses always name a host ("http:///x" names none).
bool needs_host(std::string_view scheme) {
    constexpr std::array<std::string_view, 5> k_schemes{"http", "https", "ws", "wss", "ftp"};
    for (auto known : k_schemes) {
        if (scheme.size() == known.size() &&
            std::equal(scheme.begin(), scheme.end(), known.begin(),
                       [](char a, char b) { return (a | 0x20) == b; })) {
            return true;
        }
    }
    return false;
}

// The host of "//[userinfo@]host[:port]..." after the scheme's colon. As URL
// parsers do for these schemes, any run of slashes and backslashes leads in.
std::string_view authority_host(std::string_view rest) {
    auto start = rest.find_first_not_of("/\\");
    if (start == std::string_view::npos) {
        return {};
    }
    rest = rest.substr(start);
    auto authority = rest.substr(0, rest.find_first_of("/?#\\"));
    if (auto at = authority.rfind('@'); at != std::string_view::npos) {
        authority = authority.substr(at + 1);
    }
    if (!authority.starts_with('[')) {
        authority = authority.substr(0, authority.rfind(':'));
    }
    return authority;
}

Error not_absolute(std::string_view url) {
    return Error{"`" + std::string(url) + "` is not an absolute URL"};
}

}  // namespace

Result<void> check_launch_url(std::string_view url) {
    if (auto at = first_control(url); at != std::string_view::npos) {
        std::array<char, 8> code{};
        std::snprintf(code.data(), code.size(), "0x%02X", static_cast<unsigned char>(url[at]));
        return Error{"the address holds a control character (" + std::string(code.data()) +
                     " at byte " + std::to_string(at) + ") and is not opened"};
    }
    auto scheme = scheme_length(url);
    if (scheme == 0 || scheme + 1 == url.size()) {
        return not_absolute(url);
    }
    auto rest = url.substr(scheme + 1);
    if (needs_host(url.substr(0, scheme)) && authority_host(rest).empty()) {
        return not_absolute(url);
    }
    return {};
}

}  // namespace frelt
