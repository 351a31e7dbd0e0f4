#pragma once

#include <filesystem>
#include <span>

#include "../core/result.hpp"
#include "desktop_launcher.hpp"

namespace frelt::gtk {

// Shows files in their folders: selected by the file manager when the session
// has one; otherwise the first item's containing folder is opened, and only
// once it is known to be a folder, so that no item is ever opened itself.
// Paths are absolute (the opener refuses others). A failure reads the same
// whether or not the path exists.
Result<void> reveal_in_folders(std::span<const std::filesystem::path> paths,
                               const DesktopLauncher& launcher);

}  // namespace frelt::gtk
