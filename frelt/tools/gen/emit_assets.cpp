#include <sstream>

#include "code_writer.hpp"
#include "emitters.hpp"

namespace frelt::gen {

// First cut: an empty table. Packing follows.
Result<std::string> emit_assets(const std::vector<AssetSource>& /*sources*/) {
    std::ostringstream out;
    out << generated_banner << "#include \"generated.hpp\"\n\nnamespace app_generated {\n\n"
        << "frelt::AssetTable asset_table() { return {}; }\n\n}  // namespace app_generated\n";
    return out.str();
}

}  // namespace frelt::gen
