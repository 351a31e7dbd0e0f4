#pragma once

#include <map>
#include <string>

#include "../core/json.hpp"
#include "../core/menu/menu_view.hpp"

namespace frelt {

// What a desktop would show of menus and tray icons, written down instead, so
// that a test can read it back (the headless "menus" line).
class HeadlessMenus final : public MenuShell {
public:
    Result<void> set_window_menu(std::string_view window_label, const MenuView* menu) override;
    Result<void> popup_menu(std::string_view window_label, const MenuView& menu,
                            std::optional<PhysicalPosition> position) override;
    Result<void> set_tray(std::uint32_t key, const TrayView& tray) override;
    void remove_tray(std::uint32_t key) override;
    void perform(std::string_view window_label, PredefinedItem item) override;

    void forget_window(std::string_view window_label);
    // {"windows": {LABEL: items}, "trays": {KEY: tray}, "popups": [...], "performed": [...]}
    Json report() const;

private:
    std::map<std::string, Json, std::less<>> m_window_menus;
    std::map<std::uint32_t, Json> m_trays;
    Json m_popups = Json::array();
    Json m_performed = Json::array();
};

}  // namespace frelt
