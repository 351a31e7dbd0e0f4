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

    bool operator==(const UrlOrigin&) const = default;
};

// The scheme of an absolute URL in lower case ("file" for "FILE:///x");
// nothing when the text does not begin with a valid scheme and ":".
std::optional<std::string> url_scheme(std::string_view url);

// Reads "scheme://[user@]host[:port]..."; anything without an authority, with
// an empty host or a bad port gives nothing. "\" ends the authority the way
// browsers read web addresses.
std::optional<UrlOrigin> parse_url_origin(std::string_view url);

// The port a scheme implies when the URL names none (http/ws 80, https/wss
// 443, ftp 21); nothing for schemes without one.
std::optional<std::uint16_t> default_port(std::string_view scheme);

// The explicit port, or else the scheme's default.
std::optional<std::uint16_t> effective_port(const UrlOrigin& origin);

// The origin as a browser writes it: scheme "://" host, plus ":" port when the
// port is not the scheme's default.
std::string serialize_origin(const UrlOrigin& origin);

// The origin of a page address as an "Access-Control-Allow-Origin" value: the
// serialized origin, or "null" for a data: address, for one without a host and
// for one that is not an address at all.
std::string page_origin(std::string_view address);

}  // namespace frelt
