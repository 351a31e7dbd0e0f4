#pragma once

#include <memory>
#include <vector>

#include "../core/host.hpp"
#include "../core/runtime.hpp"
#include "../core/window_list.hpp"
#include "main_window.hpp"
#include "webview_provider.hpp"
#include "win32_handles.hpp"
#include "win32_menus.hpp"

namespace frelt::win32 {

// The Win32 backend: a message loop on the main thread, top-level windows with
// one web view each from the linked web-view provider, and the missing-runtime
// dialog when there is no usable web-view runtime.
class Win32Runtime final : public Runtime {
public:
    Win32Runtime();
    Win32Runtime(const Win32Runtime&) = delete;
    Win32Runtime& operator=(const Win32Runtime&) = delete;
    ~Win32Runtime() override;

    Result<int> run(Host& host) override;
    void exit(int status) override;
    Result<void> create_window(const WindowConfig& config, std::string_view url) override;
    std::vector<RuntimeWindow*> windows() override;
    std::vector<Monitor> monitors() const override;
    std::optional<Monitor> primary_monitor() const override;
    PhysicalPosition cursor_position() const override;
    std::optional<platform::Path> base_directory(BaseDirectory kind) const override;
    Result<void> open_url(std::string_view url, std::optional<std::string_view> with) override;
    Result<void> open_path(const platform::Path& path,
                           std::optional<std::string_view> with) override;
    void reveal_items(std::span<const platform::Path> paths, RevealDone done) override;
    MenuBackend* menu_backend() override { return &m_menus; }

    // The system destroyed one of our windows; the core decides what follows.
    void window_destroyed(MainWindow& window);
    // A window's menu item or accelerator was chosen (WM_COMMAND).
    void menu_command(MainWindow& window, UINT id) { m_menus.command(window, id); }

private:
    Result<WebViewProvider*> webview_provider();
    Result<void> register_window_class();

    Host* m_host = nullptr;
    WindowClass m_class;
    IconHandle m_default_icon;
    std::unique_ptr<WebViewProvider> m_webview_provider;
    // Windows destroyed inside their own message handling are freed after it.
    WindowList<MainWindow> m_windows;
    Win32Menus m_menus{*this};
};

}  // namespace frelt::win32
