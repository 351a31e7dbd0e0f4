#include "../path_text.hpp"

#include "windows_api.hpp"

namespace frelt::platform {

Path path_from_utf8(std::string_view text) {
    return Path(widen(text));
}

std::string utf8_of(const Path& path) {
    return narrow(path.native());
}

std::string generic_utf8_of(const Path& path) {
    return narrow(path.generic_wstring());
}

}  // namespace frelt::platform
