#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace frelt {

// What the build found out about one file's content, so that no request has
// to find it out again (asset_facts.hpp computes it, for the build and tests).
struct AssetFacts {
    std::size_t size = 0;  // bytes the stream decodes to
    // The type the content's signature gives, as it is served; empty when no
    // signature matches.
    std::string_view sniffed_type;
    // A document (".html" key) whose bytes are not valid UTF-8: it is served
    // with every invalid sequence replaced. Checked once, when built.
    bool repair_utf8 = false;
};

// One page file: its key ("/assets/logo.svg"), its content as a complete
// Brotli stream and the facts of that content. All point into read-only data
// generated at build time.
struct AssetEntry {
    std::string_view key;
    std::span<const std::uint8_t> stream;
    AssetFacts facts;
};

struct Displacement {
    std::uint32_t d1 = 0;
    std::uint32_t d2 = 0;
};

// A perfect-hash map: every key hashes to a slot of its own, so a lookup is one
// hash and one comparison. Entries are stored in slot order.
template <class Entry>
struct PerfectHashMap {
    std::uint64_t hash_key = 0;
    std::span<const Displacement> displacements;
    std::span<const Entry> entries;
};

enum class CspHashKind { script, style };

// A content-security-policy source such as "'sha256-...'".
struct CspHash {
    CspHashKind kind = CspHashKind::script;
    std::string_view source;
};

struct DocumentHashes {
    std::string_view key;
    std::span<const CspHash> hashes;
};

struct AssetTable {
    PerfectHashMap<AssetEntry> files;
    std::span<const CspHash> script_hashes;
    PerfectHashMap<DocumentHashes> document_hashes;
};

}  // namespace frelt
