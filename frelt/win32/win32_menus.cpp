#include "win32_menus.hpp"

#include <windowsx.h>

#include <algorithm>

#include "win32_runtime.hpp"
#include "window_icon.hpp"

namespace frelt::win32 {
namespace {

// An icon's messages as version 4 of the notification area sends them, and
// as the older versions do (for a shell that refuses version 4).
constexpr UINT k_tray_message = WM_APP + 20;
constexpr UINT k_tray_legacy_message = WM_APP + 22;
constexpr UINT k_popup_message = WM_APP + 21;
// While an icon waits for the notification area (it starts after programs
// that log in with the user, and under Wine after the first window).
constexpr UINT_PTR k_retry_timer = 1;
constexpr UINT k_retry_milliseconds = 500;

// Alt (without Ctrl) and a letter one of the bar's titles marks.
bool opens_title(const MSG& message, const BuiltMenu& menu) {
    const auto key = message.wParam;
    if (message.message != WM_SYSKEYDOWN || key < 'A' || key > 'Z' || GetKeyState(VK_MENU) >= 0 ||
        GetKeyState(VK_CONTROL) < 0) {
        return false;
    }
    const auto letter = static_cast<char>(key - 'A' + 'a');
    return std::ranges::find(menu.title_mnemonics, letter) != menu.title_mnemonics.end();
}

NOTIFYICONDATAW icon_data(HWND owner, UINT id) {
    NOTIFYICONDATAW data{};
    data.cbSize = sizeof(data);
    data.hWnd = owner;
    data.uID = id;
    return data;
}

}  // namespace

Win32Menus::~Win32Menus() {
    // Icons outlive a program that does not take them away.
    for (const auto& [key, tray] : m_trays) {
        auto data = icon_data(m_window.get(), tray.id);
        Shell_NotifyIconW(NIM_DELETE, &data);
    }
}

Result<HWND> Win32Menus::message_window() {
    if (m_window) {
        return m_window.get();
    }
    HINSTANCE instance = GetModuleHandleW(nullptr);
    WNDCLASSEXW type{};
    type.cbSize = sizeof(type);
    type.lpfnWndProc = &owned_window_procedure<Win32Menus>;
    type.hInstance = instance;
    type.lpszClassName = class_name;
    ATOM atom = RegisterClassExW(&type);
    if (atom == 0) {
        return Error{"cannot register the menus' window class: " +
                     platform::describe_system_error(GetLastError())};
    }
    m_class = WindowClass::adopt(atom);
    // A real (never shown) window, not a message-only one: popup menus need
    // an owner that can come to the foreground.
    HWND made = CreateWindowExW(WS_EX_TOOLWINDOW, class_name, L"", WS_POPUP, 0, 0, 0, 0, nullptr,
                                nullptr, instance, this);
    if (made == nullptr) {
        return Error{"cannot create the menus' window: " +
                     platform::describe_system_error(GetLastError())};
    }
    m_window = WindowHandle::adopt(made);
    return made;
}

LRESULT Win32Menus::window_message(HWND window, UINT message, WPARAM w, LPARAM l) {
    if (message == k_popup_message) {
        open_popup();
        return 0;
    }
    if (message == k_tray_message) {
        // Version 4: the event and the icon in lParam, the point in wParam.
        tray_message(LOWORD(l), HIWORD(l), POINT{GET_X_LPARAM(w), GET_Y_LPARAM(w)}, true);
        return 0;
    }
    if (message == k_tray_legacy_message) {
        // Older versions: the icon in wParam, the event in lParam, no point.
        const DWORD at = GetMessagePos();
        tray_message(static_cast<UINT>(l), static_cast<UINT>(w),
                     POINT{GET_X_LPARAM(at), GET_Y_LPARAM(at)}, false);
        return 0;
    }
    if (message == WM_TIMER && w == k_retry_timer) {
        retry_trays();
        return 0;
    }
    if (message == m_taskbar_created && message != 0) {
        // A new notification area holds none of the icons shown before.
        for (auto& [key, tray] : m_trays) {
            tray.added = false;
        }
        retry_trays();
        return 0;
    }
    return DefWindowProcW(window, message, w, l);
}

MainWindow* Win32Menus::window(std::string_view label) {
    for (auto* window : m_runtime.windows()) {
        if (window->label() == label) {
            return static_cast<MainWindow*>(window);
        }
    }
    return nullptr;
}

Result<void> Win32Menus::set_window_menu(std::string_view window_label, const MenuView* menu) {
    auto* target = window(window_label);
    if (target == nullptr) {
        return {};
    }
    if (menu == nullptr && !m_window_menus.contains(window_label)) {
        return {};  // nothing shown, nothing to take away
    }
    std::optional<BuiltMenu> built;
    if (menu != nullptr) {
        FRELT_TRY(built, build_menu(*menu, MenuKind::bar));
    }
    if (SetMenu(target->hwnd(), built ? built->menu.get() : nullptr) == FALSE) {
        return Error{"cannot show the window's menu: " +
                     platform::describe_system_error(GetLastError())};
    }
    // The menu shown before is destroyed only now that the window let go of it.
    if (auto old = m_window_menus.find(window_label); old != m_window_menus.end()) {
        m_window_menus.erase(old);
    }
    if (built) {
        m_window_menus.emplace(std::string(window_label), std::move(*built));
    }
    DrawMenuBar(target->hwnd());
    return {};
}

Result<void> Win32Menus::update_window_menu(std::string_view window_label,
                                            std::span<const MenuItemChange> changes) {
    auto* target = window(window_label);
    auto shown = m_window_menus.find(window_label);
    if (target == nullptr || shown == m_window_menus.end()) {
        return {};
    }
    auto updated = update_menu(shown->second, changes);
    DrawMenuBar(target->hwnd());
    return updated;
}

bool Win32Menus::translate_accelerator(MSG& message) {
    if (message.message != WM_KEYDOWN && message.message != WM_SYSKEYDOWN) {
        return false;
    }
    for (const auto& [label, menu] : m_window_menus) {
        auto* target = window(label);
        if (target == nullptr) {
            continue;
        }
        HWND top = target->hwnd();
        if (message.hwnd != top && IsChild(top, message.hwnd) == FALSE) {
            continue;
        }
        if (menu.accelerators &&
            TranslateAcceleratorW(top, menu.accelerators.get(), &message) != 0) {
            return true;
        }
        if (opens_title(message, menu)) {
            // What the window does with Alt and a title's letter, also for the
            // key a web view with the focus hands over instead of the window.
            PostMessageW(top, WM_SYSCOMMAND, SC_KEYMENU,
                         static_cast<LPARAM>(message.wParam - 'A' + 'a'));
            return true;
        }
    }
    return false;
}

void Win32Menus::window_destroyed(std::string_view window_label) {
    // DestroyWindow destroys the bar the window holds: only its accelerators
    // are left to give back.
    if (auto found = m_window_menus.find(window_label); found != m_window_menus.end()) {
        (void)found->second.menu.detach();
        m_window_menus.erase(found);
    }
}

void Win32Menus::command(MainWindow& window, UINT id) {
    auto found = m_window_menus.find(window.label());
    if (found == m_window_menus.end() || m_host == nullptr) {
        return;
    }
    if (auto key = found->second.key_of(id); key != 0) {
        m_host->on_menu_item(window.label(), key);
    }
}

Result<void> Win32Menus::popup_menu(std::string_view window_label, const MenuView& menu,
                                    std::optional<PhysicalPosition> position) {
    auto* target = window(window_label);
    if (target == nullptr) {
        return Error{"there is no window labelled `" + std::string(window_label) + "`"};
    }
    FRELT_TRY(HWND owner, message_window());
    FRELT_TRY(auto built, build_menu(menu, MenuKind::popup));
    POINT at{};
    if (position) {
        at = {position->x, position->y};
        ClientToScreen(target->hwnd(), &at);
    } else {
        GetCursorPos(&at);
    }
    m_popup = Popup{std::string(window_label), std::move(built), at};
    PostMessageW(owner, k_popup_message, 0, 0);
    return {};
}

void Win32Menus::track(HWND owner, const BuiltMenu& menu, POINT at, std::string_view window_label) {
    // The call below runs a loop of its own, which may bring another request
    // for a menu: the system shows one at a time.
    if (m_tracking) {
        return;
    }
    m_tracking = true;
    SetForegroundWindow(owner);
    const UINT id = static_cast<UINT>(
        TrackPopupMenuEx(menu.menu.get(), TPM_RETURNCMD | TPM_RIGHTBUTTON | TPM_NONOTIFY, at.x,
                         at.y, owner, nullptr));
    m_tracking = false;
    // The menu closes properly when its owner is not in the foreground.
    PostMessageW(owner, WM_NULL, 0, 0);
    if (auto key = menu.key_of(id); key != 0 && m_host != nullptr) {
        m_host->on_menu_item(window_label, key);
    }
}

void Win32Menus::open_popup() {
    if (!m_popup) {
        return;
    }
    auto popup = std::move(*m_popup);
    m_popup.reset();
    auto* target = window(popup.window);
    if (target != nullptr) {
        m_tracking_popup = true;
        track(target->hwnd(), popup.menu, popup.at, popup.window);
        m_tracking_popup = false;
    }
}

void Win32Menus::close_popup() {
    m_popup.reset();  // not opened yet
    if (m_tracking_popup) {
        EndMenu();
    }
}

std::optional<UINT> Win32Menus::new_tray_id() {
    // Each number is handed out again only after every other, so a message
    // still queued for a removed icon does not reach the next one.
    for (UINT tried = 0; tried < 0xFFFF; ++tried) {
        const UINT id = m_next_tray_id;
        m_next_tray_id = id == 0xFFFF ? 1 : id + 1;
        if (!m_tray_keys.contains(id)) {
            return id;
        }
    }
    return std::nullopt;
}

Result<void> Win32Menus::set_tray(std::uint32_t key, const TrayView& tray) {
    FRELT_TRY(HWND owner, message_window());
    Tray shown{tray, {}, {}};
    if (tray.icon) {
        FRELT_TRY(shown.icon,
                  make_icon(Icon{tray.icon->width, tray.icon->height, std::span(tray.icon->rgba)}));
    }
    if (tray.menu) {
        FRELT_TRY(auto built, build_menu(*tray.menu, MenuKind::popup));
        shown.menu = std::make_shared<const BuiltMenu>(std::move(built));
    }
    if (auto before = m_trays.find(key); before != m_trays.end()) {
        shown.id = before->second.id;
        shown.added = before->second.added;
        shown.version_4 = before->second.version_4;
    } else {
        auto id = new_tray_id();
        if (!id) {
            return Error{"the notification area holds at most 65535 icons of a program"};
        }
        shown.id = *id;
        m_tray_keys.emplace(*id, key);
    }
    auto& kept = m_trays.insert_or_assign(key, std::move(shown)).first->second;
    if (!show_tray(kept)) {
        SetTimer(owner, k_retry_timer, k_retry_milliseconds, nullptr);
    }
    return {};
}

bool Win32Menus::show_tray(Tray& tray) {
    auto data = icon_data(m_window.get(), tray.id);
    data.uFlags = NIF_MESSAGE | NIF_TIP | NIF_SHOWTIP | NIF_STATE | (tray.icon ? NIF_ICON : 0);
    data.uCallbackMessage = tray.added && !tray.version_4 ? k_tray_legacy_message : k_tray_message;
    data.hIcon = tray.icon.get();
    auto tip = platform::widen(tray.view.tooltip);
    tip.resize(std::min<std::size_t>(tip.size(), std::size(data.szTip) - 1));
    std::copy(tip.begin(), tip.end(), data.szTip);
    data.dwStateMask = NIS_HIDDEN;
    data.dwState = tray.view.visible ? 0 : NIS_HIDDEN;
    if (tray.added && Shell_NotifyIconW(NIM_MODIFY, &data) != FALSE) {
        return true;
    }
    data.uCallbackMessage = k_tray_message;
    if (Shell_NotifyIconW(NIM_ADD, &data) == FALSE) {
        tray.added = false;
        return false;
    }
    tray.added = true;
    data.uVersion = NOTIFYICON_VERSION_4;
    tray.version_4 = Shell_NotifyIconW(NIM_SETVERSION, &data) != FALSE;
    if (!tray.version_4) {
        // Its messages come in the older layout, which the other message decodes.
        data.uFlags = NIF_MESSAGE;
        data.uCallbackMessage = k_tray_legacy_message;
        Shell_NotifyIconW(NIM_MODIFY, &data);
    }
    return true;
}

void Win32Menus::retry_trays() {
    bool waiting = false;
    for (auto& [key, tray] : m_trays) {
        if (!tray.added) {
            waiting = !show_tray(tray) || waiting;
        }
    }
    if (!waiting) {
        KillTimer(m_window.get(), k_retry_timer);
    }
}

void Win32Menus::remove_tray(std::uint32_t key) {
    auto found = m_trays.find(key);
    if (found == m_trays.end()) {
        return;
    }
    auto data = icon_data(m_window.get(), found->second.id);
    m_tray_keys.erase(found->second.id);
    m_trays.erase(found);
    Shell_NotifyIconW(NIM_DELETE, &data);
}

void Win32Menus::tray_message(UINT event, UINT id, POINT at, bool version_4) {
    auto known = m_tray_keys.find(id);
    if (known == m_tray_keys.end() || m_host == nullptr) {
        return;
    }
    const std::uint32_t key = known->second;
    const bool menu_on_left = m_trays.at(key).view.menu_on_left_click;
    std::optional<TrayEvent> reported;
    const TrayEvent click{TrayEventKind::click, MouseButton::left, {at.x, at.y}, {}};
    bool menu = false;
    // Version 4 follows a left click with NIN_SELECT and a right one with
    // WM_CONTEXTMENU, which the keyboard sends too: the menu opens on those.
    // The older versions send the clicks only.
    switch (event) {
        case WM_LBUTTONUP:
            reported = click;
            menu = !version_4 && menu_on_left;
            break;
        case WM_LBUTTONDBLCLK:
            reported = click;
            reported->kind = TrayEventKind::double_click;
            break;
        case WM_RBUTTONUP:
            reported = click;
            reported->button = MouseButton::right;
            menu = !version_4;
            break;
        case WM_MBUTTONUP:
            reported = click;
            reported->button = MouseButton::middle;
            break;
        case NIN_SELECT:
            menu = menu_on_left;
            break;
        case NIN_KEYSELECT:
            // Enter or Space on the selected icon: what a left click does.
            menu = menu_on_left;
            if (!menu) {
                reported = click;
            }
            break;
        case WM_CONTEXTMENU:
            menu = true;
            break;
        default:
            return;
    }
    if (reported) {
        m_host->on_tray_event(key, *reported);
    }
    // The answer to the click may have changed or removed the icon. The menu
    // is held for as long as it is open, whatever the page does meanwhile.
    auto found = m_trays.find(key);
    if (menu && found != m_trays.end() && found->second.menu) {
        const std::shared_ptr<const BuiltMenu> held = found->second.menu;
        track(m_window.get(), *held, at, "");
    }
}

void Win32Menus::perform(std::string_view window_label, PredefinedItem item) {
    auto* target = window(window_label);
    if (target == nullptr) {
        return;
    }
    HWND top = target->hwnd();
    switch (item) {
        case PredefinedItem::minimize:
            ShowWindow(top, SW_MINIMIZE);
            break;
        case PredefinedItem::maximize:
            ShowWindow(top, IsZoomed(top) != FALSE ? SW_RESTORE : SW_MAXIMIZE);
            break;
        case PredefinedItem::close_window:
            PostMessageW(top, WM_CLOSE, 0, 0);
            break;
        case PredefinedItem::copy:
        case PredefinedItem::cut:
        case PredefinedItem::paste:
        case PredefinedItem::select_all:
        case PredefinedItem::undo:
        case PredefinedItem::redo: {
            // The web view does its own editing keys: ask the page's document.
            constexpr std::pair<PredefinedItem, const char*> k_commands[] = {
                {PredefinedItem::copy, "copy"},   {PredefinedItem::cut, "cut"},
                {PredefinedItem::paste, "paste"}, {PredefinedItem::select_all, "selectAll"},
                {PredefinedItem::undo, "undo"},   {PredefinedItem::redo, "redo"},
            };
            for (const auto& [which, name] : k_commands) {
                if (which == item) {
                    target->eval_script(std::string("document.execCommand('") + name + "');");
                }
            }
            break;
        }
        case PredefinedItem::fullscreen:  // windows have no full-screen mode here yet
        case PredefinedItem::separator:
        case PredefinedItem::quit:  // the core ends the loop itself
            break;
    }
}

}  // namespace frelt::win32
