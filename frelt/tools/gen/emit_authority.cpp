#include <sstream>

#include "code_writer.hpp"
#include "emitters.hpp"

namespace frelt::gen {

// First cut: an authority that admits nothing. Capability resolution follows.
Result<std::string> emit_authority(const std::vector<std::filesystem::path>& /*capability_files*/,
                                   const Config& /*config*/) {
    std::ostringstream out;
    out << generated_banner << "#include \"generated.hpp\"\n\nnamespace app_generated {\n\n"
        << "frelt::Authority authority() { return {}; }\n\n}  // namespace app_generated\n";
    return out.str();
}

}  // namespace frelt::gen
