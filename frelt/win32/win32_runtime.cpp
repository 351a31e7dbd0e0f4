#include "win32_runtime.hpp"

#include <algorithm>
#include <array>

#include "dpi.hpp"
#include "executable_folder.hpp"
#include "known_folders.hpp"
#include "missing_runtime_dialog.hpp"
#include "monitors.hpp"
#include "profile_folder.hpp"
#include "shell_open.hpp"
#include "window_icon.hpp"

namespace frelt::win32 {
namespace {

// Posted to the main thread before the loop starts: its first message.
constexpr UINT k_ready_message = WM_APP + 1;

std::optional<platform::Path> temp_folder() {
    std::array<wchar_t, MAX_PATH + 1> buffer{};
    DWORD length = GetTempPathW(static_cast<DWORD>(buffer.size()), buffer.data());
    if (length == 0 || length >= buffer.size()) {
        return std::nullopt;
    }
    return platform::Path(std::wstring_view(buffer.data(), length));
}

}  // namespace

Win32Runtime::Win32Runtime() = default;

Win32Runtime::~Win32Runtime() {
    m_windows.clear();
}

Result<int> Win32Runtime::run(Host& host) {
    m_host = &host;
    m_menus.attach(host);
    // COM on the main thread, single-threaded apartment as web views and shell
    // dialogs require; undone when the loop is over.
    const ComScope com(ComScope::Library::com);
    enable_per_monitor_dpi();
    PostThreadMessageW(GetCurrentThreadId(), k_ready_message, 0, 0);
    MSG message{};
    int status = 0;
    while (true) {
        const BOOL got = GetMessageW(&message, nullptr, 0, 0);
        if (got == 0) {
            status = static_cast<int>(message.wParam);
            break;
        }
        if (got == -1) {
            return Error{"the message loop failed: " +
                         platform::describe_system_error(GetLastError())};
        }
        if (message.hwnd == nullptr && message.message == k_ready_message) {
            m_host->on_ready();
        } else if (!m_menus.translate_accelerator(message)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
        m_windows.release_closed();
    }
    m_windows.clear();
    return status;
}

Result<void> Win32Runtime::register_window_class() {
    if (m_class) {
        return {};
    }
    WNDCLASSEXW window_class{};
    window_class.cbSize = sizeof(window_class);
    window_class.style = CS_HREDRAW | CS_VREDRAW;
    window_class.lpfnWndProc = &owned_window_procedure<MainWindow>;
    window_class.hInstance = GetModuleHandleW(nullptr);
    window_class.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    window_class.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);  // NOLINT: Win32 idiom
    window_class.lpszClassName = MainWindow::class_name;
    m_class = WindowClass::adopt(RegisterClassExW(&window_class));
    if (!m_class) {
        return Error{"cannot register the window class: " +
                     platform::describe_system_error(GetLastError())};
    }
    return {};
}

Result<WebViewProvider*> Win32Runtime::webview_provider() {
    if (!m_webview_provider) {
        FRELT_TRY(m_webview_provider, find_webview_provider());
    }
    return m_webview_provider.get();
}

void Win32Runtime::exit(int status) {
    PostQuitMessage(status);
}

Result<void> Win32Runtime::create_window(const WindowConfig& config, std::string_view url) {
    if (m_host == nullptr) {
        return Error{"the event loop has not started"};
    }
    // The runtime is looked for before any window exists, so none is left
    // behind when it is missing.
    auto host = webview_provider();
    if (!host) {
        show_missing_runtime_dialog();
        return Error{"the WebView2 Runtime is not available: " + host.error().message};
    }
    FRELT_TRY_VOID(register_window_class());
    if (!m_default_icon) {
        // A window without its icon is still a window.
        if (auto icon = make_icon(m_host->context().default_window_icon)) {
            m_default_icon = std::move(icon.value());
        }
    }
    FRELT_TRY(auto window, MainWindow::create(*this, config, m_default_icon.get()));

    WebViewParams params;
    params.parent = window->hwnd();
    params.config = &window->config();
    params.start_url = std::string(url);
    params.init_scripts = m_host->init_scripts(config.label);
    params.data_directory = webview_profile_folder(config, m_host->context().config.identifier);
    params.accelerator = [this](MSG& message) { return m_menus.translate_accelerator(message); };
    auto webview = host.value()->create(*m_host, params);
    if (!webview) {
        // A runtime that is there but cannot make the web view is no missing
        // runtime: no dialog, and no window left behind.
        window.reset();
        return Error{"the WebView2 Runtime cannot create a web view: " + webview.error().message};
    }
    window->attach(std::move(webview.value()));
    m_windows.add(std::move(window)).show();
    return {};
}

void Win32Runtime::window_destroyed(MainWindow& window) {
    m_menus.window_destroyed(window.label());
    // This runs inside the window's own message handling: freed after it.
    if (auto label = m_windows.close(window)) {
        m_host->on_window_closed(*label);
    }
}

std::vector<RuntimeWindow*> Win32Runtime::windows() {
    return m_windows.views();
}

std::vector<Monitor> Win32Runtime::monitors() const {
    return all_monitors();
}

std::optional<Monitor> Win32Runtime::primary_monitor() const {
    return describe_monitor(MonitorFromPoint(POINT{0, 0}, MONITOR_DEFAULTTOPRIMARY));
}

PhysicalPosition Win32Runtime::cursor_position() const {
    POINT point{};
    if (GetCursorPos(&point) == FALSE) {
        return {};
    }
    return {point.x, point.y};
}

std::optional<platform::Path> Win32Runtime::base_directory(BaseDirectory kind) const {
    switch (kind) {
        case BaseDirectory::audio:
            return known_folder(FOLDERID_Music);
        case BaseDirectory::cache:
        case BaseDirectory::local_data:
            return known_folder(FOLDERID_LocalAppData);
        case BaseDirectory::config:
        case BaseDirectory::data:
            return known_folder(FOLDERID_RoamingAppData);
        case BaseDirectory::document:
            return known_folder(FOLDERID_Documents);
        case BaseDirectory::download:
            return known_folder(FOLDERID_Downloads);
        case BaseDirectory::picture:
            return known_folder(FOLDERID_Pictures);
        case BaseDirectory::public_share:
            return known_folder(FOLDERID_Public);
        case BaseDirectory::video:
            return known_folder(FOLDERID_Videos);
        case BaseDirectory::desktop:
            return known_folder(FOLDERID_Desktop);
        case BaseDirectory::template_dir:
            return known_folder(FOLDERID_Templates);
        case BaseDirectory::resource:
        case BaseDirectory::executable:
            return executable_folder();
        case BaseDirectory::temp:
            return temp_folder();
        case BaseDirectory::app_config:
        case BaseDirectory::app_data:
        case BaseDirectory::app_local_data:
        case BaseDirectory::app_cache:
        case BaseDirectory::app_log:
            return std::nullopt;  // the core's, from the folders above
        case BaseDirectory::home:
            return known_folder(FOLDERID_Profile);
        case BaseDirectory::font:
        case BaseDirectory::runtime:
            return std::nullopt;
    }
    return std::nullopt;
}

Result<void> Win32Runtime::open_url(std::string_view url, std::optional<std::string_view> with) {
    return shell_open(platform::widen(url), with);
}

Result<void> Win32Runtime::open_path(const platform::Path& path,
                                     std::optional<std::string_view> with) {
    return shell_open(full_path(path).wstring(), with);
}

// The shell answers before it returns.
void Win32Runtime::reveal_items(std::span<const platform::Path> paths, RevealDone done) {
    done(reveal_in_folder(paths));
}

}  // namespace frelt::win32

namespace frelt {

std::unique_ptr<Runtime> make_runtime() {
    return std::make_unique<win32::Win32Runtime>();
}

}  // namespace frelt
