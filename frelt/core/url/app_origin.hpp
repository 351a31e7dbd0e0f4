#pragma once

#include <string>
#include <string_view>

#include "../config.hpp"
#include "../window_config.hpp"

namespace frelt {

// The private host every backend serves the page under, unless its web view
// cannot route such a host to the shell (then it names its own origin).
inline constexpr std::string_view app_local_host = "main.localhost";

// "http://main.localhost", or its https form when the application's first
// window asks for the https scheme. Without a trailing "/".
std::string app_local_origin(const Config& config);

// Where a window's web view starts: an external address as it stands, the
// entry document at the origin's root, any other app path resolved against
// the origin.
std::string start_url(const WindowConfig& window, std::string_view origin);

}  // namespace frelt
