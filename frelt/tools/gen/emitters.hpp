#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "../../core/result.hpp"
#include "../inputs/config_reader.hpp"

namespace frelt::gen {

// One page file to pack: its asset key and where its bytes are.
struct AssetSource {
    std::string key;
    std::filesystem::path path;
};

// Each emitter returns the text of one generated C++ source file. The
// functions they define are declared in the generated header (emit_header).

std::string emit_header();
std::string emit_context(const AppDescription& app, std::size_t global_script_count);
// Whether documents get the hash sources of their inline scripts and styles:
// needed only when a policy is configured and may be extended.
enum class InlineHashes { none, computed };

Result<std::string> emit_assets(const std::vector<AssetSource>& sources,
                                InlineHashes inline_hashes = InlineHashes::none);
Result<std::string> emit_authority(const std::vector<std::filesystem::path>& capability_files,
                                   const Config& config);
Result<std::string> emit_icon(const std::filesystem::path& png_path);
Result<std::string> emit_global_scripts(const std::vector<std::filesystem::path>& scripts);

}  // namespace frelt::gen
