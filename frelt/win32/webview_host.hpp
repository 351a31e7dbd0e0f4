#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "../core/host.hpp"
#include "../core/result.hpp"
#include "../core/window_config.hpp"
#include "win32_handles.hpp"

namespace frelt::win32 {

// What a new web view needs to know from the window that holds it.
struct WebViewParams {
    HWND parent = nullptr;
    const WindowConfig* config = nullptr;
    std::string start_url;
    std::vector<InitScript> init_scripts;
    // Where the runtime keeps the profile; nothing lets it pick its own place.
    std::optional<std::filesystem::path> data_directory;
};

// One web view filling a window's client area.
class WebView {
public:
    virtual ~WebView() = default;
    // The parent's client area changed size (in physical pixels).
    virtual void resize(const RECT& client) = 0;
    // The parent moved on the screen: the runtime's own popups (its context
    // menu, a select's list) are placed from where it last knew the window.
    virtual void parent_moved() = 0;
    virtual void eval_script(std::string_view script) = 0;
};

// A web-view runtime found on this machine. The window shell asks for one when
// it creates a window; an error from find_webview_host() means no usable
// runtime, and the shell then runs its missing-runtime path. create() returns
// once the web view exists; its error fails the window's creation.
class WebViewHost {
public:
    virtual ~WebViewHost() = default;
    virtual Result<std::unique_ptr<WebView>> create(Host& host, const WebViewParams& params) = 0;
};

// Provided by the web-view host linked into the backend.
Result<std::unique_ptr<WebViewHost>> find_webview_host();

}  // namespace frelt::win32
