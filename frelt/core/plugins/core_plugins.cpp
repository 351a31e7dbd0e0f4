#include "core_plugins.hpp"

#include "plugin_factories.hpp"

namespace frelt {

// Menus and trays have no platform support yet: their commands (admitted or
// not) are answered "not found".
std::vector<std::unique_ptr<Plugin>> core_plugins() {
    std::vector<std::unique_ptr<Plugin>> plugins;
    plugins.push_back(make_app_plugin());
    plugins.push_back(make_event_plugin());
    plugins.push_back(make_image_plugin());
    plugins.push_back(make_path_plugin());
    plugins.push_back(make_resources_plugin());
    plugins.push_back(make_webview_plugin());
    plugins.push_back(make_window_plugin());
    return plugins;
}

}  // namespace frelt
