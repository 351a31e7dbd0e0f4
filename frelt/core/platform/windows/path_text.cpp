#include "../path_text.hpp"

#include "windows_api.hpp"

namespace frelt::platform {

std::filesystem::path path_from_utf8(std::string_view text) {
    return std::filesystem::path(widen(text));
}

std::string utf8_of(const std::filesystem::path& path) {
    return narrow(path.native());
}

std::string generic_utf8_of(const std::filesystem::path& path) {
    return narrow(path.generic_wstring());
}

}  // namespace frelt::platform
