#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "../events/event_bus.hpp"
#include "../log.hpp"
#include "../runtime.hpp"
#include "menu_tree.hpp"

namespace frelt {

// The events pages hear: a chosen menu item and a tray icon's clicks. Each
// goes only to the web view whose page made the menu or the icon.
inline constexpr std::string_view k_menu_event = "frelt://menu";
inline constexpr std::string_view k_tray_event = "frelt://tray";

// Tray icons the application shows at once. Each is a real object of the
// desktop (on GTK a bus connection of its own); a page that makes them in a
// loop stops here instead of using up the host's connections.
inline constexpr std::size_t k_max_tray_icons = 32;

// A menu where the desktop shows it, held by the page's resource id.
struct MenuAttachment {
    std::uint32_t rid = 0;
    std::shared_ptr<MenuNode> menu;
};

struct TrayState {
    std::uint32_t rid = 0;
    std::string id;
    std::string owner;
    TrayView view;  // its menu is taken from `menu` when shown
    std::optional<MenuAttachment> menu;
    bool icon_as_template = false;
    std::optional<std::string> temp_dir_path;
};

// Which menus and tray icons the desktop shows, kept by the core so that every
// change reaches the backend the same way and every report of the backend
// (an item chosen, an icon clicked) is judged here.
class MenuHub {
public:
    MenuHub(Runtime& runtime, const Logger& log) : m_runtime(runtime), m_log(log) {}

    // The backend's menus, or an error when the platform has none.
    Result<MenuBackend*> backend() const;
    std::uint32_t next_key() { return m_next_key++; }

    // Both return the menu shown before, if any. When the desktop cannot show
    // the new menu, the one before stays and the error is returned.
    Result<std::optional<std::uint32_t>> set_window_menu(std::string_view window_label,
                                                         MenuAttachment menu);
    Result<std::optional<std::uint32_t>> set_app_menu(MenuAttachment menu);
    Result<void> popup(std::string_view window_label, std::shared_ptr<MenuNode> menu,
                       std::optional<PhysicalPosition> position);

    // A menu's resource is gone: it is shown nowhere any more.
    void forget_menu(const MenuNode& menu);
    void forget_window(std::string_view window_label);

    // Shows a new tray icon; `key` comes from next_key().
    Result<void> add_tray(std::uint32_t key, TrayState tray);
    TrayState* tray(std::uint32_t key);
    std::optional<std::uint32_t> tray_by_id(std::string_view id, std::string_view owner) const;
    bool has_tray_id(std::string_view id) const;
    void remove_tray(std::uint32_t key);

    // Shows every window menu and tray icon as they are now. Called after every
    // change a page makes; hands the backend only what differs from what it
    // last showed, a bar's changed items alone while the bar keeps its shape.
    Result<void> refresh();

    // The backend's reports.
    void activate(std::string_view window_label, std::uint32_t key, EventBus& events);
    void tray_event(std::uint32_t key, const TrayEvent& event, EventBus& events);

private:
    Result<void> show_bar(MenuBackend& backend, std::string_view window_label,
                          std::optional<MenuView> wanted);
    Result<void> show_tray(MenuBackend& backend, std::uint32_t key, const TrayState& tray);
    // Refreshes after a change the page did not ask for here: a failure is logged.
    void refresh_or_log(std::string_view when);

    Runtime& m_runtime;
    const Logger& m_log;
    std::map<std::string, MenuAttachment, std::less<>> m_window_menus;
    std::optional<MenuAttachment> m_app_menu;
    // The last popup, so that its items can still be chosen after it opened.
    std::optional<MenuAttachment> m_popup;
    std::map<std::uint32_t, TrayState> m_trays;
    // What the backend shows now: each window's bar, each tray icon.
    std::map<std::string, MenuView, std::less<>> m_shown_bars;
    std::map<std::uint32_t, TrayView> m_shown_trays;
    std::uint32_t m_next_key = 1;
};

}  // namespace frelt
