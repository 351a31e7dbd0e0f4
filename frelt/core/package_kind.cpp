#include "package_kind.hpp"

#include <array>
#include <cstdint>
#include <utility>

#ifndef FRELT_PACKAGE_KIND
#define FRELT_PACKAGE_KIND ""
#endif

namespace frelt {
namespace {

// 16 bytes: where the marker text lies (with the read-only data) and how long
// it is. It sits in a writable section of its own so packaging tools can find
// and change it in the finished executable.
struct PackageMarker {
    const char* text;
    std::uint64_t length;
};
static_assert(sizeof(PackageMarker) == 16);

constexpr std::array<std::pair<std::string_view, PackageKind>, 5> k_markers{{
    {"DEB", PackageKind::deb},
    {"RPM", PackageKind::rpm},
    {"APP", PackageKind::appimage},
    {"MSI", PackageKind::msi},
    {"NSS", PackageKind::nsis},
}};

}  // namespace

// NOLINTNEXTLINE(cppcoreguidelines-avoid-non-const-global-variables): patched in the file, never at
// run time
[[gnu::used, gnu::section(".pkgkind")]] constinit PackageMarker g_package_marker{
    FRELT_PACKAGE_KIND, sizeof(FRELT_PACKAGE_KIND) - 1};

std::string_view package_kind_name(PackageKind kind) {
    switch (kind) {
        case PackageKind::deb:
            return "deb";
        case PackageKind::rpm:
            return "rpm";
        case PackageKind::appimage:
            return "appimage";
        case PackageKind::msi:
            return "msi";
        case PackageKind::nsis:
            return "nsis";
        case PackageKind::app:
            return "app";
        case PackageKind::dmg:
            return "dmg";
    }
    return {};
}

std::optional<PackageKind> package_kind_from_marker(std::string_view marker) {
    if (marker.size() != 3) {
        return std::nullopt;
    }
    for (const auto& [text, kind] : k_markers) {
        if (marker == text) {
            return kind;
        }
    }
    return std::nullopt;
}

std::optional<PackageKind> package_kind() {
    // Volatile reads keep the compiler from folding the marker into a constant.
    const volatile PackageMarker& marker = g_package_marker;
    const char* text = marker.text;
    std::uint64_t length = marker.length;
    if (text == nullptr) {
        return std::nullopt;
    }
    return package_kind_from_marker(std::string_view(text, length));
}

}  // namespace frelt
