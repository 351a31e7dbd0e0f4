#pragma once

#include <optional>
#include <string_view>

namespace frelt {

enum class PackageKind { deb, rpm, appimage, msi, nsis, app, dmg };

std::string_view package_kind_name(PackageKind kind);

// Maps a marker text ("DEB", "RPM", "APP", "MSI", "NSS") to its kind; anything
// else, other letter case and other lengths included, has none.
std::optional<PackageKind> package_kind_from_marker(std::string_view marker);

// The kind of installation package this executable was built for, read from
// its marker section every time it is asked.
std::optional<PackageKind> package_kind();

}  // namespace frelt
