#include "phf_builder.hpp"

#include <algorithm>
#include <numeric>
#include <optional>
#include <set>
#include <string_view>

#include "../../core/assets/perfect_hash.hpp"

namespace frelt::gen {

namespace {

// Keys per bucket on average; small buckets are quick to place.
constexpr std::size_t k_keys_per_bucket = 5;
constexpr int k_max_hash_keys = 10000;

// splitmix64: a fixed sequence of well-spread candidate hash keys.
std::uint64_t next_hash_key(std::uint64_t& state) {
    std::uint64_t z = (state += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}

// Places every bucket, largest first, trying displacements (d1, d2) in order
// until the bucket's keys land on free slots distinct from each other.
std::optional<PerfectHashLayout> try_hash_key(std::span<const std::string> keys,
                                              std::uint64_t hash_key, std::size_t bucket_count) {
    const std::size_t n = keys.size();
    std::vector<PerfectHash> hashes;
    hashes.reserve(n);
    std::vector<std::vector<std::size_t>> buckets(bucket_count);
    for (std::size_t i = 0; i < n; ++i) {
        hashes.push_back(perfect_hash(hash_key, keys[i]));
        buckets[hashes.back().g % bucket_count].push_back(i);
    }
    std::vector<std::size_t> order(bucket_count);
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        return buckets[a].size() > buckets[b].size();
    });

    PerfectHashLayout layout{hash_key, std::vector<Displacement>(bucket_count),
                             std::vector<std::size_t>(n)};
    std::vector<bool> taken(n, false);
    std::vector<std::size_t> slots;
    for (std::size_t bucket : order) {
        const auto& members = buckets[bucket];
        bool placed = members.empty();
        for (std::uint32_t d1 = 0; !placed && d1 < n; ++d1) {
            for (std::uint32_t d2 = 0; !placed && d2 < n; ++d2) {
                slots.clear();
                for (std::size_t key : members) {
                    std::size_t slot = perfect_hash_slot(hashes[key], {d1, d2}, n);
                    if (taken[slot] || std::find(slots.begin(), slots.end(), slot) != slots.end()) {
                        break;
                    }
                    slots.push_back(slot);
                }
                if (slots.size() == members.size()) {
                    layout.displacements[bucket] = {d1, d2};
                    for (std::size_t i = 0; i < members.size(); ++i) {
                        taken[slots[i]] = true;
                        layout.slot_keys[slots[i]] = members[i];
                    }
                    placed = true;
                }
            }
        }
        if (!placed) {
            return std::nullopt;
        }
    }
    return layout;
}

}  // namespace

Result<PerfectHashLayout> build_perfect_hash(std::span<const std::string> keys) {
    if (keys.empty()) {
        return PerfectHashLayout{};
    }
    std::set<std::string_view> seen;
    for (const auto& key : keys) {
        if (!seen.insert(key).second) {
            return Error{"the key `" + key + "` appears twice"};
        }
    }
    const std::size_t bucket_count = (keys.size() + k_keys_per_bucket - 1) / k_keys_per_bucket;
    std::uint64_t state = 0x7672'6c65'7068'6631ULL;
    for (int attempt = 0; attempt < k_max_hash_keys; ++attempt) {
        if (auto layout = try_hash_key(keys, next_hash_key(state), bucket_count)) {
            return std::move(*layout);
        }
    }
    return Error{"no perfect hash found for " + std::to_string(keys.size()) + " keys"};
}

}  // namespace frelt::gen
