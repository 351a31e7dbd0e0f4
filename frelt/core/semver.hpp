#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "result.hpp"

namespace frelt {

// A semantic version: MAJOR.MINOR.PATCH with optional "-pre" and "+build" parts.
struct SemVer {
    std::uint64_t major = 0;
    std::uint64_t minor = 0;
    std::uint64_t patch = 0;
    std::string pre_release;
    std::string build_metadata;

    std::string to_string() const;
    bool operator==(const SemVer&) const = default;
};

Result<SemVer> parse_semver(std::string_view text);

}  // namespace frelt
