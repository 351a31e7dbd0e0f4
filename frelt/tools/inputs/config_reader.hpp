#pragma once

#include <filesystem>

#include "../../core/config.hpp"
#include "../../core/result.hpp"

namespace frelt {

struct AppDescription {
    Config config;
    PackageInfo package;
};

// Reads and checks the application's configuration file. Every error names the
// file and the field ("native/app.conf.json: app.windows[0].width: expected a number").
//
// Accepted and kept, but without effect in this shell: app.trayIcon (no tray
// support), app.security.devCsp (there is no development server),
// app.security.assetProtocol (no file protocol is registered, so no local file
// reaches a page that way), the build section apart from "frontend" (read by
// nobody at run time), and the window keys of window_keys_without_effect().
// app.security.pattern accepts only "brownfield".
Result<AppDescription> read_config(const std::filesystem::path& path);

}  // namespace frelt
