#pragma once

#include <optional>
#include <string_view>

#include "../core/platform/path.hpp"
#include "../core/window_config.hpp"

namespace frelt::win32 {

// Where a window's web view keeps its profile: the window's own data folder
// when it names one, else the identifier inside the user's local (not
// roaming) application-data folder; nothing when that folder is unknown, so
// the runtime picks its own default.
std::optional<platform::Path> webview_profile_folder(const WindowConfig& window,
                                                     std::string_view identifier);

}  // namespace frelt::win32
