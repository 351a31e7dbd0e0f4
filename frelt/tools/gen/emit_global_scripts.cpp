#include <sstream>

#include "code_writer.hpp"
#include "emitters.hpp"

namespace frelt::gen {

Result<std::string> emit_global_scripts(const std::vector<std::filesystem::path>& scripts) {
    std::ostringstream out;
    out << generated_banner << "#include <array>\n\n#include \"generated.hpp\"\n\n"
        << "namespace app_generated {\nnamespace {\n\n";
    for (std::size_t i = 0; i < scripts.size(); ++i) {
        FRELT_TRY(auto text, read_file(scripts[i]));
        out << "constexpr std::string_view k_script_" << i << "{" << cpp_string_literal(text)
            << ", " << text.size() << "};\n";
    }
    out << "constexpr std::array<std::string_view, " << scripts.size() << "> k_scripts{";
    for (std::size_t i = 0; i < scripts.size(); ++i) {
        out << "k_script_" << i << ", ";
    }
    out << "};\n\n}  // namespace\n\nstd::span<const std::string_view> global_scripts() { return "
           "k_scripts; }\n\n"
        << "}  // namespace app_generated\n";
    return out.str();
}

}  // namespace frelt::gen
