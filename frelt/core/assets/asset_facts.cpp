#include "asset_facts.hpp"

#include <vector>

#include "content_signatures.hpp"
#include "utf8.hpp"

namespace frelt {

AssetFacts asset_facts(std::string_view key, std::span<const std::uint8_t> content) {
    AssetFacts facts;
    facts.size = content.size();
    facts.repair_utf8 = key.ends_with(".html") && !is_valid_utf8(content);
    // The type is judged on the bytes as they are sent.
    std::vector<std::uint8_t> repaired;
    if (facts.repair_utf8) {
        repaired.assign(content.begin(), content.end());
        make_utf8_lossy(repaired);
        content = repaired;
    }
    facts.sniffed_type = sniff_content_type(content).value_or(std::string_view());
    return facts;
}

}  // namespace frelt
