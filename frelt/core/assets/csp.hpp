#pragma once

#include <span>
#include <string>
#include <string_view>

#include "asset_table.hpp"

namespace frelt {

// The configured policy with the given hash sources added: script hashes to
// "script-src", style hashes to "style-src". A policy without that directive
// but with "default-src" gets the directive, starting from default-src's
// sources, so nothing else it allowed is lost. A directive that allows
// 'unsafe-inline' is left alone (a hash would switch that off), and so is a
// policy that restricts neither.
std::string policy_with_hashes(std::string_view policy, std::span<const CspHash> first,
                               std::span<const CspHash> second = {});

}  // namespace frelt
