#pragma once

#include <map>
#include <string>

#include "../core/json.hpp"
#include "../core/menu/menu_view.hpp"

namespace frelt {

// What a desktop would show of menus and tray icons, written down instead, so
// that a test can read it back (the headless "menus" line).
class HeadlessMenus final : public MenuBackend {
public:
    Result<void> set_window_menu(std::string_view window_label, const MenuView* menu) override;
    Result<void> update_window_menu(std::string_view window_label,
                                    std::span<const MenuItemChange> changes) override;
    Result<void> popup_menu(std::string_view window_label, const MenuView& menu,
                            std::optional<PhysicalPosition> position) override;
    void close_popup() override;
    Result<void> set_tray(std::uint32_t key, const TrayView& tray) override;
    void remove_tray(std::uint32_t key) override;
    void perform(std::string_view window_label, PredefinedItem item) override;

    void forget_window(std::string_view window_label);
    // {"windows": {LABEL: items}, "trays": {KEY: tray}, "popups": [...], "performed": [...]};
    // a popup closed before it was chosen from says "closed": true.
    Json report() const;
    // Each call since the last time, in order: {"call", "window"?, "key"?, "keys"?}
    // ("keys": the items an update changed).
    Json take_calls();
    // The next `count` calls that show a bar (whole or in part) fail.
    void refuse_bars(std::size_t count) { m_refusals = count; }

private:
    std::map<std::string, Json, std::less<>> m_window_menus;
    std::map<std::uint32_t, Json> m_trays;
    Json m_popups = Json::array();
    Json m_performed = Json::array();
    Json m_calls = Json::array();
    std::size_t m_refusals = 0;
    Result<void> refusal();
};

}  // namespace frelt
