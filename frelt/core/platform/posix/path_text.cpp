#include "../path_text.hpp"

namespace frelt::platform {

Path path_from_utf8(std::string_view text) {
    return Path(std::string(text));
}

std::string utf8_of(const Path& path) {
    return path.string();
}

std::string generic_utf8_of(const Path& path) {
    return path.generic_string();
}

}  // namespace frelt::platform
