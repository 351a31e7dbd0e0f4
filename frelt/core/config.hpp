#pragma once

#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "json.hpp"
#include "semver.hpp"
#include "window_config.hpp"

namespace frelt {

struct AssetProtocolConfig {
    bool enabled = false;
    std::vector<std::string> scope;
    bool operator==(const AssetProtocolConfig&) const = default;
};

// How the page reaches the host: directly (the only way this shell offers).
enum class BridgePattern { brownfield };

struct SecurityConfig {
    std::optional<std::string> csp;
    std::optional<std::string> dev_csp;
    bool freeze_prototype = false;
    bool disable_csp_modification = false;
    AssetProtocolConfig asset_protocol;
    BridgePattern pattern = BridgePattern::brownfield;
    std::vector<std::string> capabilities;
    std::vector<std::pair<std::string, std::string>> headers;
    bool operator==(const SecurityConfig&) const = default;
};

struct AppConfig {
    std::vector<WindowConfig> windows;
    bool global_api = false;
    bool tray_icon = false;
    SecurityConfig security;
    bool operator==(const AppConfig&) const = default;
};

struct BuildConfig {
    std::string frontend_dir;
    std::optional<std::string> dev_url;
    std::optional<std::string> before_dev_command;
    std::optional<std::string> before_build_command;
    std::optional<std::string> before_bundle_command;
    std::optional<std::string> runner;
    std::optional<std::vector<std::string>> features;
    std::vector<std::string> additional_watch_folders;
    bool remove_unused_commands = false;
    bool operator==(const BuildConfig&) const = default;
};

struct PackagingConfig {
    std::vector<std::string> icons;
    bool operator==(const PackagingConfig&) const = default;
};

// The application's whole configuration, fixed when the program is built.
struct Config {
    std::optional<std::string> schema;
    std::string product_name;
    std::optional<std::string> main_binary_name;
    std::string version;
    std::string identifier;
    AppConfig app;
    BuildConfig build;
    PackagingConfig packaging;
    std::map<std::string, Json> plugins;
    bool operator==(const Config&) const = default;
};

struct PackageInfo {
    std::string name;
    SemVer version;
    std::string authors;
    std::string description;
    std::string package_name;
    bool operator==(const PackageInfo&) const = default;
};

}  // namespace frelt
