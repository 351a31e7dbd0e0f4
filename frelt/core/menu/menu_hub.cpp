#include "menu_hub.hpp"

#include <utility>

#include "menu_changes.hpp"

namespace frelt {
namespace {

// What a setter answers: the resource id of the menu it replaced, if any.
std::optional<std::uint32_t> rid_of(const std::optional<MenuAttachment>& replaced) {
    return replaced ? std::optional(replaced->rid) : std::nullopt;
}

}  // namespace

Result<MenuBackend*> MenuHub::backend() const {
    auto* backend = m_runtime.menu_backend();
    if (backend == nullptr) {
        return Error{"this platform shows no menus or tray icons"};
    }
    return backend;
}

Result<std::optional<std::uint32_t>> MenuHub::set_window_menu(std::string_view window_label,
                                                              MenuAttachment menu) {
    FRELT_TRY_VOID(backend());
    std::optional<MenuAttachment> before;
    if (auto found = m_window_menus.find(window_label); found != m_window_menus.end()) {
        before = found->second;
    }
    m_window_menus.insert_or_assign(std::string(window_label), std::move(menu));
    if (auto shown = refresh(); !shown) {
        if (before) {
            m_window_menus.insert_or_assign(std::string(window_label), *before);
        } else {
            m_window_menus.erase(m_window_menus.find(window_label));
        }
        refresh_or_log("again after a window menu was refused");
        return shown.error();
    }
    return rid_of(before);
}

Result<std::optional<std::uint32_t>> MenuHub::set_app_menu(MenuAttachment menu) {
    FRELT_TRY_VOID(backend());
    std::optional<MenuAttachment> before = std::exchange(m_app_menu, std::move(menu));
    if (auto shown = refresh(); !shown) {
        m_app_menu = std::move(before);
        refresh_or_log("again after an application menu was refused");
        return shown.error();
    }
    return rid_of(before);
}

Result<void> MenuHub::popup(std::string_view window_label, std::shared_ptr<MenuNode> menu,
                            std::optional<PhysicalPosition> position) {
    FRELT_TRY(auto* backend, backend());
    auto view = menu->view();
    m_popup = MenuAttachment{0, std::move(menu)};
    return backend->popup_menu(window_label, view, position);
}

void MenuHub::forget_menu(const MenuNode& menu) {
    bool shown = false;
    if (m_popup && m_popup->menu.get() == &menu) {
        // Its items could no longer be chosen: the context menu goes with it.
        if (auto* backend = m_runtime.menu_backend()) {
            backend->close_popup();
        }
    }
    for (auto it = m_window_menus.begin(); it != m_window_menus.end();) {
        if (it->second.menu.get() == &menu) {
            it = m_window_menus.erase(it);
            shown = true;
        } else {
            ++it;
        }
    }
    for (auto* slot : {&m_app_menu, &m_popup}) {
        if (*slot && (*slot)->menu.get() == &menu) {
            slot->reset();
            shown = true;
        }
    }
    for (auto& [key, tray] : m_trays) {
        if (tray.menu && tray.menu->menu.get() == &menu) {
            tray.menu.reset();
            shown = true;
        }
    }
    if (shown) {
        refresh_or_log("after a menu was closed");
    }
}

void MenuHub::forget_window(std::string_view window_label) {
    if (auto found = m_window_menus.find(window_label); found != m_window_menus.end()) {
        m_window_menus.erase(found);
    }
    // The backend's bar went with its window.
    if (auto found = m_shown_bars.find(window_label); found != m_shown_bars.end()) {
        m_shown_bars.erase(found);
    }
}

Result<void> MenuHub::add_tray(std::uint32_t key, TrayState tray) {
    if (m_trays.size() >= k_max_tray_icons) {
        return Error{"the application already shows " + std::to_string(m_trays.size()) +
                     " tray icons, the most it may; remove some first"};
    }
    FRELT_TRY(auto* backend, backend());
    FRELT_TRY_VOID(show_tray(*backend, key, tray));
    m_trays.emplace(key, std::move(tray));
    return {};
}

TrayState* MenuHub::tray(std::uint32_t key) {
    auto found = m_trays.find(key);
    return found == m_trays.end() ? nullptr : &found->second;
}

std::optional<std::uint32_t> MenuHub::tray_by_id(std::string_view id,
                                                 std::string_view owner) const {
    for (const auto& [key, tray] : m_trays) {
        if (tray.id == id && tray.owner == owner) {
            return key;
        }
    }
    return std::nullopt;
}

bool MenuHub::has_tray_id(std::string_view id) const {
    for (const auto& [key, tray] : m_trays) {
        if (tray.id == id) {
            return true;
        }
    }
    return false;
}

void MenuHub::remove_tray(std::uint32_t key) {
    if (m_trays.erase(key) == 0) {
        return;
    }
    m_shown_trays.erase(key);
    if (auto* backend = m_runtime.menu_backend()) {
        backend->remove_tray(key);
    }
}

Result<void> MenuHub::show_tray(MenuBackend& backend, std::uint32_t key, const TrayState& tray) {
    TrayView view = tray.view;
    view.id = tray.id;
    if (tray.menu) {
        view.menu = tray.menu->menu->view();
    }
    if (auto shown = m_shown_trays.find(key);
        shown != m_shown_trays.end() && shown->second == view) {
        return {};
    }
    // Until a call succeeds the desktop's view is unknown: the next shows it whole.
    m_shown_trays.erase(key);
    FRELT_TRY_VOID(backend.set_tray(key, view));
    m_shown_trays.insert_or_assign(key, std::move(view));
    return {};
}

Result<void> MenuHub::show_bar(MenuBackend& backend, std::string_view window_label,
                               std::optional<MenuView> wanted) {
    auto shown = m_shown_bars.find(window_label);
    if (shown == m_shown_bars.end()) {
        if (!wanted) {
            return {};
        }
        FRELT_TRY_VOID(backend.set_window_menu(window_label, &*wanted));
        m_shown_bars.emplace(std::string(window_label), std::move(*wanted));
        return {};
    }
    if (!wanted) {
        FRELT_TRY_VOID(backend.set_window_menu(window_label, nullptr));
        m_shown_bars.erase(shown);
        return {};
    }
    if (shown->second == *wanted) {
        return {};
    }
    if (auto changes = menu_changes(shown->second, *wanted)) {
        auto updated = backend.update_window_menu(window_label, *changes);
        if (!updated) {
            // Some items may have changed: the next refresh shows the bar whole.
            m_shown_bars.erase(shown);
            return updated;
        }
    } else {
        // A bar the backend refused to replace stays as it was.
        FRELT_TRY_VOID(backend.set_window_menu(window_label, &*wanted));
    }
    shown->second = std::move(*wanted);
    return {};
}

Result<void> MenuHub::refresh() {
    auto* backend = m_runtime.menu_backend();
    if (backend == nullptr) {
        return {};
    }
    Result<void> outcome;
    auto keep_first_error = [&outcome](Result<void> step) {
        if (!step && outcome) {
            outcome = std::move(step);
        }
    };
    for (auto* window : m_runtime.windows()) {
        const MenuAttachment* wanted = nullptr;
        if (auto own = m_window_menus.find(window->label()); own != m_window_menus.end()) {
            wanted = &own->second;
        } else if (m_app_menu) {
            wanted = &*m_app_menu;
        }
        keep_first_error(
            show_bar(*backend, window->label(),
                     wanted == nullptr ? std::nullopt : std::optional(wanted->menu->view())));
    }
    for (const auto& [key, tray] : m_trays) {
        keep_first_error(show_tray(*backend, key, tray));
    }
    return outcome;
}

void MenuHub::refresh_or_log(std::string_view when) {
    if (auto shown = refresh(); !shown) {
        m_log.error("the menus are not shown as they are " + std::string(when) + ": " +
                    shown.error().message);
    }
}

void MenuHub::activate(std::string_view window_label, std::uint32_t key, EventBus& events) {
    // Only an item of a menu held where the desktop shows menus (this window's
    // own, the application's, the last context menu's, a tray icon's) can be
    // chosen, found by its key in that menu as it is now.
    MenuNode* item = nullptr;
    auto look = [&](const std::optional<MenuAttachment>& slot) {
        if (item == nullptr && slot) {
            item = slot->menu->find_key(key);
        }
    };
    if (auto own = m_window_menus.find(window_label); own != m_window_menus.end()) {
        look(own->second);
    }
    look(m_app_menu);
    look(m_popup);
    for (const auto& [tray_key, tray] : m_trays) {
        look(tray.menu);
    }
    if (item == nullptr || !item->enabled || item->is_container() ||
        item->kind() == MenuItemKind::separator) {
        return;
    }
    if (item->predefined) {
        if (*item->predefined == PredefinedItem::quit) {
            m_runtime.exit(0);
        } else if (auto* backend = m_runtime.menu_backend()) {
            backend->perform(window_label, *item->predefined);
        }
        return;
    }
    Json payload{{"id", item->id}};
    if (item->kind() == MenuItemKind::check) {
        item->checked = !item->checked;
        payload["checked"] = item->checked;
        refresh_or_log("after a check item toggled");
    }
    events.emit(k_menu_event, payload, std::string_view(item->owner()), m_runtime);
}

void MenuHub::tray_event(std::uint32_t key, const TrayEvent& event, EventBus& events) {
    const auto* tray = this->tray(key);
    if (tray == nullptr) {
        return;
    }
    Json payload{{"id", tray->id}, {"kind", tray_event_name(event.kind)}};
    if (event.kind == TrayEventKind::unavailable) {
        payload["reason"] = event.reason;
    } else {
        payload["button"] = mouse_button_name(event.button);
        payload["position"] = {{"x", event.position.x}, {"y", event.position.y}};
    }
    events.emit(k_tray_event, payload, std::string_view(tray->owner), m_runtime);
}

}  // namespace frelt
