// How the build stores the page: the form of each stream, shared copies, byte
// totals against the files, the perfect-hash placement and the policy hashes;
// and the packer's and hash search's own edge cases.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <random>
#include <set>
#include <string>

#include "assets_fixture.hpp"
#include "frelt/core/assets/asset_lookup.hpp"
#include "frelt/core/assets/brotli_stream.hpp"
#include "frelt/core/assets/content_signatures.hpp"
#include "frelt/core/assets/perfect_hash.hpp"
#include "frelt/core/assets/utf8.hpp"
#include "frelt/tools/gen/emitters.hpp"
#include "generated.hpp"

namespace {

namespace fs = std::filesystem;
using assets_test::Bytes;
using assets_test::file_of_key;
using assets_test::read_bytes;

const frelt::AssetTable& table() {
    static const frelt::AssetTable built = app_generated::asset_table();
    return built;
}

Bytes stream_of(const frelt::AssetEntry& entry) {
    return {entry.stream.begin(), entry.stream.end()};
}

// The keys the build should have packed: every file below src/ plus the engine.
std::set<std::string> expected_keys() {
    std::set<std::string> keys{"/matter.min.js"};
    auto src = assets_test::source_dir() / "src";
    for (const auto& entry : fs::recursive_directory_iterator(src)) {
        if (entry.is_regular_file()) {
            keys.insert("/" + fs::relative(entry.path(), src).generic_string());
        }
    }
    return keys;
}

TEST(AssetStore, HoldsEveryPageFileOnceAndDecodesToIt) {
    std::set<std::string> keys;
    for (const auto& entry : table().files.entries) {
        keys.emplace(entry.key);
    }
    EXPECT_EQ(keys, expected_keys());
    EXPECT_EQ(keys.size(), table().files.entries.size());
    for (const auto& entry : table().files.entries) {
        SCOPED_TRACE(std::string(entry.key));
        auto content = read_bytes(file_of_key(entry.key));
        EXPECT_EQ(frelt::lookup_asset(table(), entry.key), content);
        // What the build recorded is what a request would find in the bytes.
        EXPECT_EQ(entry.facts.size, content.size());
        EXPECT_EQ(entry.facts.repair_utf8,
                  entry.key.ends_with(".html") && !frelt::is_valid_utf8(content));
        EXPECT_EQ(entry.facts.sniffed_type,
                  frelt::sniff_content_type(content).value_or(std::string_view()));
    }
}

TEST(AssetStore, StoresEachFileInItsForm) {
    for (const auto& entry : table().files.entries) {
        SCOPED_TRACE(std::string(entry.key));
        auto file = read_bytes(file_of_key(entry.key));
        auto header = frelt::read_brotli_header(entry.stream);
        ASSERT_TRUE(header.has_value());
        EXPECT_EQ(header->window_bits, 22);
        if (file.empty()) {
            EXPECT_EQ(stream_of(entry), Bytes{0x3B});
        } else if (entry.key == "/metalpipe.png") {
            // Compression does not shrink the sprite: one uncompressed block with
            // the file as it is (its signature in plain sight), then the empty last block.
            EXPECT_FALSE(header->is_last);
            EXPECT_TRUE(header->is_uncompressed);
            EXPECT_EQ(header->length, file.size());
            EXPECT_EQ(header->header_bytes, 3U);
            ASSERT_EQ(entry.stream.size(), file.size() + 4);
            EXPECT_TRUE(std::equal(file.begin(), file.end(), entry.stream.begin() + 3));
            EXPECT_EQ(entry.stream[3], 0x89);
            EXPECT_EQ(entry.stream[4], 'P');
            EXPECT_EQ(entry.stream.back(), 0x03);
        } else {
            // One compressed block, marked last, holding the whole file.
            EXPECT_TRUE(header->is_last);
            EXPECT_FALSE(header->is_last_empty);
            EXPECT_FALSE(header->is_metadata);
            EXPECT_EQ(header->length, file.size());
            EXPECT_LT(entry.stream.size(), file.size());
        }
    }
}

TEST(AssetStore, SharesOneCopyOfEqualContentAndTotalsAddUp) {
    const auto* script = frelt::find_entry(table().files, "/main.js");
    const auto* style = frelt::find_entry(table().files, "/styles.css");
    ASSERT_TRUE(script && style);
    EXPECT_EQ(script->stream.data(), style->stream.data());

    std::map<const std::uint8_t*, std::size_t> stored;
    std::size_t decoded = 0;
    std::size_t file_bytes = 0;
    std::set<Bytes> contents;
    for (const auto& entry : table().files.entries) {
        stored[entry.stream.data()] = entry.stream.size();
        decoded += frelt::lookup_asset(table(), entry.key)->size();
        auto file = read_bytes(file_of_key(entry.key));
        file_bytes += file.size();
        contents.insert(file);
    }
    EXPECT_EQ(decoded, file_bytes);
    EXPECT_EQ(stored.size(), contents.size());  // one stream per distinct content
    std::size_t stored_total = 0;
    for (const auto& [data, size] : stored) {
        stored_total += size;
    }
    EXPECT_LT(stored_total, file_bytes);
}

TEST(AssetStore, FindsEveryKeyInItsOwnSlotAndNothingElse) {
    const auto& files = table().files;
    ASSERT_FALSE(files.displacements.empty());
    EXPECT_EQ(files.displacements.size(), (files.entries.size() + 4) / 5);
    for (std::size_t slot = 0; slot < files.entries.size(); ++slot) {
        const auto& entry = files.entries[slot];
        auto hash = frelt::perfect_hash(files.hash_key, entry.key);
        auto displacement = files.displacements[hash.g % files.displacements.size()];
        EXPECT_EQ(frelt::perfect_hash_slot(hash, displacement, files.entries.size()), slot);
        EXPECT_EQ(frelt::find_entry(files, entry.key), &entry);
    }
    const std::string_view non_keys[] = {"",
                                         "/",
                                         "index.html",
                                         "/index",
                                         "/Index.html",
                                         "/index.html/",
                                         "/index.htm",
                                         "/index.html ",
                                         "//index.html",
                                         "/assets",
                                         "/assets/",
                                         "/assets/JavaScript.svg",
                                         std::string_view("/main.js\0", 9),
                                         "/main.jsx",
                                         "/styles.css.map",
                                         "C:/index.html"};
    for (auto key : non_keys) {
        EXPECT_EQ(frelt::find_entry(files, key), nullptr) << key;
        EXPECT_FALSE(frelt::lookup_asset(table(), key).has_value()) << key;
    }
}

TEST(AssetStore, CarriesScriptHashesAndAnEmptyDocumentMap) {
    std::vector<std::string_view> sources;
    for (const auto& hash : table().script_hashes) {
        EXPECT_EQ(hash.kind, frelt::CspHashKind::script);
        EXPECT_TRUE(hash.source.starts_with("'sha256-") && hash.source.ends_with("='"));
        sources.push_back(hash.source);
    }
    // One per packed script, in key order: the empty main.js, then the engine.
    std::vector<std::string_view> empty_main = {
        "'sha256-47DEQpj8HBSa+/TImW+5JCeuQeRkm5NMpJWZG3hSuFU='"};
    ASSERT_EQ(sources.size(), 2U);
    EXPECT_EQ(sources[0], empty_main[0]);
    EXPECT_NE(sources[1], sources[0]);

    const auto& documents = table().document_hashes;
    EXPECT_TRUE(documents.displacements.empty());
    EXPECT_TRUE(documents.entries.empty());
    EXPECT_EQ(frelt::find_entry(documents, "/index.html"), nullptr);
}

// ---- The packer ----

Bytes random_bytes(std::size_t size, unsigned seed) {
    std::mt19937 generator(seed);
    Bytes out(size);
    for (auto& byte : out) {
        byte = static_cast<std::uint8_t>(generator());
    }
    return out;
}

TEST(BrotliPack, FramesStoredContentByHand) {
    struct Case {
        std::size_t size;
        std::size_t header_bytes;  // 3 with four length nibbles, 4 with five or six
    };
    const Case cases[] = {{1, 3},        {1141, 3},           {65536, 3},   {65537, 4},
                          {1U << 20, 4}, {(1U << 20) + 1, 4}, {1U << 24, 4}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.size);
        auto content = random_bytes(c.size, static_cast<unsigned>(c.size));
        auto stream = frelt::gen::stored_brotli_stream(content);
        auto header = frelt::read_brotli_header(stream);
        ASSERT_TRUE(header.has_value());
        EXPECT_EQ(header->window_bits, 22);
        EXPECT_TRUE(header->is_uncompressed);
        EXPECT_FALSE(header->is_last);
        EXPECT_EQ(header->length, c.size);
        EXPECT_EQ(header->header_bytes, c.header_bytes);
        EXPECT_EQ(stream.size(), c.size + c.header_bytes + 1);
        EXPECT_EQ(stream.back(), 0x03);
        EXPECT_EQ(frelt::brotli_decode(stream), content);
    }
    EXPECT_EQ(frelt::gen::stored_brotli_stream({}), Bytes{0x3B});
}

