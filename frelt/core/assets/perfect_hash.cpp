#include "perfect_hash.hpp"

#include <xxhash.h>

namespace frelt {

PerfectHash perfect_hash(std::uint64_t hash_key, std::string_view key) {
    XXH128_hash_t hash = XXH3_128bits_withSeed(key.data(), key.size(), hash_key);
    return {static_cast<std::uint32_t>(hash.low64 >> 32), static_cast<std::uint32_t>(hash.low64),
            static_cast<std::uint32_t>(hash.high64)};
}

}  // namespace frelt
