#pragma once

#include <memory>

#include "../plugin.hpp"

namespace frelt {

// One factory per built-in plug-in, each defined in that plug-in's own file;
// core_plugins() (core_plugins.hpp) puts them together in catalogue order.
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
