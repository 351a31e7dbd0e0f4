#include "origin.hpp"

#include "../url/url_origin.hpp"

namespace frelt {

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
