#include "reveal.hpp"

#include <string>
#include <system_error>
#include <vector>

namespace frelt::gtk {

namespace {

// "/a/b/", "/a/b/." and "/a/./b" all name the item b in the folder /a.
std::filesystem::path containing_folder(const std::filesystem::path& path) {
    auto item = path.lexically_normal();
    if (!item.has_filename() && item.has_relative_path()) {
        item = item.parent_path();
    }
    return item.parent_path();
}

}  // namespace

Result<void> reveal_in_folders(std::span<const std::filesystem::path> paths,
                               const DesktopLauncher& launcher) {
    if (paths.empty()) {
        return {};
    }
    const auto cannot = Error{"cannot show `" + paths.front().string() + "` in its folder"};
    std::vector<std::string> uris;
    for (const auto& path : paths) {
        auto uri = file_uri(path);
        if (!uri) {
            return cannot;
        }
        uris.push_back(std::move(*uri));
    }
    if (launcher.show_items(uris)) {
        return {};
    }
    const auto folder = containing_folder(paths.front());
    std::error_code error;
    if (!std::filesystem::is_directory(folder, error)) {
        return cannot;
    }
    auto folder_uri = file_uri(folder);
    if (!folder_uri || !launcher.open_default(*folder_uri)) {
        return cannot;
    }
    return {};
}

}  // namespace frelt::gtk
