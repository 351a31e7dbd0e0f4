#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "acl/authority.hpp"
#include "assets/asset_table.hpp"
#include "config.hpp"
#include "icon.hpp"

namespace frelt {

// Everything the shell needs to run one application, built once at start-up
// and never written again. Large parts (assets, icon pixels, scripts) are
// borrowed from read-only data.
struct Context {
    Config config;
    PackageInfo package;
    std::optional<std::span<const std::uint8_t>> app_icon;
    Icon default_window_icon;
    Authority authority;
    AssetTable assets;
    std::vector<std::string_view> global_scripts;
};

}  // namespace frelt
