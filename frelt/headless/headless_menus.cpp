#include "headless_menus.hpp"

namespace frelt {

Result<void> HeadlessMenus::set_window_menu(std::string_view window_label, const MenuView* menu) {
    if (menu == nullptr) {
        if (auto found = m_window_menus.find(window_label); found != m_window_menus.end()) {
            m_window_menus.erase(found);
        }
    } else {
        m_window_menus.insert_or_assign(std::string(window_label), menu_view_json(*menu));
    }
    return {};
}

Result<void> HeadlessMenus::popup_menu(std::string_view window_label, const MenuView& menu,
                                       std::optional<PhysicalPosition> position) {
    Json at = position ? Json{{"x", position->x}, {"y", position->y}} : Json(nullptr);
    m_popups.push_back({{"window", window_label}, {"at", at}, {"items", menu_view_json(menu)}});
    return {};
}

Result<void> HeadlessMenus::set_tray(std::uint32_t key, const TrayView& tray) {
    m_trays.insert_or_assign(key, tray_view_json(tray));
    return {};
}

void HeadlessMenus::remove_tray(std::uint32_t key) {
    m_trays.erase(key);
}

void HeadlessMenus::perform(std::string_view window_label, PredefinedItem item) {
    m_performed.push_back({{"window", window_label}, {"item", predefined_name(item)}});
}

void HeadlessMenus::forget_window(std::string_view window_label) {
    (void)set_window_menu(window_label, nullptr);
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
