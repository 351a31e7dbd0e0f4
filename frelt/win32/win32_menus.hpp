#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "../core/host.hpp"
#include "../core/menu/menu_view.hpp"
#include "menu_build.hpp"
#include "win32_handles.hpp"

namespace frelt::win32 {

class MainWindow;
class Win32Runtime;

// Menus on Win32: a window's menu bar (SetMenu) with its accelerator table,
// context menus (TrackPopupMenuEx) and tray icons (Shell_NotifyIconW), the
// last two owned by a hidden window of their own that also hears the icons'
// clicks. Popups open on a later turn of the loop than the call that asked.
class Win32Menus final : public MenuBackend {
public:
    explicit Win32Menus(Win32Runtime& runtime) : m_runtime(runtime) {}
    Win32Menus(const Win32Menus&) = delete;
    Win32Menus& operator=(const Win32Menus&) = delete;
    ~Win32Menus() override;
    void attach(Host& host) { m_host = &host; }

    Result<void> set_window_menu(std::string_view window_label, const MenuView* menu) override;
    Result<void> update_window_menu(std::string_view window_label,
                                    std::span<const MenuItemChange> changes) override;
    Result<void> popup_menu(std::string_view window_label, const MenuView& menu,
                            std::optional<PhysicalPosition> position) override;
    void close_popup() override;
    Result<void> set_tray(std::uint32_t key, const TrayView& tray) override;
    void remove_tray(std::uint32_t key) override;
    void perform(std::string_view window_label, PredefinedItem item) override;

    // True when `message` was a key of a window's menu, already handled.
    bool translate_accelerator(MSG& message);
    void command(MainWindow& window, UINT id);
    // The window is being destroyed, and its menu bar with it (by the system).
    void window_destroyed(std::string_view window_label);

    // Each message of the hidden window (owned_window_procedure).
    LRESULT window_message(HWND window, UINT message, WPARAM w, LPARAM l);

    // The hidden window's class, for tests that look for it.
    static constexpr const wchar_t* class_name = L"frelt-menus";

private:
    struct Popup {
        std::string window;
        BuiltMenu menu;
        POINT at{};
    };
    struct Tray {
        TrayView view;
        IconHandle icon;
        // Shared with a menu being tracked, which a change the page makes
        // meanwhile must not free.
        std::shared_ptr<const BuiltMenu> menu;
        // The notification area's number for the icon: 16 bits in its messages.
        UINT id = 0;
        // Whether the notification area holds it; until then it is tried again.
        bool added = false;
        // Whether it took version-4 messages; the older ones come as another message.
        bool version_4 = false;
    };

    Result<HWND> message_window();
    MainWindow* window(std::string_view label);
    void open_popup();
    // A message about a tray icon, as the notification area's version sends it.
    void tray_message(UINT event, UINT id, POINT at, bool version_4);
    std::optional<UINT> new_tray_id();
    void track(HWND owner, const BuiltMenu& menu, POINT at, std::string_view window_label);
    // Hands the icon to the notification area (again); false while there is none.
    bool show_tray(Tray& tray);
    void retry_trays();

    Win32Runtime& m_runtime;
    Host* m_host = nullptr;
    WindowClass m_class;
    WindowHandle m_window;
    // Sent to every top-level window when the notification area (re)starts.
    UINT m_taskbar_created = RegisterWindowMessageW(L"TaskbarCreated");
    std::map<std::string, BuiltMenu, std::less<>> m_window_menus;
    std::optional<Popup> m_popup;
    // While a context menu's modal loop runs.
    bool m_tracking_popup = false;
    std::map<std::uint32_t, Tray> m_trays;
    // The core's key of each icon number, and the number tried next.
    std::map<UINT, std::uint32_t> m_tray_keys;
    UINT m_next_tray_id = 1;
    // A menu is open (the tracking call runs its own loop): no second one.
    bool m_tracking = false;
};

}  // namespace frelt::win32