TEST(BrotliPack, SplitsContentBeyondOneMetaBlock) {
    auto content = random_bytes((std::size_t{1} << 24) + 10, 7);
    auto stream = frelt::gen::stored_brotli_stream(content);
    auto header = frelt::read_brotli_header(stream);
    ASSERT_TRUE(header.has_value());
    EXPECT_EQ(header->length, std::size_t{1} << 24);
    EXPECT_EQ(stream.size(), content.size() + 4 + 3 + 1);
    EXPECT_EQ(frelt::brotli_decode(stream), content);
}

// A request decodes into one buffer of the size the build recorded; a stream
// that gives more or fewer bytes than that is not served.
TEST(BrotliPack, DecodesToExactlyTheRecordedSize) {
    auto large = random_bytes((std::size_t{1} << 24) + 10, 7);
    auto text = assets_test::to_bytes("<p>one meta-block</p>");
    struct Case {
        const char* name;
        Bytes stream;
        Bytes content;
    };
    const std::vector<Case> cases{
        {"two meta-blocks", frelt::gen::stored_brotli_stream(large), large},
        {"compressed", frelt::gen::pack_brotli(text).value(), text},
        {"empty", {0x3B}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(frelt::brotli_decode_exact(c.stream, c.content.size()), c.content);
        EXPECT_FALSE(frelt::brotli_decode_exact(c.stream, c.content.size() + 1));
        if (!c.content.empty()) {
            EXPECT_FALSE(frelt::brotli_decode_exact(c.stream, c.content.size() - 1));
        }
    }
    auto trailing = frelt::gen::pack_brotli(text).value();
    trailing.push_back(0);
    EXPECT_FALSE(frelt::brotli_decode_exact(trailing, text.size()));
}

TEST(BrotliPack, ChoosesTheSmallerForm) {
    std::string text;
    for (int i = 0; i < 200; ++i) {
        text += "<div class=\"pipe\">" + std::to_string(i) + "</div>\n";
    }
    auto compressed = frelt::gen::pack_brotli(assets_test::to_bytes(text));
    ASSERT_TRUE(compressed.has_value());
    auto header = frelt::read_brotli_header(*compressed);
    EXPECT_TRUE(header->is_last && !header->is_uncompressed);
    EXPECT_EQ(header->window_bits, 22);
    EXPECT_LT(compressed->size(), text.size() / 4);

    auto noise = random_bytes(3000, 1);
    auto stored = frelt::gen::pack_brotli(noise);
    ASSERT_TRUE(stored.has_value());
    EXPECT_EQ(*stored, frelt::gen::stored_brotli_stream(noise));

    EXPECT_EQ(frelt::gen::pack_brotli({}).value(), Bytes{0x3B});
}

// ---- The hash search ----

TEST(PerfectHashBuilder, PlacesManyKeysDeterministically) {
    std::vector<std::string> keys;
    keys.reserve(600);
    for (int i = 0; i < 600; ++i) {
        keys.push_back("/assets/file-" + std::to_string(i * 7919 % 1000) + ".png");
    }
    auto layout = frelt::gen::build_perfect_hash(keys);
    ASSERT_TRUE(layout.has_value());
    EXPECT_EQ(layout->displacements.size(), 120U);
    std::vector<frelt::AssetEntry> entries;
    entries.reserve(keys.size());
    for (std::size_t key : layout->slot_keys) {
        entries.push_back({keys[key], {}, {}});
    }
    frelt::PerfectHashMap<frelt::AssetEntry> map{layout->hash_key, layout->displacements, entries};
    for (const auto& key : keys) {
        const auto* found = frelt::find_entry(map, key);
        ASSERT_NE(found, nullptr) << key;
        EXPECT_EQ(found->key, key);
    }
    EXPECT_EQ(frelt::find_entry(map, "/assets/file-1000.png"), nullptr);
    auto again = frelt::gen::build_perfect_hash(keys);
    EXPECT_EQ(again->hash_key, layout->hash_key);
    EXPECT_EQ(again->slot_keys, layout->slot_keys);
}

TEST(PerfectHashBuilder, EdgeCases) {
    auto none = frelt::gen::build_perfect_hash({});
    ASSERT_TRUE(none.has_value());
    EXPECT_TRUE(none->displacements.empty());
    EXPECT_TRUE(none->slot_keys.empty());

    auto one = frelt::gen::build_perfect_hash(std::vector<std::string>{"/only"});
    ASSERT_TRUE(one.has_value());
    EXPECT_EQ(one->displacements.size(), 1U);

    auto twice = frelt::gen::build_perfect_hash(std::vector<std::string>{"/a", "/b", "/a"});
    ASSERT_FALSE(twice.has_value());
    EXPECT_EQ(twice.error().message, "the key `/a` appears twice");

    // A map with buckets but no entries (never generated) still finds nothing.
    const frelt::Displacement displacements[] = {{1, 2}};
    frelt::PerfectHashMap<frelt::AssetEntry> hollow{5, displacements, {}};
    EXPECT_EQ(frelt::find_entry(hollow, "/x"), nullptr);
}

// ---- The emitter's errors name the file ----

TEST(EmitAssets, FailsOnAFileItCannotRead) {
    auto dir = fs::temp_directory_path() / "assets_store_test";
    fs::create_directories(dir / "folder");
    const std::vector<frelt::gen::AssetSource> missing = {{"/gone.js", dir / "gone.js"}};
    const std::vector<frelt::gen::AssetSource> folder = {{"/folder", dir / "folder"}};
    for (const auto& sources : {missing, folder}) {
        auto code = frelt::gen::emit_assets(sources);
        ASSERT_FALSE(code.has_value());
        EXPECT_NE(code.error().message.find(sources[0].path.string()), std::string::npos)
            << code.error().message;
        EXPECT_NE(code.error().message.find(sources[0].key), std::string::npos);
    }
    fs::remove_all(dir);
}

}  // namespace
