// Packs the page files into the asset table: one Brotli stream per distinct
// content, a perfect-hash map from key to stream, what each file's content is
// (its size, its signature's type, whether a document's text needs repair),
// and the policy hashes of the scripts.

#include <map>
#include <sstream>
#include <string_view>

#include "../../core/assets/asset_facts.hpp"
#include "brotli_pack.hpp"
#include "code_writer.hpp"
#include "csp_hash.hpp"
#include "emitters.hpp"
#include "inline_sources.hpp"
#include "phf_builder.hpp"

namespace frelt::gen {

namespace {

struct PackedAssets {
    std::vector<std::string> keys;
    std::vector<std::size_t> stream_of_key;
    std::vector<AssetFacts> facts_of_key;
    std::vector<std::vector<std::uint8_t>> streams;
    std::vector<std::string> script_hashes;
    // Documents with inline scripts or styles, and their hash sources.
    std::vector<std::string> document_keys;
    std::vector<std::vector<std::pair<CspHashKind, std::string>>> document_hashes;
};

std::span<const std::uint8_t> as_bytes(std::string_view text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

Result<void> hash_inline_sources(PackedAssets& packed, const std::string& key,
                                 std::string_view html) {
    std::vector<std::pair<CspHashKind, std::string>> hashes;
    for (const auto& source : inline_sources(html)) {
        auto hash = sha256_hash_source(as_bytes(source.text));
        if (!hash) {
            return Error{"asset " + key + ": " + hash.error().message};
        }
        hashes.emplace_back(source.kind, std::move(*hash));
    }
    if (!hashes.empty()) {
        packed.document_keys.push_back(key);
        packed.document_hashes.push_back(std::move(hashes));
    }
    return {};
}

Result<PackedAssets> pack_sources(const std::vector<AssetSource>& sources,
                                  InlineHashes inline_hashes) {
    PackedAssets packed;
    std::map<std::string, std::size_t, std::less<>> stream_of_content;
    for (const auto& source : sources) {
        std::error_code ec;
        if (!std::filesystem::is_regular_file(source.path, ec)) {
            return Error{"asset " + source.key + ": " + source.path.string() +
                         ": not a readable file"};
        }
        auto content = read_file(source.path);
        if (!content) {
            return Error{"asset " + source.key + ": " + content.error().message};
        }
        auto known = stream_of_content.find(*content);
        std::size_t stream = 0;
        if (known != stream_of_content.end()) {
            stream = known->second;
        } else {
            auto packed_stream = pack_brotli(as_bytes(*content));
            if (!packed_stream) {
                return Error{"asset " + source.key + ": " + source.path.string() + ": " +
                             packed_stream.error().message};
            }
            stream = packed.streams.size();
            packed.streams.push_back(std::move(*packed_stream));
            stream_of_content.emplace(*content, stream);
        }
        if (source.key.ends_with(".js")) {
            auto hash = sha256_hash_source(as_bytes(*content));
            if (!hash) {
                return Error{"asset " + source.key + ": " + hash.error().message};
            }
            packed.script_hashes.push_back(std::move(*hash));
        }
        if (inline_hashes == InlineHashes::computed && source.key.ends_with(".html")) {
            FRELT_TRY_VOID(hash_inline_sources(packed, source.key, *content));
        }
        packed.keys.push_back(source.key);
        packed.stream_of_key.push_back(stream);
        packed.facts_of_key.push_back(asset_facts(source.key, as_bytes(*content)));
    }
    return packed;
}

std::string_view kind_name(CspHashKind kind) {
    return kind == CspHashKind::script ? "frelt::CspHashKind::script" : "frelt::CspHashKind::style";
}

// The displacements of a perfect-hash layout, as the array `name`.
void write_displacements(std::ostream& out, std::string_view name,
                         const PerfectHashLayout& layout) {
    out << "constexpr frelt::Displacement " << name << "[] = {\n";
    for (const auto& d : layout.displacements) {
        out << "    {" << d.d1 << "U, " << d.d2 << "U},\n";
    }
    out << "};\n\n";
}

void write_document_hashes(std::ostream& out, const PackedAssets& packed,
                           const PerfectHashLayout& layout) {
    for (std::size_t i = 0; i < packed.document_hashes.size(); ++i) {
        out << "constexpr frelt::CspHash k_document_" << i << "[] = {\n";
        for (const auto& [kind, hash] : packed.document_hashes[i]) {
            out << "    {" << kind_name(kind) << ", " << cpp_string_literal(hash) << "},\n";
        }
        out << "};\n";
    }
    out << "// In slot order.\nconstexpr frelt::DocumentHashes k_documents[] = {\n";
    for (std::size_t key : layout.slot_keys) {
        out << "    {std::string_view(" << cpp_string_literal(packed.document_keys[key]) << ", "
            << packed.document_keys[key].size() << "), k_document_" << key << "},\n";
    }
    out << "};\n\n";
    write_displacements(out, "k_document_displacements", layout);
}

void write_table(std::ostream& out, const PackedAssets& packed, const PerfectHashLayout& layout,
                 const PerfectHashLayout& documents) {
    out << generated_banner << "#include \"generated.hpp\"\n\nnamespace app_generated {\n\n"
        << "namespace {\n\n";
    for (std::size_t i = 0; i < packed.streams.size(); ++i) {
        write_byte_array(out, "stream_" + std::to_string(i), packed.streams[i]);
        out << '\n';
    }
    if (!layout.slot_keys.empty()) {
        out << "// In slot order.\nconstexpr frelt::AssetEntry k_files[] = {\n";
        for (std::size_t key : layout.slot_keys) {
            std::size_t stream = packed.stream_of_key[key];
            const auto& facts = packed.facts_of_key[key];
            out << "    {std::string_view(" << cpp_string_literal(packed.keys[key]) << ", "
                << packed.keys[key].size() << "), std::span<const std::uint8_t>(stream_" << stream
                << ", " << packed.streams[stream].size() << "), {" << facts.size << "U, "
                << "std::string_view(" << cpp_string_literal(facts.sniffed_type) << ", "
                << facts.sniffed_type.size() << "), " << (facts.repair_utf8 ? "true" : "false")
                << "}},\n";
        }
        out << "};\n\n";
        write_displacements(out, "k_displacements", layout);
    }
    if (!packed.script_hashes.empty()) {
        out << "constexpr frelt::CspHash k_script_hashes[] = {\n";
        for (const auto& hash : packed.script_hashes) {
            out << "    {frelt::CspHashKind::script, " << cpp_string_literal(hash) << "},\n";
        }
        out << "};\n\n";
    }
    if (!documents.slot_keys.empty()) {
        write_document_hashes(out, packed, documents);
    }
    out << "}  // namespace\n\nfrelt::AssetTable asset_table() {\n    frelt::AssetTable table;\n";
    if (!layout.slot_keys.empty()) {
        out << "    table.files = {" << layout.hash_key << "ULL, k_displacements, k_files};\n";
    }
    if (!packed.script_hashes.empty()) {
        out << "    table.script_hashes = k_script_hashes;\n";
    }
    if (!documents.slot_keys.empty()) {
        out << "    table.document_hashes = {" << documents.hash_key
            << "ULL, k_document_displacements, k_documents};\n";
    }
    out << "    return table;\n}\n\n}  // namespace app_generated\n";
}

}  // namespace

Result<std::string> emit_assets(const std::vector<AssetSource>& sources,
                                InlineHashes inline_hashes) {
    FRELT_TRY(auto packed, pack_sources(sources, inline_hashes));
    auto layout = build_perfect_hash(packed.keys);
    if (!layout) {
        return Error{"asset table: " + layout.error().message};
    }
    auto documents = build_perfect_hash(packed.document_keys);
    if (!documents) {
        return Error{"document hashes: " + documents.error().message};
    }
    std::ostringstream out;
    write_table(out, packed, *layout, *documents);
    return out.str();
}

}  // namespace frelt::gen
