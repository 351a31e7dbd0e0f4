#pragma once

#include <cstdint>
#include <string_view>

#include "asset_table.hpp"

namespace frelt {

// The three 32-bit words a key contributes to a perfect-hash lookup: `g`
// picks the bucket, `f1` and `f2` combine with that bucket's displacement.
// The generator places keys with the same function, so the two always agree.
struct PerfectHash {
    std::uint32_t g = 0;
    std::uint32_t f1 = 0;
    std::uint32_t f2 = 0;
};

// XXH3-128 of the key's bytes seeded with `hash_key`; low64 is the first word
// (h1), high64 the second (h2). g = high 32 bits of h1, f1 = low 32 bits of h1,
// f2 = low 32 bits of h2.
PerfectHash perfect_hash(std::uint64_t hash_key, std::string_view key);

// (d2 + f1 * d1 + f2) with 32-bit wrap-around, reduced to an entry index.
// `entry_count` must not be zero.
inline std::size_t perfect_hash_slot(const PerfectHash& hash, Displacement displacement,
                                     std::size_t entry_count) {
    std::uint32_t mixed = displacement.d2 + hash.f1 * displacement.d1 + hash.f2;
    return static_cast<std::size_t>(mixed) % entry_count;
}

// The entry whose key is exactly `key`, or null. One hash, one comparison, no
// probing. A map without buckets or entries finds nothing.
template <class Entry>
const Entry* find_entry(const PerfectHashMap<Entry>& map, std::string_view key) {
    if (map.displacements.empty() || map.entries.empty()) {
        return nullptr;
    }
    auto hash = perfect_hash(map.hash_key, key);
    auto displacement = map.displacements[hash.g % map.displacements.size()];
    const Entry& entry = map.entries[perfect_hash_slot(hash, displacement, map.entries.size())];
    return entry.key == key ? &entry : nullptr;
}

}  // namespace frelt
