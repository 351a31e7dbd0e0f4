#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "asset_table.hpp"

namespace frelt {

// The decoded content of the entry keyed `key`, in a new buffer; nothing when
// no entry has that key or its stream does not decode (the two look the same
// to the caller). Nothing is cached: every call decodes again.
std::optional<std::vector<std::uint8_t>> lookup_asset(const AssetTable& table,
                                                      std::string_view key);

}  // namespace frelt
