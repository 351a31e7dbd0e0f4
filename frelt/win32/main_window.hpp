#pragma once

#include <memory>
#include <string>

#include "../core/runtime.hpp"
#include "webview_provider.hpp"
#include "win32_handles.hpp"

namespace frelt::win32 {

class Win32Runtime;

// One top-level window of the shell with the web view that fills it. The
// window is made hidden, sized for its client area at its monitor's DPI, and
// shown once its web view exists.
class MainWindow final : public RuntimeWindow {
public:
    // The window class every shell window belongs to; registered once per runtime.
    static constexpr const wchar_t* class_name = L"frelt-window";

    static Result<std::unique_ptr<MainWindow>> create(Win32Runtime& runtime,
                                                      const WindowConfig& config, HICON icon);
    MainWindow(const MainWindow&) = delete;
    MainWindow& operator=(const MainWindow&) = delete;
    ~MainWindow() override;

    HWND hwnd() const { return m_window.get(); }
    const WindowConfig& config() const { return m_config; }
    void attach(std::unique_ptr<WebView> webview);
    void show();

    std::string_view label() const override { return m_config.label; }
    WindowState state() const override;
    std::optional<Monitor> current_monitor() const override;
    void toggle_maximize() override;
    void eval_script(std::string_view script) override;

    // Each message of the window (owned_window_procedure).
    LRESULT window_message(HWND window, UINT message, WPARAM w, LPARAM l);

private:
    MainWindow(Win32Runtime& runtime, const WindowConfig& config);
    LRESULT handle(UINT message, WPARAM w, LPARAM l);

    Win32Runtime& m_runtime;
    WindowConfig m_config;
    WindowHandle m_window;
    std::unique_ptr<WebView> m_webview;
};

}  // namespace frelt::win32
