#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "../../core/assets/asset_table.hpp"
#include "../../core/result.hpp"

namespace frelt::gen {

// Where a perfect-hash map puts its keys: the hash key, one displacement per
// bucket, and for each slot the index of the key that lands there.
struct PerfectHashLayout {
    std::uint64_t hash_key = 0;
    std::vector<Displacement> displacements;
    std::vector<std::size_t> slot_keys;
};

// Searches hash keys and per-bucket displacements until every key has a slot
// of its own under frelt::perfect_hash (the lookup's own function). The search
// is deterministic, so the same keys always give the same layout. No keys give
// a map without buckets; a repeated key is an error.
Result<PerfectHashLayout> build_perfect_hash(std::span<const std::string> keys);

}  // namespace frelt::gen
