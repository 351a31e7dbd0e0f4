#include "navigation_events.hpp"

#include "../../../core/platform/windows/windows_api.hpp"
#include "page_scripts.hpp"

namespace frelt::win32::webview2 {

namespace {

// The top document's navigations and every frame's alike.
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

// The shell opens no window the page asks for: the core hears of the address
// as of any navigation, and the runtime is told the request is handled so that
// it opens no window of its own either.
void on_new_window_requested(const StatePtr& state,
                             ICoreWebView2NewWindowRequestedEventArgs* args) {
    if (args == nullptr) {
        return;
    }
    if (HRESULT handled = args->put_Handled(TRUE); FAILED(handled)) {
        state->report_once("new-window", "a window the page asked for could not be refused: " +
                                             hresult_text(handled));
    }
    CoTaskString uri;
    if (SUCCEEDED(args->get_Uri(uri.out())) && uri) {
        state->host.on_navigation(state->config.label, platform::narrow(uri.get()));
    }
}

// A new document has begun: the core drops what the old one held and the
// answers still owed to it, and numbers the new one; on the first one the
// scripts asked for before it run.
void on_content_loading(const StatePtr& state, IUnknown*) {
    CoTaskString source;
    state->document_url.clear();
    if (SUCCEEDED(state->webview->get_Source(source.out())) && source) {
        state->document_url = platform::narrow(source.get());
    }
    state->document = state->host.on_page_load(state->config.label, state->document_url);
    if (!state->document_started) {
        run_queued_scripts(state);
    }
}

}  // namespace

void watch_navigation(const StatePtr& state) {
    auto& webview = *state->webview.get();
    EventRegistrationToken token;
    webview.add_NavigationStarting(
        view_handler<ICoreWebView2NavigationStartingEventHandler>(state, &on_navigation_starting)
            .get(),
        &token);
    webview.add_FrameNavigationStarting(
        view_handler<ICoreWebView2NavigationStartingEventHandler>(state, &on_navigation_starting)
            .get(),
        &token);
    webview.add_NewWindowRequested(
        view_handler<ICoreWebView2NewWindowRequestedEventHandler>(state, &on_new_window_requested)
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
