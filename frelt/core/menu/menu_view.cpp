#include "menu_view.hpp"

#include <array>
#include <utility>

#include "mnemonic.hpp"

namespace frelt {
namespace {

constexpr std::array<std::pair<PredefinedItem, std::string_view>, 12> k_predefined{{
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
    for (const auto& [value, name] : k_predefined) {
        if (value == item) {
            return name;
        }
    }
    return "";
}

std::optional<PredefinedItem> predefined_from_name(std::string_view name) {
    for (const auto& [value, spelling] : k_predefined) {
        if (spelling == name) {
            return value;
        }
    }
    return std::nullopt;
}

std::string_view menu_kind_name(MenuItemKind kind) {
    switch (kind) {
        case MenuItemKind::menu:
            return "menu";
        case MenuItemKind::submenu:
            return "submenu";
        case MenuItemKind::text:
            return "text";
        case MenuItemKind::check:
            return "check";
        case MenuItemKind::icon:
            return "icon";
        case MenuItemKind::separator:
            return "separator";
        case MenuItemKind::predefined:
            return "predefined";
    }
    return "";
}

std::string_view tray_event_name(TrayEventKind kind) {
    switch (kind) {
        case TrayEventKind::click:
            return "click";
        case TrayEventKind::double_click:
            return "double_click";
        case TrayEventKind::enter:
            return "enter";
        case TrayEventKind::leave:
            return "leave";
        case TrayEventKind::unavailable:
            return "unavailable";
    }
    return "";
}

std::string_view mouse_button_name(MouseButton button) {
    switch (button) {
        case MouseButton::left:
            return "left";
        case MouseButton::right:
            return "right";
        case MouseButton::middle:
            return "middle";
    }
    return "";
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
