#pragma once

// Small asset tables built in a test: each file packed the way the build packs
// it (or given as raw stream bytes) and placed by the build's own perfect-hash
// search. Also reads the real page files for comparison.

#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "frelt/core/assets/asset_facts.hpp"
#include "frelt/core/assets/asset_table.hpp"
#include "frelt/core/assets/brotli_stream.hpp"
#include "frelt/core/http_response.hpp"
#include "frelt/tools/gen/brotli_pack.hpp"
#include "frelt/tools/gen/phf_builder.hpp"

namespace assets_test {

using Bytes = std::vector<std::uint8_t>;

inline Bytes to_bytes(std::string_view text) {
    return {text.begin(), text.end()};
}

inline std::string to_text(const Bytes& bytes) {
    return {bytes.begin(), bytes.end()};
}

inline std::filesystem::path source_dir() {
    return VORLE_SOURCE_DIR;
}

// A page file by key: src/ for the page, node_modules for the engine build.
inline std::filesystem::path file_of_key(std::string_view key) {
    if (key == "/matter.min.js") {
        return source_dir() / "node_modules/matter-js/build/matter.min.js";
    }
    return source_dir() / "src" / std::string(key.substr(1));
}

inline Bytes read_bytes(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    EXPECT_TRUE(file) << path;
    return {std::istreambuf_iterator<char>(file), {}};
}

class FixtureTable {
public:
    struct File {
        std::string key;
        Bytes stream;
    };

    // Content packed as the build does.
    FixtureTable& add(std::string key, std::string_view content) {
        auto stream = frelt::gen::pack_brotli(to_bytes(content));
        EXPECT_TRUE(stream.has_value());
        return add_stream(std::move(key), stream ? std::move(*stream) : Bytes{});
    }

    // Stream bytes as they are, valid or not.
    FixtureTable& add_stream(std::string key, Bytes stream) {
        m_files.push_back({std::move(key), std::move(stream)});
        return *this;
    }

    frelt::AssetTable build() {
        std::vector<std::string> keys;
        for (const auto& file : m_files) {
            keys.push_back(file.key);
        }
        auto layout = frelt::gen::build_perfect_hash(keys);
        EXPECT_TRUE(layout.has_value());
        m_displacements = layout->displacements;
        m_entries.clear();
        for (std::size_t key : layout->slot_keys) {
            const auto& file = m_files[key];
            // As the build records them; a stream that does not decode has
            // none, and fails as it would.
            auto content = frelt::brotli_decode(file.stream);
            m_entries.push_back(
                {file.key, file.stream,
                 content ? frelt::asset_facts(file.key, *content) : frelt::AssetFacts{}});
        }
        frelt::AssetTable table;
        table.files = {layout->hash_key, m_displacements, m_entries};
        return table;
    }

private:
    std::deque<File> m_files;  // stable addresses for the entries' views
    std::vector<frelt::Displacement> m_displacements;
    std::vector<frelt::AssetEntry> m_entries;
};

}  // namespace assets_test
