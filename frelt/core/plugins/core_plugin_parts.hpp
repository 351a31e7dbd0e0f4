#pragma once

#include <memory>

#include "../plugin.hpp"

namespace frelt {

// The shell's built-in plug-ins, one file each.
std::unique_ptr<Plugin> make_app_plugin();
std::unique_ptr<Plugin> make_event_plugin();
std::unique_ptr<Plugin> make_image_plugin();
std::unique_ptr<Plugin> make_menu_plugin();
std::unique_ptr<Plugin> make_path_plugin();
std::unique_ptr<Plugin> make_resources_plugin();
std::unique_ptr<Plugin> make_tray_plugin();
std::unique_ptr<Plugin> make_webview_plugin();
std::unique_ptr<Plugin> make_window_plugin();

}  // namespace frelt
