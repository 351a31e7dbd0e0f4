#pragma once

// What a backend is shown of menus and tray icons, and the one interface it
// implements for them. The core keeps every menu and decides every rule; a
// backend draws the snapshot it is handed, reports which item was chosen (by
// its key) and what happened to a tray icon, and does a predefined item's
// platform action when told.

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "../image/png_decode.hpp"
#include "../json.hpp"
#include "../result.hpp"
#include "../runtime.hpp"
#include "accelerator.hpp"

namespace frelt {

enum class MenuItemKind { menu, submenu, text, check, icon, separator, predefined };

// What each kind of item holds, decided once for pages and backends alike.
constexpr bool holds_items(MenuItemKind kind) {
    return kind == MenuItemKind::menu || kind == MenuItemKind::submenu;
}
constexpr bool takes_text(MenuItemKind kind) {
    return kind != MenuItemKind::menu && kind != MenuItemKind::separator;
}
constexpr bool takes_accelerator(MenuItemKind kind) {
    return !holds_items(kind) && kind != MenuItemKind::separator;
}

// Items whose action is the platform's (edit commands of the web view, window
// commands), not the page's.
enum class PredefinedItem {
    separator,
    copy,
    cut,
    paste,
    select_all,
    undo,
    redo,
    minimize,
    maximize,
    fullscreen,
    close_window,
    quit
};

// What a page sets on an item, held alike by the core's menu tree (MenuNode)
// and by the snapshots backends draw (MenuEntry).
struct MenuItemProperties {
    std::string text;
    bool enabled = true;
    bool checked = false;
    std::optional<Accelerator> accelerator;
    std::shared_ptr<const RgbaImage> icon;
    std::optional<PredefinedItem> predefined;
    bool operator==(const MenuItemProperties&) const = default;
};

struct MenuEntry : MenuItemProperties {
    MenuItemKind kind = MenuItemKind::text;
    // What the backend reports when the item is chosen (Host::on_menu_item).
    std::uint32_t key = 0;
    std::vector<MenuEntry> children;  // of a submenu
    bool operator==(const MenuEntry&) const = default;
};

// A whole menu: its top-level entries (the bar's titles for a window menu).
struct MenuView {
    std::vector<MenuEntry> items;
    bool operator==(const MenuView&) const = default;
};

// An item of a menu bar shown now whose own text, enabled or checked state
// changed while the bar kept its shape (see menu_changes).
struct MenuItemChange {
    // The item's position in the bar's top level, then in each submenu down to it.
    std::vector<std::size_t> path;
    MenuEntry entry;  // the item as it is now
};

struct TrayView {
    std::string id;  // the page's id of the icon
    std::string tooltip;
    std::string title;
    bool visible = true;
    std::shared_ptr<const RgbaImage> icon;
    std::optional<MenuView> menu;
    bool menu_on_left_click = true;
    bool operator==(const TrayView&) const = default;
};

// `unavailable`: the desktop does not show the icon (its bus name is another
// process's, or its bus connection is gone), told with the reason.
enum class TrayEventKind { click, double_click, enter, leave, unavailable };
enum class MouseButton { left, right, middle };

struct TrayEvent {
    TrayEventKind kind = TrayEventKind::click;
    MouseButton button = MouseButton::left;
    PhysicalPosition position;
    std::string reason;  // unavailable only
};

class MenuBackend {
public:
    virtual ~MenuBackend() = default;
    // Shows `menu` as the window's menu bar, or takes the bar away (nullptr).
    // Each call replaces the whole bar (a menu of it the user has open closes).
    // An unknown label is ignored.
    virtual Result<void> set_window_menu(std::string_view window_label, const MenuView* menu) = 0;
    // Gives items of the bar shown now their new text, enabled and checked
    // state in place, so that a menu the user has open stays open. The core
    // calls it only while the bar keeps its shape; an unknown label is ignored.
    virtual Result<void> update_window_menu(std::string_view window_label,
                                            std::span<const MenuItemChange> changes) = 0;
    // Opens `menu` as a context menu at `position` (client pixels of the window),
    // or at the pointer.
    virtual Result<void> popup_menu(std::string_view window_label, const MenuView& menu,
                                    std::optional<PhysicalPosition> position) = 0;
    // Closes the context menu if it is still open (its menu is gone).
    virtual void close_popup() = 0;
    // Shows the tray icon `key` as `tray`, making it on first use.
    virtual Result<void> set_tray(std::uint32_t key, const TrayView& tray) = 0;
    virtual void remove_tray(std::uint32_t key) = 0;
    // A predefined item was chosen in the window `window_label` (empty: a tray's
    // menu, no window).
    virtual void perform(std::string_view window_label, PredefinedItem item) = 0;
};

std::string_view predefined_name(PredefinedItem item);
std::optional<PredefinedItem> predefined_from_name(std::string_view name);
std::string_view menu_kind_name(MenuItemKind kind);
std::optional<MenuItemKind> menu_kind_from_name(std::string_view name);
std::string_view tray_event_name(TrayEventKind kind);
std::string_view mouse_button_name(MouseButton button);

// A snapshot as JSON, for runtimes that report what they show (headless, tests).
Json menu_view_json(const MenuView& menu);
Json tray_view_json(const TrayView& tray);

}  // namespace frelt
