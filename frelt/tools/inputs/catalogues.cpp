#include "catalogues.hpp"

#include <array>
#include <utility>

namespace frelt {
namespace {

using Names = std::span<const std::string_view>;

// The commands of each plug-in. `defaults` lists those whose allow permission
// is in the catalogue's default set.
struct PluginCommands {
    std::string_view plugin;
    Names commands;
    Names defaults;
};

constexpr std::array<std::string_view, 14> k_app{"app_hide",
                                                 "app_show",
                                                 "bundle_type",
                                                 "default_window_icon",
                                                 "fetch_data_store_identifiers",
                                                 "identifier",
                                                 "name",
                                                 "register_listener",
                                                 "remove_data_store",
                                                 "remove_listener",
                                                 "set_app_theme",
                                                 "set_dock_visibility",
                                                 "frelt_version",
                                                 "version"};
constexpr std::array<std::string_view, 7> k_app_defaults{
    "version",           "name",           "frelt_version", "identifier", "bundle_type",
    "register_listener", "remove_listener"};

constexpr std::array<std::string_view, 4> k_event{"emit", "emit_to", "listen", "unlisten"};
constexpr std::array<std::string_view, 4> k_event_defaults{"listen", "unlisten", "emit", "emit_to"};

constexpr std::array<std::string_view, 5> k_image{"from_bytes", "from_path", "new", "rgba", "size"};
constexpr std::array<std::string_view, 5> k_image_defaults{"new", "from_bytes", "from_path", "rgba",
                                                           "size"};

constexpr std::array<std::string_view, 22> k_menu{"append",
                                                  "create_default",
                                                  "get",
                                                  "insert",
                                                  "is_checked",
                                                  "is_enabled",
                                                  "items",
                                                  "new",
                                                  "popup",
                                                  "prepend",
                                                  "remove",
                                                  "remove_at",
                                                  "set_accelerator",
                                                  "set_as_app_menu",
                                                  "set_as_help_menu_for_nsapp",
                                                  "set_as_window_menu",
                                                  "set_as_windows_menu_for_nsapp",
                                                  "set_checked",
                                                  "set_enabled",
                                                  "set_icon",
                                                  "set_text",
                                                  "text"};

constexpr std::array<std::string_view, 8> k_path{
    "basename", "dirname",   "extname", "is_absolute",
    "join",     "normalize", "resolve", "resolve_directory"};
constexpr std::array<std::string_view, 8> k_path_defaults{
    "resolve_directory", "resolve", "normalize", "join",
    "dirname",           "extname", "basename",  "is_absolute"};

constexpr std::array<std::string_view, 1> k_resources{"close"};

constexpr std::array<std::string_view, 11> k_tray{"get_by_id",
                                                  "new",
                                                  "remove_by_id",
                                                  "set_icon",
                                                  "set_icon_as_template",
                                                  "set_menu",
                                                  "set_show_menu_on_left_click",
                                                  "set_temp_dir_path",
                                                  "set_title",
                                                  "set_tooltip",
                                                  "set_visible"};

constexpr std::array<std::string_view, 18> k_webview{"clear_all_browsing_data",
                                                     "create_webview",
                                                     "create_webview_window",
                                                     "get_all_webviews",
                                                     "internal_toggle_devtools",
                                                     "print",
                                                     "reparent",
                                                     "set_webview_auto_resize",
                                                     "set_webview_background_color",
                                                     "set_webview_focus",
                                                     "set_webview_position",
                                                     "set_webview_size",
                                                     "set_webview_zoom",
                                                     "webview_close",
                                                     "webview_hide",
                                                     "webview_position",
                                                     "webview_show",
                                                     "webview_size"};
constexpr std::array<std::string_view, 4> k_webview_defaults{
    "get_all_webviews", "webview_position", "webview_size", "internal_toggle_devtools"};

constexpr std::array<std::string_view, 76> k_window{"available_monitors",
                                                    "center",
                                                    "close",
                                                    "create",
                                                    "current_monitor",
                                                    "cursor_position",
                                                    "destroy",
                                                    "get_all_windows",
                                                    "hide",
                                                    "inner_position",
                                                    "inner_size",
                                                    "internal_toggle_maximize",
                                                    "is_always_on_top",
                                                    "is_closable",
                                                    "is_decorated",
                                                    "is_enabled",
                                                    "is_focused",
                                                    "is_fullscreen",
                                                    "is_maximizable",
                                                    "is_maximized",
                                                    "is_minimizable",
                                                    "is_minimized",
                                                    "is_resizable",
                                                    "is_visible",
                                                    "maximize",
                                                    "minimize",
                                                    "monitor_from_point",
                                                    "outer_position",
                                                    "outer_size",
                                                    "primary_monitor",
                                                    "request_user_attention",
                                                    "scale_factor",
                                                    "set_always_on_bottom",
                                                    "set_always_on_top",
                                                    "set_background_color",
                                                    "set_badge_count",
                                                    "set_badge_label",
                                                    "set_closable",
                                                    "set_content_protected",
                                                    "set_cursor_grab",
                                                    "set_cursor_icon",
                                                    "set_cursor_position",
                                                    "set_cursor_visible",
                                                    "set_decorations",
                                                    "set_effects",
                                                    "set_enabled",
                                                    "set_focus",
                                                    "set_focusable",
                                                    "set_fullscreen",
                                                    "set_icon",
                                                    "set_ignore_cursor_events",
                                                    "set_max_size",
                                                    "set_maximizable",
                                                    "set_min_size",
                                                    "set_minimizable",
                                                    "set_overlay_icon",
                                                    "set_position",
                                                    "set_progress_bar",
                                                    "set_resizable",
                                                    "set_shadow",
                                                    "set_simple_fullscreen",
                                                    "set_size",
                                                    "set_size_constraints",
                                                    "set_skip_taskbar",
                                                    "set_theme",
                                                    "set_title",
                                                    "set_title_bar_style",
                                                    "set_visible_on_all_workspaces",
                                                    "show",
                                                    "start_dragging",
                                                    "start_resize_dragging",
                                                    "theme",
                                                    "title",
                                                    "toggle_maximize",
                                                    "unmaximize",
                                                    "unminimize"};
// The read-only queries, plus the title bar's own maximize toggle.
constexpr std::array<std::string_view, 26> k_window_defaults{"available_monitors",
                                                             "current_monitor",
                                                             "cursor_position",
                                                             "get_all_windows",
                                                             "inner_position",
                                                             "inner_size",
                                                             "internal_toggle_maximize",
                                                             "is_always_on_top",
                                                             "is_closable",
                                                             "is_decorated",
                                                             "is_enabled",
                                                             "is_focused",
                                                             "is_fullscreen",
                                                             "is_maximizable",
                                                             "is_maximized",
                                                             "is_minimizable",
                                                             "is_minimized",
                                                             "is_resizable",
                                                             "is_visible",
                                                             "monitor_from_point",
                                                             "outer_position",
                                                             "outer_size",
                                                             "primary_monitor",
                                                             "scale_factor",
                                                             "theme",
                                                             "title"};

constexpr std::array<std::string_view, 3> k_opener{"open_path", "open_url", "reveal_item_in_dir"};
constexpr std::array<std::string_view, 2> k_opener_defaults{"open_url", "reveal_item_in_dir"};

// Catalogue order: the umbrella first, then the core plug-ins, then the opener.
constexpr std::array<PluginCommands, 10> k_plugins{{
    {"app", k_app, k_app_defaults},
    {"event", k_event, k_event_defaults},
    {"image", k_image, k_image_defaults},
    {"menu", k_menu, k_menu},
    {"path", k_path, k_path_defaults},
    {"resources", k_resources, k_resources},
    {"tray", k_tray, k_tray},
    {"webview", k_webview, k_webview_defaults},
    {"window", k_window, k_window_defaults},
    {"opener", k_opener, k_opener_defaults},
}};

// The umbrella's default set reaches every core plug-in's default set.
constexpr std::array<std::string_view, 9> k_core_defaults{
    "core:path:default",      "core:event:default", "core:window:default",
    "core:webview:default",   "core:app:default",   "core:image:default",
    "core:resources:default", "core:menu:default",  "core:tray:default"};

Catalogue plugin_catalogue(const PluginCommands& plugin) {
    Catalogue catalogue;
    catalogue.plugin = std::string(plugin.plugin);
    catalogue.key =
        plugin.plugin == "opener" ? std::string("opener") : "core:" + std::string(plugin.plugin);
    catalogue.default_set.identifier = "default";
    for (auto command : plugin.commands) {
        auto suffix = permission_suffix(command);
        Permission allow{"allow-" + suffix, {std::string(command)}, {}, {}, {}};
        Permission deny{"deny-" + suffix, {}, {std::string(command)}, {}, {}};
        catalogue.permissions.emplace(allow.identifier, std::move(allow));
        catalogue.permissions.emplace(deny.identifier, std::move(deny));
    }
    for (auto command : plugin.defaults) {
        catalogue.default_set.permissions.push_back("allow-" + permission_suffix(command));
    }
    if (plugin.plugin == "opener") {
        Permission urls{"allow-default-urls", {}, {}, std::vector<Json>{}, {}};
        for (const char* pattern : {"mailto:*", "tel:*", "http://*", "https://*"}) {
            urls.scope_allow->push_back(Json{{"url", pattern}});
        }
        catalogue.permissions.emplace(urls.identifier, std::move(urls));
        catalogue.default_set.permissions.emplace_back("allow-default-urls");
    }
    return catalogue;
}

}  // namespace

std::string permission_suffix(std::string_view command) {
    std::string suffix(command);
    for (auto& c : suffix) {
        if (c == '_') {
            c = '-';
        }
    }
    return suffix;
}

std::span<const std::string_view> catalogue_commands(std::string_view plugin) {
    for (const auto& entry : k_plugins) {
        if (entry.plugin == plugin) {
            return entry.commands;
        }
    }
    return {};
}

std::vector<Catalogue> builtin_catalogues() {
    std::vector<Catalogue> catalogues;
    Catalogue core;
    core.key = "core";
    core.default_set.identifier = "default";
    core.default_set.permissions.assign(k_core_defaults.begin(), k_core_defaults.end());
    catalogues.push_back(std::move(core));
    for (const auto& plugin : k_plugins) {
        catalogues.push_back(plugin_catalogue(plugin));
    }
    return catalogues;
}

}  // namespace frelt
