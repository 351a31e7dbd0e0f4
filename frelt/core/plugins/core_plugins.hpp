#pragma once

#include <memory>
#include <vector>

#include "../plugin.hpp"

namespace frelt {

// The shell's built-in plug-ins (app, event, image, menu, path, resources,
// tray, webview, window).
std::vector<std::unique_ptr<Plugin>> core_plugins();

}  // namespace frelt
