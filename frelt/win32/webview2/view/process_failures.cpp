#include "process_failures.hpp"

#include <utility>

#include "../../../core/platform/windows/windows_api.hpp"
#include "creation.hpp"

namespace frelt::win32::webview2 {

namespace {

// The browser process took this web view with it; the runtime has closed it
// for good. The core decides, as for a page whose content process ended,
// whether the page starts again or the error page is shown: either way in a
// new web view on the same environment, which binds a new browser process.
// Runs from the window's message loop, after the runtime's event that told
// of the exit has returned: the old controller is not closed under it.
void remake_after_browser_exit(const StatePtr& state) {
    if (state->closed) {
        return;
    }
    auto verdict =
        state->host.on_content_crashed(state->config.label, "its browser process exited");
    if (verdict.action == CrashVerdict::Action::give_up) {
        return;  // the core is ending the program: nothing is made again
    }
    state->webview.reset();
    state->document_started = false;
    if (auto old_controller = std::move(state->controller)) {
        old_controller->Close();
    }
    if (verdict.action == CrashVerdict::Action::show_error_page) {
        state->page_instead = std::move(verdict.error_page);
    }
    state->remade = true;
    state->settled = false;
    state->failure.reset();
    make_controller(state, std::move(state->environment));
}

void on_process_failed(const StatePtr& state, ICoreWebView2ProcessFailedEventArgs* args) {
    auto kind = ProcessFailedKind::render_process_unresponsive;
    if (state->closed || !state->webview || args == nullptr ||
        FAILED(args->get_ProcessFailedKind(&kind))) {
        return;
    }
    if (kind == ProcessFailedKind::browser_process_exited) {
        // Once only, however often the runtime tells the closed web view.
        if (!std::exchange(state->remake_posted, true)) {
            state->tasks->post([weak = WeakState(state)] {
                if (auto alive = weak.lock()) {
                    alive->remake_posted = false;
                    remake_after_browser_exit(alive);
                }
            });
        }
        return;
    }
    if (kind != ProcessFailedKind::render_process_exited) {
        return;
    }
    // The page's content process is gone and the view shows the runtime's own
    // error page; the core says what comes next.
    auto verdict = state->host.on_content_crashed(state->config.label, "crashed");
    if (verdict.action == CrashVerdict::Action::give_up) {
        return;  // the core is ending the program
    }
    HRESULT done =
        verdict.action == CrashVerdict::Action::reload
            ? state->webview->Reload()
            : state->webview->NavigateToString(platform::widen(verdict.error_page).c_str());
    if (FAILED(done)) {
        state->report_once("recover",
                           "the page could not be shown again after its content "
                           "process ended: " +
                               hresult_text(done));
    }
}

}  // namespace

void watch_process_failures(const StatePtr& state) {
    EventRegistrationToken token;
    state->webview->add_ProcessFailed(
        view_handler<ICoreWebView2ProcessFailedEventHandler>(state, &on_process_failed).get(),
        &token);
}

}  // namespace frelt::win32::webview2
