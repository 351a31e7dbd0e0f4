#include "headless_menus.hpp"

#include <utility>

namespace frelt {

Result<void> HeadlessMenus::refusal() {
    if (m_refusals == 0) {
        return {};
    }
    --m_refusals;
    return Error{"the desktop refused the menu"};
}

Result<void> HeadlessMenus::set_window_menu(std::string_view window_label, const MenuView* menu) {
    m_calls.push_back({{"call", "set_window_menu"}, {"window", window_label}});
    if (menu != nullptr) {
        FRELT_TRY_VOID(refusal());
    }
    if (menu == nullptr) {
        if (auto found = m_window_menus.find(window_label); found != m_window_menus.end()) {
            m_window_menus.erase(found);
        }
    } else {
        m_window_menus.insert_or_assign(std::string(window_label), menu_view_json(*menu));
    }
    return {};
}

Result<void> HeadlessMenus::update_window_menu(std::string_view window_label,
                                               std::span<const MenuItemChange> changes) {
    Json keys = Json::array();
    for (const auto& change : changes) {
        keys.push_back(change.entry.key);
    }
    m_calls.push_back({{"call", "update_window_menu"}, {"window", window_label}, {"keys", keys}});
    FRELT_TRY_VOID(refusal());
    auto shown = m_window_menus.find(window_label);
    if (shown == m_window_menus.end()) {
        return {};
    }
    for (const auto& change : changes) {
        Json* item = &shown->second;
        for (std::size_t i = 0; i < change.path.size(); ++i) {
            if (i > 0) {
                item = &(*item)["items"];
            }
            if (!item->is_array() || change.path[i] >= item->size()) {
                return Error{"the window's menu has no item at that place"};
            }
            item = &(*item)[change.path[i]];
        }
        *item = menu_view_json(MenuView{{change.entry}})[0];
    }
    return {};
}

Result<void> HeadlessMenus::popup_menu(std::string_view window_label, const MenuView& menu,
                                       std::optional<PhysicalPosition> position) {
    Json at = position ? Json{{"x", position->x}, {"y", position->y}} : Json(nullptr);
    m_calls.push_back({{"call", "popup_menu"}, {"window", window_label}});
    m_popups.push_back({{"window", window_label}, {"at", at}, {"items", menu_view_json(menu)}});
    return {};
}

void HeadlessMenus::close_popup() {
    m_calls.push_back({{"call", "close_popup"}});
    if (!m_popups.empty()) {
        m_popups.back()["closed"] = true;
    }
}

Result<void> HeadlessMenus::set_tray(std::uint32_t key, const TrayView& tray) {
    m_calls.push_back({{"call", "set_tray"}, {"key", key}});
    m_trays.insert_or_assign(key, tray_view_json(tray));
    return {};
}

void HeadlessMenus::remove_tray(std::uint32_t key) {
    m_calls.push_back({{"call", "remove_tray"}, {"key", key}});
    m_trays.erase(key);
}

void HeadlessMenus::perform(std::string_view window_label, PredefinedItem item) {
    m_performed.push_back({{"window", window_label}, {"item", predefined_name(item)}});
}

void HeadlessMenus::forget_window(std::string_view window_label) {
    if (auto found = m_window_menus.find(window_label); found != m_window_menus.end()) {
        m_window_menus.erase(found);
    }
}

Json HeadlessMenus::take_calls() {
    return std::exchange(m_calls, Json::array());
}

Json HeadlessMenus::report() const {
    Json windows = Json::object();
    for (const auto& [label, items] : m_window_menus) {
        windows[label] = items;
    }
    Json trays = Json::object();
    for (const auto& [key, tray] : m_trays) {
        trays[std::to_string(key)] = tray;
    }
    return {
        {"windows", windows}, {"trays", trays}, {"popups", m_popups}, {"performed", m_performed}};
}

}  // namespace frelt
