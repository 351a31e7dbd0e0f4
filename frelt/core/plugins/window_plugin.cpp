// plugin:window|...: what a page may ask about windows. Every command takes an
// optional {"label"}; without one it means the calling page's own window.

#include <array>

#include "../window_json.hpp"
#include "command_table.hpp"
#include "plugin_factories.hpp"
#include "table_plugin.hpp"

namespace frelt {
namespace {

// The name its commands are called by: "plugin:window|<command>".
constexpr std::string_view k_window_name = "window";

Result<RuntimeWindow*> target_window(CommandContext& c) {
    FRELT_TRY(auto label, c.args.optional_string("label"));
    std::string_view wanted = label.value_or(c.call.source.window_label);
    auto* window = find_window(c.env.runtime(), wanted);
    if (window == nullptr) {
        return Error{"there is no window labelled `" + std::string(wanted) + "`"};
    }
    return window;
}

// The commands that read one thing of the target window's current state.
struct StateQuery {
    std::string_view name;
    Json (*read)(const WindowState&);
};

constexpr std::array<StateQuery, 19> k_state_queries{{
    {"inner_position", [](const WindowState& s) { return to_json(s.inner_position); }},
    {"outer_position", [](const WindowState& s) { return to_json(s.outer_position); }},
    {"inner_size", [](const WindowState& s) { return to_json(s.inner_size); }},
    {"outer_size", [](const WindowState& s) { return to_json(s.outer_size); }},
    {"scale_factor", [](const WindowState& s) { return Json(s.scale_factor); }},
    {"theme", [](const WindowState& s) { return Json(s.theme == Theme::dark ? "dark" : "light"); }},
    {"title", [](const WindowState& s) { return Json(s.title); }},
    {"is_always_on_top", [](const WindowState& s) { return Json(s.always_on_top); }},
    {"is_closable", [](const WindowState& s) { return Json(s.closable); }},
    {"is_decorated", [](const WindowState& s) { return Json(s.decorated); }},
    {"is_enabled", [](const WindowState& s) { return Json(s.enabled); }},
    {"is_focused", [](const WindowState& s) { return Json(s.focused); }},
    {"is_fullscreen", [](const WindowState& s) { return Json(s.fullscreen); }},
    {"is_maximizable", [](const WindowState& s) { return Json(s.maximizable); }},
    {"is_maximized", [](const WindowState& s) { return Json(s.maximized); }},
    {"is_minimizable", [](const WindowState& s) { return Json(s.minimizable); }},
    {"is_minimized", [](const WindowState& s) { return Json(s.minimized); }},
    {"is_resizable", [](const WindowState& s) { return Json(s.resizable); }},
    {"is_visible", [](const WindowState& s) { return Json(s.visible); }},
}};
static_assert(serves_only_listed(k_window_name, k_state_queries));

bool answer_state_query(std::string_view command, Invoke& call, PluginEnv& env) {
    for (const auto& query : k_state_queries) {
        if (query.name != command) {
            continue;
        }
        CommandContext c{command, call, env, CommandArgs(command, call.payload)};
        auto window = target_window(c);
        if (window) {
            call.responder.resolve(query.read((*window)->state()));
        } else {
            call.responder.reject(window.error().message);
        }
        return true;
    }
    return false;
}

bool contains(const Monitor& monitor, std::int64_t x, std::int64_t y) {
    return x >= monitor.position.x && y >= monitor.position.y &&
           x < monitor.position.x + static_cast<std::int64_t>(monitor.size.width) &&
           y < monitor.position.y + static_cast<std::int64_t>(monitor.size.height);
}

constexpr std::array<PluginCommand, 7> k_window_commands{{
    {"available_monitors",
     [](CommandContext& c) {
         Json list = Json::array();
         for (const auto& monitor : c.env.runtime().monitors()) {
             list.push_back(to_json(monitor));
         }
         return reply(std::move(list));
     }},
    {"current_monitor",
     [](CommandContext& c) -> Result<Json> {
         FRELT_TRY(auto window, target_window(c));
         return reply(to_json(window->current_monitor()));
     }},
    {"primary_monitor",
     [](CommandContext& c) { return reply(to_json(c.env.runtime().primary_monitor())); }},
    {"monitor_from_point",
     [](CommandContext& c) -> Result<Json> {
         FRELT_TRY(auto x, c.args.i32("x"));
         FRELT_TRY(auto y, c.args.i32("y"));
         for (const auto& monitor : c.env.runtime().monitors()) {
             if (contains(monitor, x, y)) {
                 return reply(to_json(monitor));
             }
         }
         return reply(nullptr);
     }},
    {"cursor_position",
     [](CommandContext& c) { return reply(to_json(c.env.runtime().cursor_position())); }},
    {"get_all_windows",
     [](CommandContext& c) {
         Json labels = Json::array();
         for (auto* window : c.env.runtime().windows()) {
             labels.push_back(window->label());
         }
         return reply(std::move(labels));
     }},
    {"internal_toggle_maximize",
     [](CommandContext& c) -> Result<Json> {
         FRELT_TRY(auto window, target_window(c));
         // The title bar's double click: only where the window may change size.
         auto state = window->state();
         if (state.resizable && state.maximizable) {
             window->toggle_maximize();
         }
         return reply(nullptr);
     }},
}};
static_assert(serves_only_listed(k_window_name, k_window_commands));

}  // namespace

std::unique_ptr<Plugin> make_window_plugin() {
    return make_table_plugin(k_window_name, k_window_commands, answer_state_query);
}

}  // namespace frelt
