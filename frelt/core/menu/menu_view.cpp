#include "menu_view.hpp"

#include "../enum_names.hpp"
#include "mnemonic.hpp"

namespace frelt {
namespace {

constexpr EnumNames<MenuItemKind, 7> k_menu_kinds{{
    {MenuItemKind::menu, "menu"},
    {MenuItemKind::submenu, "submenu"},
    {MenuItemKind::text, "text"},
    {MenuItemKind::check, "check"},
    {MenuItemKind::icon, "icon"},
    {MenuItemKind::separator, "separator"},
    {MenuItemKind::predefined, "predefined"},
}};

constexpr EnumNames<PredefinedItem, 12> k_predefined{{
    {PredefinedItem::separator, "separator"},
    {PredefinedItem::copy, "copy"},
    {PredefinedItem::cut, "cut"},
    {PredefinedItem::paste, "paste"},
    {PredefinedItem::select_all, "select_all"},
    {PredefinedItem::undo, "undo"},
    {PredefinedItem::redo, "redo"},
    {PredefinedItem::minimize, "minimize"},
    {PredefinedItem::maximize, "maximize"},
    {PredefinedItem::fullscreen, "fullscreen"},
    {PredefinedItem::close_window, "close_window"},
    {PredefinedItem::quit, "quit"},
}};

constexpr EnumNames<TrayEventKind, 5> k_tray_events{{
    {TrayEventKind::click, "click"},
    {TrayEventKind::double_click, "double_click"},
    {TrayEventKind::enter, "enter"},
    {TrayEventKind::leave, "leave"},
    {TrayEventKind::unavailable, "unavailable"},
}};

constexpr EnumNames<MouseButton, 3> k_mouse_buttons{{
    {MouseButton::left, "left"},
    {MouseButton::right, "right"},
    {MouseButton::middle, "middle"},
}};

Json entry_json(const MenuEntry& entry) {
    Json out{{"kind", menu_kind_name(entry.kind)}, {"key", entry.key}};
    if (entry.kind != MenuItemKind::separator) {
        out["text"] = entry.text;
        out["enabled"] = entry.enabled;
        auto mnemonic = parse_mnemonic(entry.text);
        out["label"] = mnemonic.plain;
        if (mnemonic.at) {
            out["mnemonic"] = std::string(1, mnemonic.plain[*mnemonic.at]);
        }
    }
    if (entry.kind == MenuItemKind::check) {
        out["checked"] = entry.checked;
    }
    if (entry.accelerator) {
        out["accelerator"] = accelerator_text(*entry.accelerator);
    }
    if (entry.icon) {
        out["icon"] = {{"width", entry.icon->width}, {"height", entry.icon->height}};
    }
    if (entry.predefined) {
        out["predefined"] = predefined_name(*entry.predefined);
    }
    if (entry.kind == MenuItemKind::submenu) {
        Json children = Json::array();
        for (const auto& child : entry.children) {
            children.push_back(entry_json(child));
        }
        out["items"] = std::move(children);
    }
    return out;
}

}  // namespace

std::string_view predefined_name(PredefinedItem item) {
    return name_of(k_predefined, item);
}

std::optional<PredefinedItem> predefined_from_name(std::string_view name) {
    return value_named(k_predefined, name);
}

std::string_view menu_kind_name(MenuItemKind kind) {
    return name_of(k_menu_kinds, kind);
}

std::optional<MenuItemKind> menu_kind_from_name(std::string_view name) {
    return value_named(k_menu_kinds, name);
}

std::string_view tray_event_name(TrayEventKind kind) {
    return name_of(k_tray_events, kind);
}

std::string_view mouse_button_name(MouseButton button) {
    return name_of(k_mouse_buttons, button);
}

Json menu_view_json(const MenuView& menu) {
    Json items = Json::array();
    for (const auto& entry : menu.items) {
        items.push_back(entry_json(entry));
    }
    return items;
}

Json tray_view_json(const TrayView& tray) {
    Json out{{"tooltip", tray.tooltip},
             {"title", tray.title},
             {"visible", tray.visible},
             {"menu_on_left_click", tray.menu_on_left_click}};
    out["icon"] = tray.icon ? Json{{"width", tray.icon->width}, {"height", tray.icon->height}}
                            : Json(nullptr);
    out["menu"] = tray.menu ? menu_view_json(*tray.menu) : Json(nullptr);
    return out;
}

}  // namespace frelt
