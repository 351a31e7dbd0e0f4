#pragma once

#include <filesystem>
#include <functional>
#include <span>

#include "../core/result.hpp"
#include "desktop_launcher.hpp"

namespace frelt::gtk {

// Shows files in their folders: selected by the file manager when the session
// has one that answers; otherwise the first item's containing folder is
// opened, and only once it is known to be a folder, so that no item is ever
// opened itself. Paths are absolute (the opener refuses others). A failure
// reads the same whether or not the path exists. Returns at once; `done` is
// called once, from the main loop, when the file manager has answered or its
// time is up.
void reveal_in_folders(std::span<const std::filesystem::path> paths,
                       const DesktopLauncher& launcher, std::function<void(Result<void>)> done);

}  // namespace frelt::gtk
