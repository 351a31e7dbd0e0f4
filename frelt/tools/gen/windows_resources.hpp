#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "../../core/result.hpp"
#include "../inputs/config_reader.hpp"

namespace frelt::gen {

// The Windows resources of an executable, made from its configuration and its
// icon: a resource script for llvm-windres and the two files it names.
struct WindowsResources {
    std::string script;    // resources.rc
    std::string manifest;  // app.manifest, byte for byte as it is embedded
    std::string icon;      // app.ico: one 256 x 256 PNG image
    // product.json: name, version, maker and identifier, for the installer.
    std::string product;
};

inline constexpr std::string_view icon_file_name = "app.ico";
inline constexpr std::string_view manifest_file_name = "app.manifest";
inline constexpr std::string_view product_file_name = "product.json";

// The application manifest: one line, elements two spaces apart with one space
// around the root, binding version 6 of the common controls and nothing else.
std::string application_manifest();

// The maker named in the version block: the capitalised second part of the
// reverse-domain identifier ("com.quorvane.vorle" gives "Quorvane").
std::string maker_name(const Config& config);

Result<WindowsResources> emit_windows_resources(const AppDescription& app,
                                                const std::filesystem::path& icon_png);

}  // namespace frelt::gen
