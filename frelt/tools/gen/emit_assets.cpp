// Packs the page files into the asset table: one Brotli stream per distinct
// content, a perfect-hash map from key to stream, and the policy hashes of
// the scripts.

#include <map>
#include <sstream>
#include <string_view>

#include "brotli_pack.hpp"
#include "code_writer.hpp"
#include "csp_hash.hpp"
#include "emitters.hpp"
#include "phf_builder.hpp"

namespace frelt::gen {

namespace {

struct PackedAssets {
    std::vector<std::string> keys;
    std::vector<std::size_t> stream_of_key;
    std::vector<std::vector<std::uint8_t>> streams;
    std::vector<std::string> script_hashes;
};

std::span<const std::uint8_t> as_bytes(std::string_view text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

Result<PackedAssets> pack_sources(const std::vector<AssetSource>& sources) {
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
        packed.keys.push_back(source.key);
        packed.stream_of_key.push_back(stream);
    }
    return packed;
}

void write_table(std::ostream& out, const PackedAssets& packed, const PerfectHashLayout& layout) {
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
            out << "    {std::string_view(" << cpp_string_literal(packed.keys[key]) << ", "
                << packed.keys[key].size() << "), std::span<const std::uint8_t>(stream_" << stream
                << ", " << packed.streams[stream].size() << ")},\n";
        }
        out << "};\n\nconstexpr frelt::Displacement k_displacements[] = {\n";
        for (const auto& d : layout.displacements) {
            out << "    {" << d.d1 << "U, " << d.d2 << "U},\n";
        }
        out << "};\n\n";
    }
    if (!packed.script_hashes.empty()) {
        out << "constexpr frelt::CspHash k_script_hashes[] = {\n";
        for (const auto& hash : packed.script_hashes) {
            out << "    {frelt::CspHashKind::script, " << cpp_string_literal(hash) << "},\n";
        }
        out << "};\n\n";
    }
    out << "}  // namespace\n\nfrelt::AssetTable asset_table() {\n    frelt::AssetTable table;\n";
    if (!layout.slot_keys.empty()) {
        out << "    table.files = {" << layout.hash_key << "ULL, k_displacements, k_files};\n";
    }
    if (!packed.script_hashes.empty()) {
        out << "    table.script_hashes = k_script_hashes;\n";
    }
    // No document carries hashes of its own: the document map stays empty.
    out << "    return table;\n}\n\n}  // namespace app_generated\n";
}

}  // namespace

Result<std::string> emit_assets(const std::vector<AssetSource>& sources) {
    auto packed = pack_sources(sources);
    if (!packed) {
        return packed.error();
    }
    auto layout = build_perfect_hash(packed->keys);
    if (!layout) {
        return Error{"asset table: " + layout.error().message};
    }
    std::ostringstream out;
    write_table(out, *packed, *layout);
    return out.str();
}

}  // namespace frelt::gen
