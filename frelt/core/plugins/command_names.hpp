#pragma once

// Every command of the shell's plug-ins, each named once, with the two facts
// the rest of the shell derives from it. The permission catalogues are built
// from this list (frelt/tools/inputs), each plug-in's handler table is checked
// against it when compiled, and tests hold the authority, the handlers and the
// page-side API to it.

#include <optional>
#include <span>
#include <string_view>

namespace frelt {

// Whether the command's allow permission is in its catalogue's default set.
enum class Grant { on_request, by_default };

// Whether the shell has a handler. Commands without one (no platform support,
// or, for developer tools, deliberately none) are answered "Command {cmd} not
// found" whether the authority admits them or not.
enum class Served { yes, not_found };

struct CommandName {
    std::string_view name;
    Grant grant;
    Served served;
};

struct PluginCommandNames {
    std::string_view plugin;
    std::span<const CommandName> commands;
};

namespace command_names {

// One command a line, in name order.
// clang-format off
inline constexpr CommandName k_app_commands[] = {
    {"app_hide", Grant::on_request, Served::not_found},
    {"app_show", Grant::on_request, Served::not_found},
    {"bundle_type", Grant::by_default, Served::yes},
    {"default_window_icon", Grant::on_request, Served::not_found},
    {"fetch_data_store_identifiers", Grant::on_request, Served::not_found},
    {"frelt_version", Grant::by_default, Served::yes},
    {"identifier", Grant::by_default, Served::yes},
    {"name", Grant::by_default, Served::yes},
    {"register_listener", Grant::by_default, Served::yes},
    {"remove_data_store", Grant::on_request, Served::not_found},
    {"remove_listener", Grant::by_default, Served::yes},
    {"set_app_theme", Grant::on_request, Served::not_found},
    {"set_dock_visibility", Grant::on_request, Served::not_found},
    {"version", Grant::by_default, Served::yes},
};

inline constexpr CommandName k_event_commands[] = {
    {"emit", Grant::by_default, Served::yes},
    {"emit_to", Grant::by_default, Served::yes},
    {"listen", Grant::by_default, Served::yes},
    {"unlisten", Grant::by_default, Served::yes},
};

inline constexpr CommandName k_image_commands[] = {
    {"from_bytes", Grant::by_default, Served::yes},
    {"from_path", Grant::by_default, Served::yes},
    {"new", Grant::by_default, Served::yes},
    {"rgba", Grant::by_default, Served::yes},
    {"size", Grant::by_default, Served::yes},
};

inline constexpr CommandName k_menu_commands[] = {
    {"append", Grant::by_default, Served::yes},
    {"create_default", Grant::by_default, Served::yes},
    {"get", Grant::by_default, Served::yes},
    {"insert", Grant::by_default, Served::yes},
    {"is_checked", Grant::by_default, Served::yes},
    {"is_enabled", Grant::by_default, Served::yes},
    {"items", Grant::by_default, Served::yes},
    {"new", Grant::by_default, Served::yes},
    {"popup", Grant::by_default, Served::yes},
    {"prepend", Grant::by_default, Served::yes},
    {"remove", Grant::by_default, Served::yes},
    {"remove_at", Grant::by_default, Served::yes},
    {"set_accelerator", Grant::by_default, Served::yes},
    {"set_as_app_menu", Grant::by_default, Served::yes},
    {"set_as_help_menu_for_nsapp", Grant::by_default, Served::yes},
    {"set_as_window_menu", Grant::by_default, Served::yes},
    {"set_as_windows_menu_for_nsapp", Grant::by_default, Served::yes},
    {"set_checked", Grant::by_default, Served::yes},
    {"set_enabled", Grant::by_default, Served::yes},
    {"set_icon", Grant::by_default, Served::yes},
    {"set_text", Grant::by_default, Served::yes},
    {"text", Grant::by_default, Served::yes},
};

inline constexpr CommandName k_path_commands[] = {
    {"basename", Grant::by_default, Served::yes},
    {"dirname", Grant::by_default, Served::yes},
    {"extname", Grant::by_default, Served::yes},
    {"is_absolute", Grant::by_default, Served::yes},
    {"join", Grant::by_default, Served::yes},
    {"normalize", Grant::by_default, Served::yes},
    {"resolve", Grant::by_default, Served::yes},
    {"resolve_directory", Grant::by_default, Served::yes},
};

inline constexpr CommandName k_resources_commands[] = {
    {"close", Grant::by_default, Served::yes},
};

inline constexpr CommandName k_tray_commands[] = {
    {"get_by_id", Grant::by_default, Served::yes},
    {"new", Grant::by_default, Served::yes},
    {"remove_by_id", Grant::by_default, Served::yes},
    {"set_icon", Grant::by_default, Served::yes},
    {"set_icon_as_template", Grant::by_default, Served::yes},
    {"set_menu", Grant::by_default, Served::yes},
    {"set_show_menu_on_left_click", Grant::by_default, Served::yes},
    {"set_temp_dir_path", Grant::by_default, Served::yes},
    {"set_title", Grant::by_default, Served::yes},
    {"set_tooltip", Grant::by_default, Served::yes},
    {"set_visible", Grant::by_default, Served::yes},
};

inline constexpr CommandName k_webview_commands[] = {
    {"clear_all_browsing_data", Grant::on_request, Served::not_found},
    {"create_webview", Grant::on_request, Served::not_found},
    {"create_webview_window", Grant::on_request, Served::not_found},
    {"get_all_webviews", Grant::by_default, Served::yes},
    {"internal_toggle_devtools", Grant::by_default, Served::not_found},  // no developer tools
    {"print", Grant::on_request, Served::not_found},
    {"reparent", Grant::on_request, Served::not_found},
    {"set_webview_auto_resize", Grant::on_request, Served::not_found},
    {"set_webview_background_color", Grant::on_request, Served::not_found},
    {"set_webview_focus", Grant::on_request, Served::not_found},
    {"set_webview_position", Grant::on_request, Served::not_found},
    {"set_webview_size", Grant::on_request, Served::not_found},
    {"set_webview_zoom", Grant::on_request, Served::not_found},
    {"webview_close", Grant::on_request, Served::not_found},
    {"webview_hide", Grant::on_request, Served::not_found},
    {"webview_position", Grant::by_default, Served::yes},
    {"webview_show", Grant::on_request, Served::not_found},
    {"webview_size", Grant::by_default, Served::yes},
};

inline constexpr CommandName k_window_commands[] = {
    {"available_monitors", Grant::by_default, Served::yes},
    {"center", Grant::on_request, Served::not_found},
    {"close", Grant::on_request, Served::not_found},
    {"create", Grant::on_request, Served::not_found},
    {"current_monitor", Grant::by_default, Served::yes},
    {"cursor_position", Grant::by_default, Served::yes},
    {"destroy", Grant::on_request, Served::not_found},
    {"get_all_windows", Grant::by_default, Served::yes},
    {"hide", Grant::on_request, Served::not_found},
    {"inner_position", Grant::by_default, Served::yes},
    {"inner_size", Grant::by_default, Served::yes},
    {"internal_toggle_maximize", Grant::by_default, Served::yes},
    {"is_always_on_top", Grant::by_default, Served::yes},
    {"is_closable", Grant::by_default, Served::yes},
    {"is_decorated", Grant::by_default, Served::yes},
    {"is_enabled", Grant::by_default, Served::yes},
    {"is_focused", Grant::by_default, Served::yes},
    {"is_fullscreen", Grant::by_default, Served::yes},
    {"is_maximizable", Grant::by_default, Served::yes},
    {"is_maximized", Grant::by_default, Served::yes},
    {"is_minimizable", Grant::by_default, Served::yes},
    {"is_minimized", Grant::by_default, Served::yes},
    {"is_resizable", Grant::by_default, Served::yes},
    {"is_visible", Grant::by_default, Served::yes},
    {"maximize", Grant::on_request, Served::not_found},
    {"minimize", Grant::on_request, Served::not_found},
    {"monitor_from_point", Grant::by_default, Served::yes},
    {"outer_position", Grant::by_default, Served::yes},
    {"outer_size", Grant::by_default, Served::yes},
    {"primary_monitor", Grant::by_default, Served::yes},
    {"request_user_attention", Grant::on_request, Served::not_found},
    {"scale_factor", Grant::by_default, Served::yes},
    {"set_always_on_bottom", Grant::on_request, Served::not_found},
    {"set_always_on_top", Grant::on_request, Served::not_found},
    {"set_background_color", Grant::on_request, Served::not_found},
    {"set_badge_count", Grant::on_request, Served::not_found},
    {"set_badge_label", Grant::on_request, Served::not_found},
    {"set_closable", Grant::on_request, Served::not_found},
    {"set_content_protected", Grant::on_request, Served::not_found},
    {"set_cursor_grab", Grant::on_request, Served::not_found},
    {"set_cursor_icon", Grant::on_request, Served::not_found},
    {"set_cursor_position", Grant::on_request, Served::not_found},
    {"set_cursor_visible", Grant::on_request, Served::not_found},
    {"set_decorations", Grant::on_request, Served::not_found},
    {"set_effects", Grant::on_request, Served::not_found},
    {"set_enabled", Grant::on_request, Served::not_found},
    {"set_focus", Grant::on_request, Served::not_found},
    {"set_focusable", Grant::on_request, Served::not_found},
    {"set_fullscreen", Grant::on_request, Served::not_found},
    {"set_icon", Grant::on_request, Served::not_found},
    {"set_ignore_cursor_events", Grant::on_request, Served::not_found},
    {"set_max_size", Grant::on_request, Served::not_found},
    {"set_maximizable", Grant::on_request, Served::not_found},
    {"set_min_size", Grant::on_request, Served::not_found},
    {"set_minimizable", Grant::on_request, Served::not_found},
    {"set_overlay_icon", Grant::on_request, Served::not_found},
    {"set_position", Grant::on_request, Served::not_found},
    {"set_progress_bar", Grant::on_request, Served::not_found},
    {"set_resizable", Grant::on_request, Served::not_found},
    {"set_shadow", Grant::on_request, Served::not_found},
    {"set_simple_fullscreen", Grant::on_request, Served::not_found},
    {"set_size", Grant::on_request, Served::not_found},
    {"set_size_constraints", Grant::on_request, Served::not_found},
    {"set_skip_taskbar", Grant::on_request, Served::not_found},
    {"set_theme", Grant::on_request, Served::not_found},
    {"set_title", Grant::on_request, Served::not_found},
    {"set_title_bar_style", Grant::on_request, Served::not_found},
    {"set_visible_on_all_workspaces", Grant::on_request, Served::not_found},
    {"show", Grant::on_request, Served::not_found},
    {"start_dragging", Grant::on_request, Served::not_found},
    {"start_resize_dragging", Grant::on_request, Served::not_found},
    {"theme", Grant::by_default, Served::yes},
    {"title", Grant::by_default, Served::yes},
    {"toggle_maximize", Grant::on_request, Served::not_found},
    {"unmaximize", Grant::on_request, Served::not_found},
    {"unminimize", Grant::on_request, Served::not_found},
};

inline constexpr CommandName k_opener_commands[] = {
    {"open_path", Grant::on_request, Served::yes},
    {"open_url", Grant::by_default, Served::yes},
    {"reveal_item_in_dir", Grant::by_default, Served::yes},
};

// clang-format on

}  // namespace command_names

// The core plug-ins in catalogue order, then the opener.
inline constexpr PluginCommandNames k_shell_commands[] = {
    {"app", command_names::k_app_commands},
    {"event", command_names::k_event_commands},
    {"image", command_names::k_image_commands},
    {"menu", command_names::k_menu_commands},
    {"path", command_names::k_path_commands},
    {"resources", command_names::k_resources_commands},
    {"tray", command_names::k_tray_commands},
    {"webview", command_names::k_webview_commands},
    {"window", command_names::k_window_commands},
    {"opener", command_names::k_opener_commands},
};

// The entry for "plugin:<plugin>|<command>", if the list has it. (A value,
// not a pointer: compilers refuse pointer tests in constant expressions under
// the sanitizers.)
constexpr std::optional<CommandName> find_shell_command(std::string_view plugin,
                                                        std::string_view command) {
    for (const auto& entry : k_shell_commands) {
        if (entry.plugin != plugin) {
            continue;
        }
        for (const auto& name : entry.commands) {
            if (name.name == command) {
                return name;
            }
        }
    }
    return std::nullopt;
}

constexpr std::string_view command_name_of(std::string_view name) {
    return name;
}
template <typename Entry>
constexpr std::string_view command_name_of(const Entry& entry) {
    return entry.name;
}

// True when every name in `handled` (names, or entries with a `name`) is a
// command of `plugin` marked as served; plug-ins check their handler tables
// with it in a static_assert.
template <typename Table>
constexpr bool serves_only_listed(std::string_view plugin, const Table& handled) {
    for (const auto& entry : handled) {
        auto listed = find_shell_command(plugin, command_name_of(entry));
        if (!listed || listed->served != Served::yes) {
            return false;
        }
    }
    return true;
}

}  // namespace frelt
