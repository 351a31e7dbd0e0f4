// frelt-embed: text files, joined in the order given, as a C++ function
// returning them as constant text. It links nothing of the shell, so the
// shell's core may link what it embeds.
//
//   frelt-embed --function NAMESPACE::NAME --in FILE [--in FILE...] --out FILE

#include <cstdio>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "../gen/code_writer.hpp"

using namespace frelt;
using namespace frelt::gen;

namespace {

Result<void> embed(int argc, char** argv) {
    std::string function;
    std::vector<std::string> in;
    std::string out;
    for (int i = 1; i + 1 < argc; i += 2) {
        std::string_view name = argv[i];
        if (name == "--function") {
            function = argv[i + 1];
        } else if (name == "--in") {
            in.emplace_back(argv[i + 1]);
        } else if (name == "--out") {
            out = argv[i + 1];
        } else {
            return Error{"unknown option `" + std::string(name) + "`"};
        }
    }
    if (argc % 2 == 0 || function.empty() || in.empty() || out.empty()) {
        return Error{
            "usage: frelt-embed --function NAMESPACE::NAME --in FILE [--in FILE...] --out FILE"};
    }
    auto split = function.rfind("::");
    if (split == std::string::npos) {
        return Error{"--function must be NAMESPACE::NAME"};
    }
    std::string text;
    for (const auto& file : in) {
        FRELT_TRY(auto part, read_file(file));
        text += part;
    }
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
