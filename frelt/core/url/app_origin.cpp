#include "app_origin.hpp"

namespace frelt {

std::string app_local_origin(const Config& config) {
    const auto& windows = config.app.windows;
    bool https = !windows.empty() && windows.front().use_https_scheme;
    return std::string(https ? "https://" : "http://") + std::string(app_local_host);
}

std::string start_url(const WindowConfig& window, std::string_view origin) {
    if (window.url.kind == WebviewUrl::Kind::external) {
        return window.url.value;
    }
    const auto& path = window.url.value;
    if (path == "index.html" || path.empty()) {
        return std::string(origin) + "/";
    }
    return std::string(origin) + (path.starts_with('/') ? "" : "/") + path;
}

}  // namespace frelt
