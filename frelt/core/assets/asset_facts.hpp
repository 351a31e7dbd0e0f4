#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "asset_table.hpp"

namespace frelt {

// The facts of a file stored under `key` with this decoded content. The
// sniffed type is a literal of the signature list, so it outlives the call.
AssetFacts asset_facts(std::string_view key, std::span<const std::uint8_t> content);

}  // namespace frelt
