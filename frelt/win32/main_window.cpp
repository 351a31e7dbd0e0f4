#include "main_window.hpp"

#include "dpi.hpp"
#include "monitors.hpp"
#include "win32_runtime.hpp"

namespace frelt::win32 {
namespace {

DWORD window_style(const WindowConfig& config) {
    DWORD style = config.decorations ? WS_OVERLAPPEDWINDOW : WS_POPUP | WS_SYSMENU;
    if (!config.resizable) {
        style &= ~static_cast<DWORD>(WS_THICKFRAME);
    }
    if (!config.maximizable || !config.resizable) {
        style &= ~static_cast<DWORD>(WS_MAXIMIZEBOX);
    }
    if (!config.minimizable) {
        style &= ~static_cast<DWORD>(WS_MINIMIZEBOX);
    }
    return style;
}

}  // namespace

MainWindow::MainWindow(Win32Runtime& runtime, const WindowConfig& config)
    : m_runtime(runtime), m_config(config) {}

MainWindow::~MainWindow() {
    // The web view goes before the window that holds it.
    m_webview.reset();
}

Result<std::unique_ptr<MainWindow>> MainWindow::create(Win32Runtime& runtime,
                                                       const WindowConfig& config, HICON icon) {
    std::unique_ptr<MainWindow> window(new MainWindow(runtime, config));  // NOLINT: private ctor
    const auto title = platform::widen(config.title);
    // Position and first size are the system's; the size is fixed below, once
    // the window knows its monitor's DPI.
    HWND hwnd = CreateWindowExW(0, class_name, title.c_str(), window_style(config), CW_USEDEFAULT,
                                CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr,
                                GetModuleHandleW(nullptr), window.get());
    if (hwnd == nullptr) {
        return Error{"cannot create the window `" + config.label +
                     "`: " + platform::describe_system_error(GetLastError())};
    }
    window->m_window = WindowHandle::adopt(hwnd);
    if (!config.closable) {
        EnableMenuItem(GetSystemMenu(hwnd, FALSE), SC_CLOSE, MF_BYCOMMAND | MF_GRAYED);
    }
    if (icon != nullptr) {
        SendMessageW(hwnd, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icon));
        SendMessageW(hwnd, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon));
    }
    const SIZE outer = outer_size_for_client(hwnd, config.width, config.height);
    SetWindowPos(hwnd, nullptr, 0, 0, outer.cx, outer.cy,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    return window;
}

void MainWindow::attach(std::unique_ptr<WebView> webview) {
    m_webview = std::move(webview);
    RECT client{};
    GetClientRect(hwnd(), &client);
    if (m_webview) {
        m_webview->resize(client);
    }
}

void MainWindow::show() {
    if (!m_config.visible) {
        return;
    }
    ShowWindow(hwnd(), m_config.maximized ? SW_SHOWMAXIMIZED : SW_SHOWNORMAL);
    UpdateWindow(hwnd());
}

LRESULT MainWindow::window_message(HWND window, UINT message, WPARAM w, LPARAM l) {
    // Until CreateWindowExW returns, the object does not know its handle yet;
    // those first messages get the default handling for the handle they came with.
    if (!m_window) {
        return DefWindowProcW(window, message, w, l);
    }
    return handle(message, w, l);
}

LRESULT MainWindow::handle(UINT message, WPARAM w, LPARAM l) {
    HWND window = hwnd();
    switch (message) {
        case WM_SIZE:
            if (m_webview) {
                RECT client{};
                GetClientRect(window, &client);
                m_webview->resize(client);
            }
            return 0;
        case WM_MOVE:
        case WM_MOVING:
            if (m_webview) {
                m_webview->parent_moved();
            }
            break;
        case WM_DPICHANGED: {
            // The system suggests the rectangle that keeps the logical size.
            const auto* suggested = reinterpret_cast<const RECT*>(l);  // NOLINT: message type
            SetWindowPos(window, nullptr, suggested->left, suggested->top,
                         suggested->right - suggested->left, suggested->bottom - suggested->top,
                         SWP_NOZORDER | SWP_NOACTIVATE);
            return 0;
        }
        case WM_COMMAND:
            // From the window's menu (0) or its accelerators (1).
            if (HIWORD(w) <= 1 && l == 0) {
                m_runtime.menu_command(*this, LOWORD(w));
                return 0;
            }
            break;
        case WM_CLOSE:
            if (!m_config.closable) {
                return 0;
            }
            break;
        case WM_DESTROY:
            // The web view goes while its window still exists: it takes its
            // drop target back from the window and closes its controller.
            m_webview.reset();
            break;
        case WM_NCDESTROY: {
            // The system has destroyed the window: nothing is left to destroy.
            HWND gone = m_window.detach();
            SetWindowLongPtrW(gone, GWLP_USERDATA, 0);
            m_runtime.window_destroyed(*this);
            return DefWindowProcW(gone, message, w, l);
        }
        default:
            break;
    }
    return DefWindowProcW(window, message, w, l);
}

WindowState MainWindow::state() const {
    WindowState state;
    HWND window = hwnd();
    if (window == nullptr) {
        return state;
    }
    state.title = m_config.title;
    RECT client{};
    GetClientRect(window, &client);
    POINT origin{0, 0};
    ClientToScreen(window, &origin);
    RECT outer{};
    GetWindowRect(window, &outer);
    state.inner_size = size_of(client);
    state.outer_size = size_of(outer);
    state.inner_position = {origin.x, origin.y};
    state.outer_position = {outer.left, outer.top};
    state.scale_factor = static_cast<double>(dpi_for_window(window)) / USER_DEFAULT_SCREEN_DPI;
    state.maximized = IsZoomed(window) != FALSE;
    state.minimized = IsIconic(window) != FALSE;
    state.visible = IsWindowVisible(window) != FALSE;
    state.focused = GetForegroundWindow() == window;
    const auto style = static_cast<DWORD>(GetWindowLongPtrW(window, GWL_STYLE));
    state.decorated = (style & WS_CAPTION) == WS_CAPTION;
    state.resizable = (style & WS_THICKFRAME) != 0;
    state.maximizable = (style & WS_MAXIMIZEBOX) != 0;
    state.minimizable = (style & WS_MINIMIZEBOX) != 0;
    state.closable = m_config.closable;
    state.always_on_top = (GetWindowLongPtrW(window, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0;
    state.enabled = IsWindowEnabled(window) != FALSE;
    state.webview_size = state.inner_size;
    return state;
}

std::optional<Monitor> MainWindow::current_monitor() const {
    HWND window = hwnd();
    if (window == nullptr) {
        return std::nullopt;
    }
    return describe_monitor(MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST));
}

void MainWindow::toggle_maximize() {
    ShowWindow(hwnd(), IsZoomed(hwnd()) != FALSE ? SW_RESTORE : SW_MAXIMIZE);
}

void MainWindow::eval_script(std::string_view script) {
    if (m_webview) {
        m_webview->eval_script(script);
    }
}

}  // namespace frelt::win32
