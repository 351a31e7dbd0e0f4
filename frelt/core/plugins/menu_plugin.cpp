// plugin:menu|...: menus, submenus and items as resources of the calling web
// view; what each command takes and answers is listed in the README's shell
// section. Every change reaches the desktop through the core's MenuHub.

#include <array>

#include "command_table.hpp"
#include "menu_args.hpp"
#include "menu_resources.hpp"
#include "plugin_factories.hpp"
#include "table_plugin.hpp"

namespace frelt {
namespace {

// The name its commands are called by: "plugin:menu|<command>".
constexpr std::string_view k_menu_name = "menu";

struct PredefinedLook {
    PredefinedItem item;
    std::string_view text;
    std::string_view accelerator;
};

// The words and keys desktop users know these items by.
constexpr std::array<PredefinedLook, 11> k_predefined_look{{
    {PredefinedItem::copy, "Copy", "Ctrl+C"},
    {PredefinedItem::cut, "Cut", "Ctrl+X"},
    {PredefinedItem::paste, "Paste", "Ctrl+V"},
    {PredefinedItem::select_all, "Select All", "Ctrl+A"},
    {PredefinedItem::undo, "Undo", "Ctrl+Z"},
    {PredefinedItem::redo, "Redo", "Ctrl+Shift+Z"},
    {PredefinedItem::minimize, "Minimize", ""},
    {PredefinedItem::maximize, "Maximize", ""},
    {PredefinedItem::fullscreen, "Toggle Full Screen", "F11"},
    {PredefinedItem::close_window, "Close Window", "Ctrl+W"},
    {PredefinedItem::quit, "Quit", "Ctrl+Q"},
}};

// A predefined separator is a separator like any other.
std::shared_ptr<MenuNode> predefined_node(CommandContext& c, PredefinedItem item) {
    auto kind =
        item == PredefinedItem::separator ? MenuItemKind::separator : MenuItemKind::predefined;
    auto node =
        std::make_shared<MenuNode>(kind, c.env.menus().next_key(), c.call.source.webview_label);
    if (kind == MenuItemKind::separator) {
        return node;
    }
    node->predefined = item;
    for (const auto& look : k_predefined_look) {
        if (look.item == item) {
            node->text = std::string(look.text);
            if (!look.accelerator.empty()) {
                node->accelerator = *parse_accelerator(look.accelerator);
            }
        }
    }
    return node;
}

Result<MenuItemKind> kind_arg(CommandContext& c) {
    FRELT_TRY(auto name, c.args.string("kind"));
    if (auto kind = menu_kind_from_name(name)) {
        return *kind;
    }
    return arg_error(c, "kind",
                     "unknown kind `" + std::string(name) +
                         "`, expected menu, submenu, text, check, icon, separator or predefined");
}

// Refuses an option the kind has no use for, so a typo'd kind is not silently
// a different item.
Result<void> only_for(CommandContext& c, std::string_view key, bool allowed,
                      std::string_view which) {
    FRELT_TRY(const Json* given, c.args.optional_value(key));
    if (given != nullptr && !allowed) {
        return arg_error(c, key, "only " + std::string(which) + " take it");
    }
    return {};
}

Result<Json> add_item(CommandContext& c, const std::shared_ptr<MenuNode>& node) {
    auto& hub = c.env.menus();
    auto* raw = node.get();
    FRELT_TRY(auto rid, c.env.resources().add(c.call.source.webview_label,
                                              std::make_unique<MenuResource>(node, hub)));
    raw->rid = rid;
    if (raw->id.empty()) {
        raw->id = std::to_string(rid);
    }
    return reply({{"rid", rid}, {"id", raw->id}});
}

Result<Json> make_menu(CommandContext& c) {
    FRELT_TRY(auto kind, kind_arg(c));
    const bool container = holds_items(kind);
    const bool texted = takes_text(kind);
    const bool accelerated = takes_accelerator(kind);
    FRELT_TRY_VOID(only_for(c, "text", texted, "items with text"));
    FRELT_TRY_VOID(only_for(c, "enabled", texted, "items with text"));
    FRELT_TRY_VOID(only_for(c, "checked", kind == MenuItemKind::check, "check items"));
    FRELT_TRY_VOID(
        only_for(c, "accelerator", accelerated, "text, check, icon and predefined items"));
    FRELT_TRY_VOID(only_for(c, "icon", kind == MenuItemKind::icon, "icon items"));
    FRELT_TRY_VOID(only_for(c, "items", container, "menus and submenus"));
    FRELT_TRY_VOID(only_for(c, "item", kind == MenuItemKind::predefined, "predefined items"));

    std::optional<PredefinedItem> item;
    if (kind == MenuItemKind::predefined) {
        FRELT_TRY(auto name, c.args.string("item"));
        item = predefined_from_name(name);
        if (!item) {
            return arg_error(c, "item", "unknown predefined item `" + std::string(name) + "`");
        }
    }
    auto node = item ? predefined_node(c, *item)
                     : std::make_shared<MenuNode>(kind, c.env.menus().next_key(),
                                                  c.call.source.webview_label);
    FRELT_TRY(auto id, optional_text_arg(c, "id"));
    node->id = std::string(id.value_or(""));
    FRELT_TRY(auto text, optional_text_arg(c, "text"));
    if (text) {
        node->text = std::string(*text);
    }
    FRELT_TRY(auto enabled, c.args.optional_bool("enabled"));
    node->enabled = enabled.value_or(true);
    FRELT_TRY(auto checked, c.args.optional_bool("checked"));
    node->checked = checked.value_or(false);
    FRELT_TRY(auto accelerator, accelerator_arg(c, "accelerator"));
    if (accelerator) {
        node->accelerator = accelerator;
    }
    FRELT_TRY(node->icon, icon_arg(c, "icon"));
    FRELT_TRY(const Json* items, c.args.optional_value("items"));
    if (items != nullptr) {
        FRELT_TRY(auto children, items_arg(c, "items"));
        FRELT_TRY_VOID(node->insert(0, children));
    }
    return add_item(c, node);
}

// The edit failed or succeeded; either way the desktop shows the tree as it is.
Result<Json> shown(CommandContext& c, Result<Json> outcome) {
    if (outcome) {
        FRELT_TRY_VOID(c.env.menus().refresh());
    }
    return outcome;
}

Result<Json> insert_items(CommandContext& c, std::optional<std::size_t> position) {
    FRELT_TRY(auto menu, container_arg(c, "rid"));
    FRELT_TRY(auto items, items_arg(c, "items"));
    std::size_t at = position.value_or(menu->children().size());
    if (auto inserted = menu->insert(at, items); !inserted) {
        return arg_error(c, "items", inserted.error().message);
    }
    return shown(c, reply(nullptr));
}

Result<std::shared_ptr<MenuNode>> texted_arg(CommandContext& c) {
    FRELT_TRY(auto item, menu_item_arg(c, "rid"));
    if (!item->has_text()) {
        return arg_error(c, "rid",
                         "a " + std::string(menu_kind_name(item->kind())) + " has no text");
    }
    return item;
}

Result<std::shared_ptr<MenuNode>> check_arg(CommandContext& c) {
    FRELT_TRY(auto item, menu_item_arg(c, "rid"));
    if (item->kind() != MenuItemKind::check) {
        return arg_error(c, "rid",
                         "item " + std::to_string(item->rid) + " is a " +
                             std::string(menu_kind_name(item->kind())) + " item, not a check item");
    }
    return item;
}

Result<std::shared_ptr<MenuNode>> root_menu_arg(CommandContext& c) {
    FRELT_TRY(auto menu, container_arg(c, "rid"));
    if (menu->kind() != MenuItemKind::menu) {
        return arg_error(c, "rid", "a submenu is shown inside a menu; make a menu for this");
    }
    return menu;
}

Json previous_menu(std::optional<std::uint32_t> rid) {
    return rid ? Json(*rid) : Json(nullptr);
}

Result<std::shared_ptr<MenuNode>> predefined(CommandContext& c, PredefinedItem item) {
    auto node = predefined_node(c, item);
    FRELT_TRY_VOID(add_item(c, node));
    return node;
}

// File, Edit and Window, as desktop applications start with.
Result<Json> create_default(CommandContext& c) {
    auto& hub = c.env.menus();
    struct Section {
        std::string_view title;
        std::vector<PredefinedItem> items;
    };
    const std::array<Section, 3> sections{{
        {"File", {PredefinedItem::close_window, PredefinedItem::separator, PredefinedItem::quit}},
        {"Edit",
         {PredefinedItem::undo, PredefinedItem::redo, PredefinedItem::separator,
          PredefinedItem::cut, PredefinedItem::copy, PredefinedItem::paste,
          PredefinedItem::select_all}},
        {"Window",
         {PredefinedItem::minimize, PredefinedItem::maximize, PredefinedItem::fullscreen}},
    }};
    // Takes 1 + 3 + 13 resources; made only if all fit.
    auto menu =
        std::make_shared<MenuNode>(MenuItemKind::menu, hub.next_key(), c.call.source.webview_label);
    std::vector<std::uint32_t> made;
    auto undo = [&] {
        for (auto rid : made) {
            c.env.resources().close(rid, c.call.source.webview_label);
        }
    };
    for (const auto& section : sections) {
        auto submenu = std::make_shared<MenuNode>(MenuItemKind::submenu, hub.next_key(),
                                                  c.call.source.webview_label);
        submenu->text = std::string(section.title);
        std::vector<std::shared_ptr<MenuNode>> items;
        for (auto item : section.items) {
            auto node = predefined(c, item);
            if (!node) {
                undo();
                return std::move(node).error();
            }
            made.push_back((*node)->rid);
            items.push_back(*node);
        }
        (void)submenu->insert(0, items);
        auto added = add_item(c, submenu);
        if (!added) {
            undo();
            return added;
        }
        made.push_back(submenu->rid);
        (void)menu->insert(menu->children().size(), {submenu});
    }
    auto added = add_item(c, menu);
    if (!added) {
        undo();
    }
    return added;
}

Result<Json> no_such_platform_menu(CommandContext& c) {
    return failure("`" + std::string(c.command) +
                   "` names a menu of another desktop's application bar and has no meaning on "
                   "this platform");
}

constexpr std::array<PluginCommand, 22> k_menu_commands{{
    {"append", [](CommandContext& c) { return insert_items(c, std::nullopt); }},
    {"create_default", create_default},
    {"get",
     [](CommandContext& c) -> Result<Json> {
         FRELT_TRY(auto menu, container_arg(c, "rid"));
         FRELT_TRY(auto id, c.args.string("id"));
         auto found = menu->find_id(id);
         return reply(found ? item_json(*found) : Json(nullptr));
     }},
    {"insert",
     [](CommandContext& c) -> Result<Json> {
         FRELT_TRY(auto position, c.args.u32("position"));
         return insert_items(c, position);
     }},
    {"is_checked",
     [](CommandContext& c) -> Result<Json> {
         FRELT_TRY(auto item, check_arg(c));
         return reply(item->checked);
     }},
    {"is_enabled",
     [](CommandContext& c) -> Result<Json> {
         FRELT_TRY(auto item, texted_arg(c));
         return reply(item->enabled);
     }},
    {"items",
     [](CommandContext& c) -> Result<Json> {
         FRELT_TRY(auto menu, container_arg(c, "rid"));
         Json items = Json::array();
         for (const auto& child : menu->children()) {
             items.push_back(item_json(*child));
         }
         return reply(std::move(items));
     }},
    {"new", make_menu},
    {"popup",
     [](CommandContext& c) -> Result<Json> {
         FRELT_TRY(auto menu, container_arg(c, "rid"));
         FRELT_TRY(auto window, window_arg(c));
         FRELT_TRY(auto at, position_arg(c, "at"));
         FRELT_TRY_VOID(c.env.menus().popup(window, menu, at));
         return reply(nullptr);
     }},
    {"prepend", [](CommandContext& c) { return insert_items(c, 0); }},
    {"remove",
     [](CommandContext& c) -> Result<Json> {
         FRELT_TRY(auto menu, container_arg(c, "rid"));
         FRELT_TRY(auto item, menu_item_arg(c, "item"));
         if (!menu->remove(*item)) {
             return arg_error(c, "item",
                              "item " + std::to_string(item->rid) + " is not in menu " +
                                  std::to_string(menu->rid));
         }
         return shown(c, reply(nullptr));
     }},
    {"remove_at",
     [](CommandContext& c) -> Result<Json> {
         FRELT_TRY(auto menu, container_arg(c, "rid"));
         FRELT_TRY(auto position, c.args.u32("position"));
         auto removed = menu->remove_at(position);
         if (!removed) {
             return arg_error(c, "position",
                              "position " + std::to_string(position) +
                                  " is out of range: the menu holds " +
                                  std::to_string(menu->children().size()) + " items");
         }
         return shown(c, reply(item_json(*removed)));
     }},
    {"set_accelerator",
     [](CommandContext& c) -> Result<Json> {
         FRELT_TRY(auto item, menu_item_arg(c, "rid"));
         if (!takes_accelerator(item->kind())) {
             return arg_error(
                 c, "rid",
                 "a " + std::string(menu_kind_name(item->kind())) + " has no accelerator");
         }
         FRELT_TRY(item->accelerator, accelerator_arg(c, "accelerator"));
         return shown(c, reply(nullptr));
     }},
    {"set_as_app_menu",
     [](CommandContext& c) -> Result<Json> {
         FRELT_TRY(auto menu, root_menu_arg(c));
         FRELT_TRY(auto previous, c.env.menus().set_app_menu({menu->rid, menu}));
         return reply(previous_menu(previous));
     }},
    {"set_as_help_menu_for_nsapp", no_such_platform_menu},
    {"set_as_window_menu",
     [](CommandContext& c) -> Result<Json> {
         FRELT_TRY(auto menu, root_menu_arg(c));
         FRELT_TRY(auto window, window_arg(c));
         FRELT_TRY(auto previous, c.env.menus().set_window_menu(window, {menu->rid, menu}));
         return reply(previous_menu(previous));
     }},
    {"set_as_windows_menu_for_nsapp", no_such_platform_menu},
    {"set_checked",
     [](CommandContext& c) -> Result<Json> {
         FRELT_TRY(auto item, check_arg(c));
         FRELT_TRY(item->checked, c.args.boolean("checked"));
         return shown(c, reply(nullptr));
     }},
    {"set_enabled",
     [](CommandContext& c) -> Result<Json> {
         FRELT_TRY(auto item, texted_arg(c));
         FRELT_TRY(item->enabled, c.args.boolean("enabled"));
         return shown(c, reply(nullptr));
     }},
    {"set_icon",
     [](CommandContext& c) -> Result<Json> {
         FRELT_TRY(auto item, menu_item_arg(c, "rid"));
         if (item->kind() != MenuItemKind::icon) {
             return arg_error(c, "rid",
                              "item " + std::to_string(item->rid) + " is a " +
                                  std::string(menu_kind_name(item->kind())) +
                                  " item, not an icon item");
         }
         FRELT_TRY(item->icon, icon_arg(c, "icon"));
         return shown(c, reply(nullptr));
     }},
    {"set_text",
     [](CommandContext& c) -> Result<Json> {
         FRELT_TRY(auto item, texted_arg(c));
         FRELT_TRY(auto text, text_arg(c, "text"));
         item->text = std::string(text);
         return shown(c, reply(nullptr));
     }},
    {"text",
     [](CommandContext& c) -> Result<Json> {
         FRELT_TRY(auto item, texted_arg(c));
         return reply(item->text);
     }},
}};
static_assert(serves_only_listed(k_menu_name, k_menu_commands));

}  // namespace

std::unique_ptr<Plugin> make_menu_plugin() {
    return make_table_plugin(k_menu_name, k_menu_commands);
}

}  // namespace frelt
