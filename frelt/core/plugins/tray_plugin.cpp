// plugin:tray|...: tray icons as resources of the calling web view; the
// README's shell section lists what each command takes and answers. An icon
// leaves the desktop when its resource is closed or its web view goes.

#include <array>

#include "command_table.hpp"
#include "menu_args.hpp"
#include "menu_resources.hpp"
#include "plugin_factories.hpp"
#include "table_plugin.hpp"

namespace frelt {
namespace {

// The name its commands are called by: "plugin:tray|<command>".
constexpr std::string_view k_tray_name = "tray";

// Tray ids name icons across the whole application; a page's id is text of
// reasonable length, like an event name.
constexpr std::size_t k_max_tray_id_bytes = 256;

Result<std::uint32_t> tray_key(CommandContext& c) {
    FRELT_TRY(auto rid, c.args.u32("rid"));
    const auto* held = c.env.resources().get<TrayResource>(rid, c.call.source.webview_label);
    if (held == nullptr) {
        return arg_error(c, "rid", "there is no tray icon with the id " + std::to_string(rid));
    }
    return held->key();
}

// The calling page's tray icon named by `rid`, to change and show again.
template <class Change>
Result<Json> change(CommandContext& c, Change change) {
    FRELT_TRY(auto key, tray_key(c));
    auto* tray = c.env.menus().tray(key);
    FRELT_TRY_VOID(change(*tray));
    FRELT_TRY_VOID(c.env.menus().refresh());
    return reply(nullptr);
}

Result<std::optional<MenuAttachment>> menu_arg(CommandContext& c) {
    FRELT_TRY(const Json* given, c.args.optional_value("menu"));
    if (given == nullptr) {
        return std::optional<MenuAttachment>();
    }
    FRELT_TRY(auto menu, container_arg(c, "menu"));
    return std::optional(MenuAttachment{menu->rid, menu});
}

Result<std::string> shown_text(CommandContext& c, std::string_view key) {
    FRELT_TRY(auto text, optional_text_arg(c, key));
    return std::string(text.value_or(""));
}

Result<Json> make_tray(CommandContext& c) {
    auto& hub = c.env.menus();
    TrayState tray;
    tray.owner = c.call.source.webview_label;
    FRELT_TRY(auto id, c.args.optional_string("id"));
    if (id) {
        if (id->empty() || id->size() > k_max_tray_id_bytes) {
            return arg_error(
                c, "id",
                "a tray id is 1 to " + std::to_string(k_max_tray_id_bytes) + " bytes long");
        }
        if (hub.has_tray_id(*id)) {
            return arg_error(c, "id", "a tray icon with the id `" + std::string(*id) + "` exists");
        }
        tray.id = std::string(*id);
    }
    FRELT_TRY(tray.view.icon, icon_arg(c, "icon"));
    FRELT_TRY(tray.view.tooltip, shown_text(c, "tooltip"));
    FRELT_TRY(tray.view.title, shown_text(c, "title"));
    FRELT_TRY(tray.menu, menu_arg(c));
    FRELT_TRY(auto left, c.args.optional_bool("show_menu_on_left_click"));
    tray.view.menu_on_left_click = left.value_or(true);
    FRELT_TRY(auto as_template, c.args.optional_bool("icon_as_template"));
    tray.icon_as_template = as_template.value_or(false);
    FRELT_TRY(auto folder, c.args.optional_path("temp_dir_path"));
    if (folder) {
        tray.temp_dir_path = std::string(*folder);
    }
    FRELT_TRY_VOID(hub.backend());
    auto key = hub.next_key();
    if (tray.id.empty()) {
        tray.id = "tray-" + std::to_string(key);
    }
    auto given_id = tray.id;
    // The resource first: a page at its limit gets no icon on the desktop.
    FRELT_TRY(auto rid, c.env.resources().add(c.call.source.webview_label,
                                              std::make_unique<TrayResource>(key, hub)));
    tray.rid = rid;
    if (auto shown = hub.add_tray(key, std::move(tray)); !shown) {
        c.env.resources().close(rid, c.call.source.webview_label);
        return std::move(shown).error();
    }
    return reply({{"rid", rid}, {"id", given_id}});
}

constexpr std::array<PluginCommand, 11> k_tray_commands{{
    {"get_by_id",
     [](CommandContext& c) -> Result<Json> {
         FRELT_TRY(auto id, c.args.string("id"));
         auto key = c.env.menus().tray_by_id(id, c.call.source.webview_label);
         if (!key) {
             return reply(nullptr);
         }
         return reply(c.env.menus().tray(*key)->rid);
     }},
    {"new", make_tray},
    {"remove_by_id",
     [](CommandContext& c) -> Result<Json> {
         FRELT_TRY(auto id, c.args.string("id"));
         auto key = c.env.menus().tray_by_id(id, c.call.source.webview_label);
         if (key) {
             c.env.resources().close(c.env.menus().tray(*key)->rid, c.call.source.webview_label);
         }
         return reply(key.has_value());
     }},
    {"set_icon",
     [](CommandContext& c) {
         return change(c, [&](TrayState& tray) -> Result<void> {
             FRELT_TRY(tray.view.icon, icon_arg(c, "icon"));
             return {};
         });
     }},
    {"set_icon_as_template",
     [](CommandContext& c) {
         // Template icons are another desktop's; kept, shown as they are here.
         return change(c, [&](TrayState& tray) -> Result<void> {
             FRELT_TRY(tray.icon_as_template, c.args.boolean("as_template"));
             return {};
         });
     }},
    {"set_menu",
     [](CommandContext& c) {
         return change(c, [&](TrayState& tray) -> Result<void> {
             FRELT_TRY(tray.menu, menu_arg(c));
             return {};
         });
     }},
    {"set_show_menu_on_left_click",
     [](CommandContext& c) {
         return change(c, [&](TrayState& tray) -> Result<void> {
             FRELT_TRY(tray.view.menu_on_left_click, c.args.boolean("on_left_click"));
             return {};
         });
     }},
    {"set_temp_dir_path",
     [](CommandContext& c) {
         // Icons travel to the desktop as pixels, never as files: kept, unused.
         return change(c, [&](TrayState& tray) -> Result<void> {
             FRELT_TRY(auto folder, c.args.optional_path("path"));
             tray.temp_dir_path =
                 folder ? std::optional<std::string>(std::string(*folder)) : std::nullopt;
             return {};
         });
     }},
    {"set_title",
     [](CommandContext& c) {
         return change(c, [&](TrayState& tray) -> Result<void> {
             FRELT_TRY(tray.view.title, shown_text(c, "title"));
             return {};
         });
     }},
    {"set_tooltip",
     [](CommandContext& c) {
         return change(c, [&](TrayState& tray) -> Result<void> {
             FRELT_TRY(tray.view.tooltip, shown_text(c, "tooltip"));
             return {};
         });
     }},
    {"set_visible",
     [](CommandContext& c) {
         return change(c, [&](TrayState& tray) -> Result<void> {
             FRELT_TRY(tray.view.visible, c.args.boolean("visible"));
             return {};
         });
     }},
}};
static_assert(serves_only_listed(k_tray_name, k_tray_commands));

}  // namespace

std::unique_ptr<Plugin> make_tray_plugin() {
    return make_table_plugin(k_tray_name, k_tray_commands);
}

}  // namespace frelt
