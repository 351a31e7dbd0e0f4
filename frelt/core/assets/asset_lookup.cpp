#include "asset_lookup.hpp"

#include "brotli_stream.hpp"
#include "perfect_hash.hpp"

namespace frelt {

std::optional<std::vector<std::uint8_t>> lookup_asset(const AssetTable& table,
                                                      std::string_view key) {
    const AssetEntry* entry = find_entry(table.files, key);
    if (entry == nullptr) {
        return std::nullopt;
    }
    return brotli_decode_exact(entry->stream, entry->facts.size);
}

}  // namespace frelt
