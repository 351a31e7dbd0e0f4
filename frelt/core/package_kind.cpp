#include "package_kind.hpp"

#include <cstdint>

#include "enum_names.hpp"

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

constexpr EnumNames<PackageKind, 7> k_names{{
    {PackageKind::deb, "deb"},
    {PackageKind::rpm, "rpm"},
    {PackageKind::appimage, "appimage"},
    {PackageKind::msi, "msi"},
    {PackageKind::nsis, "nsis"},
    {PackageKind::app, "app"},
    {PackageKind::dmg, "dmg"},
}};

// The three letters a packaging tool writes into the marker.
constexpr EnumNames<PackageKind, 5> k_markers{{
    {PackageKind::deb, "DEB"},
    {PackageKind::rpm, "RPM"},
    {PackageKind::appimage, "APP"},
    {PackageKind::msi, "MSI"},
    {PackageKind::nsis, "NSS"},
}};

}  // namespace

// Clang's address sanitizer puts red zones after a global even in a section of
// its own, which would make the section 32 bytes instead of the 16 the packaging
// tools patch. GCC's leaves a global with a section of its own alone.
#if defined(__clang__)
#define FRELT_UNPADDED [[clang::no_sanitize("address")]]
#else
#define FRELT_UNPADDED
#endif

// NOLINTNEXTLINE(cppcoreguidelines-avoid-non-const-global-variables): patched in the file, never at
// run time
[[gnu::used, gnu::section(".pkgkind")]] FRELT_UNPADDED constinit PackageMarker g_package_marker{
    FRELT_PACKAGE_KIND, sizeof(FRELT_PACKAGE_KIND) - 1};

std::string_view package_kind_name(PackageKind kind) {
    return name_of(k_names, kind);
}

std::optional<PackageKind> package_kind_from_marker(std::string_view marker) {
    return value_named(k_markers, marker);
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
