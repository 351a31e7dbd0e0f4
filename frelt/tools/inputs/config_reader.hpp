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
Result<AppDescription> read_config(const std::filesystem::path& path);

}  // namespace frelt
