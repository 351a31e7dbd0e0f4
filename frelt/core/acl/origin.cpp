#include "origin.hpp"

#include <charconv>

namespace frelt {
namespace {

char lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

std::string lowered(std::string_view text) {
    std::string out(text);
    for (auto& c : out) {
        c = lower(c);
    }
    return out;
}

bool is_scheme_char(char c, bool first) {
    bool alpha = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    if (first) {
        return alpha;
    }
    return alpha || (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.';
}

std::optional<std::uint16_t> default_port(std::string_view scheme) {
    if (scheme == "http") {
        return 80;
    }
    if (scheme == "https") {
        return 443;
    }
    return std::nullopt;
}

std::optional<std::uint16_t> effective_port(const UrlOrigin& origin) {
    return origin.port ? origin.port : default_port(origin.scheme);
}

}  // namespace

std::optional<UrlOrigin> parse_url_origin(std::string_view url) {
    auto colon = url.find(':');
    if (colon == 0 || colon == std::string_view::npos) {
        return std::nullopt;
    }
    for (std::size_t i = 0; i < colon; ++i) {
        if (!is_scheme_char(url[i], i == 0)) {
            return std::nullopt;
        }
    }
    UrlOrigin origin;
    origin.scheme = lowered(url.substr(0, colon));
    auto rest = url.substr(colon + 1);
    if (!rest.starts_with("//")) {
        return std::nullopt;
    }
    rest.remove_prefix(2);
    // The authority ends where the path, query or fragment begins ("\" counts
    // as "/" the way browsers read web addresses).
    auto authority = rest.substr(0, rest.find_first_of("/?#\\"));
    if (auto at = authority.rfind('@'); at != std::string_view::npos) {
        authority.remove_prefix(at + 1);
    }
    std::string_view host;
    std::string_view port;
    if (authority.starts_with('[')) {
        auto close = authority.find(']');
        if (close == std::string_view::npos) {
            return std::nullopt;
        }
        host = authority.substr(0, close + 1);
        auto after = authority.substr(close + 1);
        if (!after.empty()) {
            if (after.front() != ':') {
                return std::nullopt;
            }
            port = after.substr(1);
        }
    } else {
        auto port_colon = authority.find(':');
        host = authority.substr(0, port_colon);
        if (port_colon != std::string_view::npos) {
            port = authority.substr(port_colon + 1);
        }
    }
    if (host.empty()) {
        return std::nullopt;
    }
    origin.host = lowered(host);
    if (!port.empty()) {
        unsigned value = 0;
        auto [end, ec] = std::from_chars(port.data(), port.data() + port.size(), value);
        if (ec != std::errc() || end != port.data() + port.size() || value > 65535) {
            return std::nullopt;
        }
        origin.port = static_cast<std::uint16_t>(value);
    }
    return origin;
}

bool is_local_url(std::string_view url, std::string_view app_origin) {
    auto call = parse_url_origin(url);
    auto app = parse_url_origin(app_origin);
    if (!call || !app || call->host != app->host) {
        return false;
    }
    if (call->scheme == app->scheme) {
        return effective_port(*call) == effective_port(*app);
    }
    // The other form of the origin: http <-> https, keeping an explicit port
    // and otherwise taking that scheme's default.
    std::string_view other = app->scheme == "http" ? "https" : app->scheme == "https" ? "http" : "";
    if (other.empty() || call->scheme != other) {
        return false;
    }
    auto expected = app->port ? app->port : default_port(other);
    return effective_port(*call) == expected;
}

}  // namespace frelt
