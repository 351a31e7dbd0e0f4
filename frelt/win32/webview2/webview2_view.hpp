#pragma once

#include <memory>
#include <string_view>

#include "../webview_provider.hpp"
#include "environment_cache.hpp"

namespace frelt::win32::webview2 {

// One runtime web view in a window's client area. The runtime creates it in
// steps that answer later on the message loop; the view follows them in
// order (environment, controller, settings, handlers, scripts, first
// navigation) and keeps what arrives before it is ready (size, scripts to
// run) for the moment it is.
class Webview2View final : public WebView {
public:
    Webview2View(Host& host, const WebViewParams& params, EnvironmentCache& environments);
    Webview2View(const Webview2View&) = delete;
    Webview2View& operator=(const Webview2View&) = delete;
    // Stops the drop handling and closes the controller, then gives back the
    // web view, the controller and the environment, in that order.
    ~Webview2View() override;

    // Runs the runtime's messages until it has made the web view or refused
    // to; its error names what failed and the runtime's HRESULT. The shell's
    // own window and thread messages wait until then: nothing re-enters the
    // core while it waits for this.
    Result<void> wait_until_created();

    void resize(const RECT& client) override;
    void parent_moved() override;
    void eval_script(std::string_view script) override;

    struct State;

private:
    std::shared_ptr<State> m_state;
};

}  // namespace frelt::win32::webview2
