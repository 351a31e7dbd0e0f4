#include "creation.hpp"

#include <string>
#include <utility>

#include "../../../core/platform/windows/windows_api.hpp"
#include "../browser_arguments.hpp"
#include "../hresult_text.hpp"
#include "accelerator_keys.hpp"
#include "navigation_events.hpp"
#include "page_scripts.hpp"
#include "process_failures.hpp"
#include "resource_requests.hpp"
#include "view_settings.hpp"
#include "web_messages.hpp"

namespace frelt::win32::webview2 {

void fail_creation(const StatePtr& state, std::string message) {
    if (state->remade) {
        state->host.log().notice(
            "the web view of `" + state->config.label +
            "` could not be made again, so the window stays empty: " + message);
    }
    state->failure = Error{std::move(message)};
    state->settled = true;
}

namespace {

void register_handlers(const StatePtr& state) {
    watch_resource_requests(state);
    watch_web_messages(state);
    watch_navigation(state);
    watch_frame_messages(state);
    watch_process_failures(state);
    watch_page_loads(state);
    watch_accelerator_keys(state);
}

void on_controller(const StatePtr& state, ICoreWebView2Controller* controller) {
    const auto& config = state->config;
    state->controller = ComPtr<ICoreWebView2Controller>::retain(controller);
    if (state->closed) {
        controller->Close();
        return;
    }
    if (config.drag_drop_enabled) {
        // The shell handles drops; the web view must not open dropped files.
        // A runtime older than the switch opens none itself either.
        if (auto drop = query<ICoreWebView2Controller4>(controller)) {
            if (HRESULT kept = drop->put_AllowExternalDrop(FALSE); FAILED(kept)) {
                fail_creation(state,
                              "the web view kept its own handling of drops: " + hresult_text(kept));
                return;
            }
        }
    }
    controller->put_Bounds(state->bounds);
    controller->put_IsVisible(TRUE);
    if (HRESULT got = controller->get_CoreWebView2(state->webview.out());
        FAILED(got) || !state->webview) {
        fail_creation(state, "the web view could not be reached through its controller: " +
                                 hresult_text(got));
        return;
    }
    if (auto applied = apply_settings(*state->webview.get(), config); !applied) {
        fail_creation(state, applied.error().message);
        return;
    }
    register_handlers(state);
    add_scripts(state);
}

std::string controller_failure(HRESULT result) {
    return "the web view controller could not be created: " + hresult_text(result);
}

}  // namespace

void make_controller(const StatePtr& state, EnvironmentRef environment) {
    state->environment = std::move(environment);
    WeakState weak = state;
    auto done = callback<ICoreWebView2CreateCoreWebView2ControllerCompletedHandler>(
        [weak](HRESULT result, ICoreWebView2Controller* controller) {
            auto alive = weak.lock();
            if (alive && SUCCEEDED(result) && controller != nullptr) {
                on_controller(alive, controller);
            } else if (alive) {
                fail_creation(alive, controller_failure(result));
            }
            return S_OK;
        });
    if (HRESULT started =
            state->environment->CreateCoreWebView2Controller(state->parent, done.get());
        FAILED(started)) {
        fail_creation(state, controller_failure(started));
    }
}

void start_creation(const StatePtr& state, EnvironmentCache& environments,
                    const std::optional<platform::Path>& data_directory) {
    WeakState weak = state;
    const auto& arguments = state->config.additional_browser_args;
    state->lease = environments.obtain(
        data_directory,
        arguments ? platform::widen(*arguments) : std::wstring(k_default_browser_arguments),
        [weak](Result<EnvironmentRef> environment) {
            auto alive = weak.lock();
            if (!alive || alive->closed) {
                return;
            }
            if (environment) {
                make_controller(alive, std::move(*environment));
            } else {
                fail_creation(alive, environment.error().message);
            }
        });
}

}  // namespace frelt::win32::webview2
