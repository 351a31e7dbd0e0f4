#include "url_origin.hpp"

#include <charconv>
#include <utility>

#include "../ascii.hpp"

namespace frelt {
namespace {

bool is_scheme(std::string_view text) {
    auto alpha = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); };
    if (text.empty() || !alpha(text.front())) {
        return false;
    }
    for (char c : text) {
        if (!alpha(c) && !(c >= '0' && c <= '9') && c != '+' && c != '-' && c != '.') {
            return false;
        }
    }
    return true;
}

struct Authority {
    std::string_view host;
    std::string_view port;
};

// Splits "host[:port]" or "[v6]:port"; nothing for "[v6" or "[v6]x".
std::optional<Authority> split_authority(std::string_view authority) {
    if (authority.starts_with('[')) {
        auto close = authority.find(']');
        if (close == std::string_view::npos) {
            return std::nullopt;
        }
        auto after = authority.substr(close + 1);
        if (!after.empty() && after.front() != ':') {
            return std::nullopt;
        }
        return Authority{authority.substr(0, close + 1), after.empty() ? after : after.substr(1)};
    }
    auto colon = authority.find(':');
    if (colon == std::string_view::npos) {
        return Authority{authority, {}};
    }
    return Authority{authority.substr(0, colon), authority.substr(colon + 1)};
}

}  // namespace

std::optional<std::string> url_scheme(std::string_view url) {
    auto colon = url.find(':');
    if (colon == std::string_view::npos || !is_scheme(url.substr(0, colon))) {
        return std::nullopt;
    }
    return ascii_lower(url.substr(0, colon));
}

std::optional<UrlOrigin> parse_url_origin(std::string_view url) {
    auto scheme = url_scheme(url);
    if (!scheme) {
        return std::nullopt;
    }
    auto rest = url.substr(scheme->size() + 1);
    if (!rest.starts_with("//")) {
        return std::nullopt;
    }
    rest.remove_prefix(2);
    auto authority = rest.substr(0, rest.find_first_of("/?#\\"));
    if (auto at = authority.rfind('@'); at != std::string_view::npos) {
        authority.remove_prefix(at + 1);  // user information is not part of the origin
    }
    auto parts = split_authority(authority);
    if (!parts || parts->host.empty()) {
        return std::nullopt;
    }
    UrlOrigin origin{std::move(*scheme), ascii_lower(parts->host), std::nullopt};
    if (!parts->port.empty()) {
        const auto* first = parts->port.data();
        const auto* last = first + parts->port.size();
        std::uint16_t value = 0;
        auto [end, error] = std::from_chars(first, last, value);
        if (error != std::errc() || end != last) {
            return std::nullopt;
        }
        origin.port = value;
    }
    return origin;
}

std::optional<std::uint16_t> default_port(std::string_view scheme) {
    if (scheme == "http" || scheme == "ws") {
        return 80;
    }
    if (scheme == "https" || scheme == "wss") {
        return 443;
    }
    if (scheme == "ftp") {
        return 21;
    }
    return std::nullopt;
}

std::optional<std::uint16_t> effective_port(const UrlOrigin& origin) {
    return origin.port ? origin.port : default_port(origin.scheme);
}

std::string serialize_origin(const UrlOrigin& origin) {
    std::string text = origin.scheme + "://" + origin.host;
    if (origin.port && origin.port != default_port(origin.scheme)) {
        text += ':';
        text += std::to_string(*origin.port);
    }
    return text;
}

std::string page_origin(std::string_view address) {
    auto origin = parse_url_origin(address);
    if (!origin || origin->scheme == "data") {
        return "null";
    }
    return serialize_origin(*origin);
}

}  // namespace frelt
