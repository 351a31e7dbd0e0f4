#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace frelt {

// The parts of an absolute URL that make up its web origin. Scheme and host are
// lower case; `port` is the explicit port, if the URL names one.
struct UrlOrigin {
    std::string scheme;
    std::string host;
    std::optional<std::uint16_t> port;
};

// Reads "scheme://[user@]host[:port]..." ; anything without an authority, with
// an empty host or a bad port gives nothing.
std::optional<UrlOrigin> parse_url_origin(std::string_view url);

// Whether a page at `url` belongs to the app-local origin `app_origin`: same
// host, and the same scheme and port as the origin either in its http or in its
// https form. An unreadable URL is never local.
bool is_local_url(std::string_view url, std::string_view app_origin);

}  // namespace frelt
