#include "core_plugins.hpp"

#include "plugin_factories.hpp"

namespace frelt {

std::vector<std::unique_ptr<Plugin>> core_plugins() {
    std::vector<std::unique_ptr<Plugin>> plugins;
    plugins.push_back(make_app_plugin());
    plugins.push_back(make_event_plugin());
    plugins.push_back(make_image_plugin());
    plugins.push_back(make_menu_plugin());
    plugins.push_back(make_path_plugin());
    plugins.push_back(make_resources_plugin());
    plugins.push_back(make_tray_plugin());
    plugins.push_back(make_webview_plugin());
    plugins.push_back(make_window_plugin());
    return plugins;
}

}  // namespace frelt
