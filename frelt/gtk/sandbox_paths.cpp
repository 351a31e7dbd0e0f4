#include "sandbox_paths.hpp"

#include <array>
#include <string_view>
#include <system_error>

namespace frelt::gtk {

namespace {

bool first_folder_is_own(const std::filesystem::path& path) {
    constexpr std::array<std::string_view, 3> k_own{"proc", "sys", "dev"};
    auto part = path.begin();
    if (part == path.end() || *part != "/") {
        return false;
    }
    ++part;
    if (part == path.end()) {
        return false;
    }
    const auto first = part->string();
    for (auto own : k_own) {
        if (first == own) {
            return true;
        }
    }
    return false;
}

}  // namespace

bool in_sandbox_own_tree(const std::filesystem::path& path) {
    if (first_folder_is_own(path.lexically_normal())) {
        return true;
    }
    std::error_code error;
    const auto resolved = std::filesystem::canonical(path, error);
    return !error && first_folder_is_own(resolved);
}

}  // namespace frelt::gtk
