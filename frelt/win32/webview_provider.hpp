#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "../core/host.hpp"
#include "../core/platform/path.hpp"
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
    std::optional<platform::Path> data_directory;
    // A key the web view kept from the window, as a message to `parent`:
    // true when it was one of the window's menu accelerators and was chosen.
    std::function<bool(MSG&)> accelerator;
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

// A web-view runtime found on this machine, which makes the web view of each
// of the shell's windows (the web views report to frelt::Host, the core; this
// is only where they come from). The window shell asks for one when it
// creates a window; an error from find_webview_provider() means no usable
// runtime, and the shell then runs its missing-runtime path. create() returns
// once the web view exists; its error fails the window's creation.
class WebViewProvider {
public:
    virtual ~WebViewProvider() = default;
    virtual Result<std::unique_ptr<WebView>> create(Host& host, const WebViewParams& params) = 0;
};

// Defined by the provider linked into the backend (webview2/, or none).
Result<std::unique_ptr<WebViewProvider>> find_webview_provider();

}  // namespace frelt::win32
