#include "page_origin.hpp"

#include <optional>

namespace frelt {

namespace {

constexpr std::string_view k_opaque = "null";

char to_lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

std::string lower(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        c = to_lower(c);
    }
    return out;
}

bool is_scheme(std::string_view text) {
    auto alpha = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); };
    if (text.empty() || !alpha(text[0])) {
        return false;
    }
    for (char c : text) {
        if (!alpha(c) && !(c >= '0' && c <= '9') && c != '+' && c != '-' && c != '.') {
            return false;
        }
    }
    return true;
}

std::optional<unsigned> default_port(std::string_view scheme) {
    if (scheme == "http" || scheme == "ws") {
        return 80;
    }
    if (scheme == "https" || scheme == "wss") {
        return 443;
    }
    return std::nullopt;
}

// The port digits as a number; nothing when they are not a valid port.
std::optional<unsigned> parse_port(std::string_view digits) {
    unsigned value = 0;
    for (char c : digits) {
        if (c < '0' || c > '9') {
            return std::nullopt;
        }
        value = value * 10 + static_cast<unsigned>(c - '0');
        if (value > 65535) {
            return std::nullopt;
        }
    }
    return value;
}

}  // namespace

std::string page_origin(std::string_view address) {
    auto colon = address.find(':');
    if (colon == std::string_view::npos || !is_scheme(address.substr(0, colon))) {
        return std::string(k_opaque);
    }
    std::string scheme = lower(address.substr(0, colon));
    std::string_view rest = address.substr(colon + 1);
    if (scheme == "data" || !rest.starts_with("//")) {
        return std::string(k_opaque);
    }
    rest.remove_prefix(2);
    std::string_view authority = rest.substr(0, rest.find_first_of("/?#\\"));
    if (auto at = authority.rfind('@'); at != std::string_view::npos) {
        authority.remove_prefix(at + 1);  // user information is not part of the origin
    }
    std::string_view host = authority;
    std::string_view port;
    std::size_t host_end = 0;
    if (authority.starts_with('[')) {
        host_end = authority.find(']');
        if (host_end == std::string_view::npos) {
            return std::string(k_opaque);
        }
        ++host_end;
    } else {
        host_end = authority.find(':');
    }
    if (host_end != std::string_view::npos && host_end < authority.size()) {
        host = authority.substr(0, host_end);
        std::string_view after = authority.substr(host_end);
        if (!after.starts_with(':')) {
            return std::string(k_opaque);  // "[::1]x"
        }
        port = after.substr(1);
    }
    if (host.empty()) {
        return std::string(k_opaque);
    }
    std::string origin = scheme + "://" + lower(host);
    if (!port.empty()) {
        auto number = parse_port(port);
        if (!number) {
            return std::string(k_opaque);
        }
        if (number != default_port(scheme)) {
            origin += ':';
            origin += std::to_string(*number);
        }
    }
    return origin;
}

}  // namespace frelt
