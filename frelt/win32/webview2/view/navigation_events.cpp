#include "navigation_events.hpp"

#include "../../../core/platform/windows/windows_api.hpp"

namespace frelt::win32::webview2 {

namespace {

void on_navigation_starting(const StatePtr& state, ICoreWebView2NavigationStartingEventArgs* args) {
    CoTaskString uri;
    if (args == nullptr || FAILED(args->get_Uri(uri.out())) || !uri) {
        return;
    }
    if (state->host.on_navigation(state->config.label, platform::narrow(uri.get())) ==
        NavigationVerdict::deny) {
        args->put_Cancel(TRUE);
    }
}

void on_content_loading(const StatePtr& state, IUnknown*) {
    state->host.on_page_load(state->config.label);
}

}  // namespace

void watch_navigation(const StatePtr& state) {
    EventRegistrationToken token;
    state->webview->add_NavigationStarting(
        view_handler<ICoreWebView2NavigationStartingEventHandler>(state, &on_navigation_starting)
            .get(),
        &token);
}

void watch_page_loads(const StatePtr& state) {
    EventRegistrationToken token;
    state->webview->add_ContentLoading(
        view_handler<ICoreWebView2ContentLoadingEventHandler>(state, &on_content_loading).get(),
        &token);
}

}  // namespace frelt::win32::webview2
