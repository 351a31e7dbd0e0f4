#include "launch_url.hpp"

#include <algorithm>
#include <array>
#include <string>

#include "../control_chars.hpp"
#include "../url/url_origin.hpp"

namespace frelt {
namespace {

// Schemes whose addresses always name a host ("http:///x" names none).
// `scheme` is in lower case.
bool needs_host(std::string_view scheme) {
    constexpr std::array<std::string_view, 5> k_schemes{"http", "https", "ws", "wss", "ftp"};
    return std::find(k_schemes.begin(), k_schemes.end(), scheme) != k_schemes.end();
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
    if (auto control = first_control_char(url)) {
        return Error{"the address holds " + control->described() + " and is not opened"};
    }
    auto scheme = url_scheme(url);
    if (!scheme || scheme->size() + 1 == url.size()) {
        return not_absolute(url);
    }
    auto rest = url.substr(scheme->size() + 1);
    if (needs_host(*scheme) && authority_host(rest).empty()) {
        return not_absolute(url);
    }
    return {};
}

}  // namespace frelt
