// frelt-embed: one text file as a C++ function returning it as constant text.
// It links nothing of the shell, so the shell's core may link what it embeds.
//
//   frelt-embed --function NAMESPACE::NAME --in FILE --out FILE

#include <cstdio>
#include <sstream>
#include <string>
#include <string_view>

#include "../gen/code_writer.hpp"

using namespace frelt;
using namespace frelt::gen;

namespace {

Result<void> embed(int argc, char** argv) {
    std::string function;
    std::string in;
    std::string out;
    for (int i = 1; i + 1 < argc; i += 2) {
        std::string_view name = argv[i];
        auto& target = name == "--function" ? function
                       : name == "--in"     ? in
                       : name == "--out"    ? out
                                            : function;
        if (name != "--function" && name != "--in" && name != "--out") {
            return Error{"unknown option `" + std::string(name) + "`"};
        }
        target = argv[i + 1];
    }
    if (argc % 2 == 0 || function.empty() || in.empty() || out.empty()) {
        return Error{"usage: frelt-embed --function NAMESPACE::NAME --in FILE --out FILE"};
    }
    auto split = function.rfind("::");
    if (split == std::string::npos) {
        return Error{"--function must be NAMESPACE::NAME"};
    }
    FRELT_TRY(auto text, read_file(in));
    std::ostringstream code;
    code << generated_banner << "#include <string_view>\n\nnamespace " << function.substr(0, split)
         << " {\n\nstd::string_view " << function.substr(split + 2) << "() {\n"
         << "    static constexpr std::string_view text{" << cpp_string_literal(text) << ", "
         << text.size() << "};\n    return text;\n}\n\n}\n";
    return write_file_if_changed(out, code.str());
}

}  // namespace

int main(int argc, char** argv) {
    auto result = embed(argc, argv);
    if (!result) {
        std::fprintf(stderr, "frelt-embed: error: %s\n", result.error().message.c_str());
        return 1;
    }
    return 0;
}
