#include "profile_folder.hpp"

#include "known_folders.hpp"

namespace frelt::win32 {

std::optional<platform::Path> webview_profile_folder(const WindowConfig& window,
                                                     std::string_view identifier) {
    if (window.data_directory) {
        return platform::Path(platform::widen(*window.data_directory));
    }
    auto local = known_folder(FOLDERID_LocalAppData);
    if (!local || identifier.empty()) {
        return std::nullopt;
    }
    return *local / platform::widen(identifier);
}

}  // namespace frelt::win32
