#include "text_file.hpp"

#include <fstream>
#include <iterator>

namespace frelt {

Result<std::string> read_file(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        return Error{path.string() + ": cannot read the file"};
    }
    return std::string(std::istreambuf_iterator<char>(file), {});
}

}  // namespace frelt
