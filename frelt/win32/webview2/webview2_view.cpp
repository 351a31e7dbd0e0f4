#include "webview2_view.hpp"

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "../../core/fatal.hpp"
#include "../../core/platform/windows/windows_api.hpp"
#include "browser_arguments.hpp"
#include "callback.hpp"
#include "controller.hpp"
#include "core_webview.hpp"
#include "drop_target.hpp"
#include "frames.hpp"
#include "hresult_text.hpp"
#include "message_pump.hpp"
#include "message_wire.hpp"
#include "resource_response.hpp"
#include "webview2_scripts.hpp"

namespace frelt::win32::webview2 {

struct Webview2View::State {
    Host& host;
    HWND parent;
    WindowConfig config;
    std::string start_url;
    std::vector<InitScript> scripts;
    RECT bounds{};

    EnvironmentCache::Lease lease;
    EnvironmentRef environment;
    ComPtr<ICoreWebView2Controller> controller;
    ComPtr<ICoreWebView2> webview;
    ComPtr<DropTarget> drop_target;
    // Scripts asked to run before the web view existed, in order.
    std::vector<std::wstring> queued_scripts;
    std::size_t scripts_unconfirmed = 0;
    bool closed = false;
    // Creation has ended: with the web view in place, or with `failure`.
    bool settled = false;
    std::optional<Error> failure;
    // Made again after the runtime closed the first one: a failure now has
    // no window creation to fail and is reported on its own.
    bool remade = false;
    // The document the next first navigation shows instead of the start page.
    std::optional<std::string> page_instead;

    State(Host& h, const WebViewParams& params)
        : host(h),
          parent(params.parent),
          config(*params.config),
          start_url(params.start_url),
          scripts(params.init_scripts) {}
};

namespace {

using StatePtr = std::shared_ptr<Webview2View::State>;
using WeakState = std::weak_ptr<Webview2View::State>;

// A top-frame-only script keeps to the top frame by itself: the runtime
// injects every script into every frame.
std::wstring injected_source(const InitScript& script) {
    if (script.frames == ScriptFrames::main_only) {
        return platform::widen("if (window === window.top) {\n" + script.source + "\n}");
    }
    return platform::widen(script.source);
}

void apply_settings(ICoreWebView2& webview, const WindowConfig& config) {
    ComPtr<ICoreWebView2Settings> settings;
    if (FAILED(webview.get_Settings(settings.out())) || !settings) {
        return;
    }
    settings->put_IsStatusBarEnabled(FALSE);
    settings->put_AreDevToolsEnabled(FALSE);
    settings->put_IsScriptEnabled(config.javascript_disabled ? FALSE : TRUE);
    settings->put_IsWebMessageEnabled(TRUE);
    settings->put_IsZoomControlEnabled(config.zoom_hotkeys_enabled ? TRUE : FALSE);
    // Later settings exist only in newer runtimes; an older one keeps its own.
    if (auto pinch = query<ICoreWebView2Settings5>(settings.get())) {
        pinch->put_IsPinchZoomEnabled(config.zoom_hotkeys_enabled ? TRUE : FALSE);
    }
    if (auto swipe = query<ICoreWebView2Settings6>(settings.get())) {
        swipe->put_IsSwipeNavigationEnabled(FALSE);
    }
}

void run_script(ICoreWebView2& webview, const std::wstring& source) {
    webview.ExecuteScript(
        source.c_str(), callback<ICoreWebView2ExecuteScriptCompletedHandler>([](HRESULT, LPCWSTR) {
                            return S_OK;
                        }).get());
}

void navigate(const StatePtr& state) {
    if (auto page = std::exchange(state->page_instead, std::nullopt)) {
        state->webview->NavigateToString(platform::widen(*page).c_str());
    } else {
        state->webview->Navigate(platform::widen(state->start_url).c_str());
    }
    for (const auto& script : std::exchange(state->queued_scripts, {})) {
        run_script(*state->webview.get(), script);
    }
}

void answer_request(const StatePtr& state, ICoreWebView2WebResourceRequestedEventArgs* args) {
    ComPtr<ICoreWebView2WebResourceRequest> request;
    CoTaskString uri;
    if (args == nullptr || FAILED(args->get_Request(request.out())) || !request ||
        FAILED(request->get_Uri(uri.out())) || !uri) {
        return;
    }
    auto response = state->host.serve(platform::narrow(uri.get()));
    if (auto answer = make_resource_response(*state->environment.get(), response)) {
        args->put_Response(answer->get());
    }
}

// The transport's call in a posted message; nothing for anything else.
std::optional<PostedCall> posted_call(ICoreWebView2WebMessageReceivedEventArgs* args) {
    CoTaskString json;
    if (args == nullptr || FAILED(args->get_WebMessageAsJson(json.out())) || !json) {
        return std::nullopt;
    }
    auto text = message_text(platform::narrow(json.get()));
    return text ? read_posted_call(*text) : std::nullopt;
}

void receive_message(const StatePtr& state, ICoreWebView2WebMessageReceivedEventArgs* args) {
    CoTaskString source;
    if (args == nullptr || FAILED(args->get_Source(source.out())) || !source) {
        return;
    }
    auto call = posted_call(args);
    if (!call) {
        return;  // not a call of the transport: there is nobody to answer
    }
    // The sender is what the runtime says posted the message, never the message.
    CallSource sender{platform::narrow(source.get()), state->config.label, state->config.label};
    WeakState weak = state;
    state->host.invoke(call->message, std::move(sender),
                       [weak, id = call->id](const InvokeAnswer& answer) {
                           auto alive = weak.lock();
                           if (alive && alive->webview && !alive->closed) {
                               alive->webview->PostWebMessageAsJson(
                                   platform::widen(answer_json(id, answer)).c_str());
                           }
                       });
}

// The host hears calls only from the top-level document. A frame inside the
// page that posts one anyway gets its one answer, a refusal, and the call
// never reaches the command handlers.
void refuse_frame_message(ICoreWebView2Frame* frame,
                          ICoreWebView2WebMessageReceivedEventArgs* args) {
    auto frame2 = query<ICoreWebView2Frame2>(frame);
    if (!frame2) {
        return;
    }
    if (auto call = posted_call(args)) {
        InvokeAnswer refusal{InvokeAnswer::Kind::error, std::string(k_frame_refusal)};
        frame2->PostWebMessageAsJson(platform::widen(answer_json(call->id, refusal)).c_str());
    }
}

void watch_frames(ICoreWebView2& webview) {
    auto later = query<ICoreWebView2_4>(&webview);
    if (!later) {
        return;  // an older runtime: frames cannot post to the host at all
    }
    EventRegistrationToken token;
    later->add_FrameCreated(
        callback<ICoreWebView2FrameCreatedEventHandler>(
            [](ICoreWebView2*, ICoreWebView2FrameCreatedEventArgs* args) {
                ComPtr<ICoreWebView2Frame> frame;
                if (args == nullptr || FAILED(args->get_Frame(frame.out())) || !frame) {
                    return S_OK;
                }
                if (auto frame2 = query<ICoreWebView2Frame2>(frame.get())) {
                    EventRegistrationToken message_token;
                    frame2->add_WebMessageReceived(
                        callback<ICoreWebView2FrameWebMessageReceivedEventHandler>(
                            [](ICoreWebView2Frame* sender,
                               ICoreWebView2WebMessageReceivedEventArgs* message) {
                                refuse_frame_message(sender, message);
                                return S_OK;
                            })
                            .get(),
                        &message_token);
                }
                return S_OK;
            })
            .get(),
        &token);
}

void on_environment(const StatePtr& state, EnvironmentRef environment);

// The browser process took this web view with it; the runtime has closed it
// for good. The core decides, as for a page whose content process ended,
// whether the page starts again or the error page is shown: either way in a
// new web view on the same environment, which binds a new browser process.
void remake_after_browser_exit(const StatePtr& state) {
    auto verdict =
        state->host.on_content_crashed(state->config.label, "its browser process exited");
    // Kept until the runtime's event that told us is over.
    auto old_controller = std::move(state->controller);
    auto old_webview = std::move(state->webview);
    if (old_controller) {
        old_controller->Close();
    }
    if (verdict.action == CrashVerdict::Action::show_error_page) {
        state->page_instead = std::move(verdict.error_page);
    }
    state->remade = true;
    state->settled = false;
    state->failure.reset();
    on_environment(state, std::move(state->environment));
}

void register_handlers(const StatePtr& state) {
    auto& webview = *state->webview.get();
    WeakState weak = state;
    EventRegistrationToken token;

    auto origin = state->host.origin();
    webview.AddWebResourceRequestedFilter(platform::widen(origin + "/*").c_str(),
                                          WebResourceContext::all);
    webview.add_WebResourceRequested(
        callback<ICoreWebView2WebResourceRequestedEventHandler>(
            [weak](ICoreWebView2*, ICoreWebView2WebResourceRequestedEventArgs* args) {
                if (auto alive = weak.lock()) {
                    answer_request(alive, args);
                }
                return S_OK;
            })
            .get(),
        &token);

    webview.add_WebMessageReceived(
        callback<ICoreWebView2WebMessageReceivedEventHandler>(
            [weak](ICoreWebView2*, ICoreWebView2WebMessageReceivedEventArgs* args) {
                if (auto alive = weak.lock()) {
                    receive_message(alive, args);
                }
                return S_OK;
            })
            .get(),
        &token);

    webview.add_NavigationStarting(
        callback<ICoreWebView2NavigationStartingEventHandler>(
            [weak](ICoreWebView2*, ICoreWebView2NavigationStartingEventArgs* args) {
                auto alive = weak.lock();
                CoTaskString uri;
                if (!alive || args == nullptr || FAILED(args->get_Uri(uri.out())) || !uri) {
                    return S_OK;
                }
                if (alive->host.on_navigation(alive->config.label, platform::narrow(uri.get())) ==
                    NavigationVerdict::deny) {
                    args->put_Cancel(TRUE);
                }
                return S_OK;
            })
            .get(),
        &token);

    watch_frames(webview);

    webview.add_ProcessFailed(
        callback<ICoreWebView2ProcessFailedEventHandler>(
            [weak](ICoreWebView2*, ICoreWebView2ProcessFailedEventArgs* args) {
                auto alive = weak.lock();
                auto kind = ProcessFailedKind::render_process_unresponsive;
                if (!alive || alive->closed || !alive->webview || args == nullptr ||
                    FAILED(args->get_ProcessFailedKind(&kind))) {
                    return S_OK;
                }
                if (kind == ProcessFailedKind::browser_process_exited) {
                    remake_after_browser_exit(alive);
                    return S_OK;
                }
                if (kind != ProcessFailedKind::render_process_exited) {
                    return S_OK;
                }
                // The page's content process is gone and the view shows the
                // runtime's own error page; the core says what comes next.
                auto verdict = alive->host.on_content_crashed(alive->config.label, "crashed");
                if (verdict.action == CrashVerdict::Action::reload) {
                    alive->webview->Reload();
                } else {
                    alive->webview->NavigateToString(platform::widen(verdict.error_page).c_str());
                }
                return S_OK;
            })
            .get(),
        &token);

    webview.add_ContentLoading(
        callback<ICoreWebView2ContentLoadingEventHandler>([weak](ICoreWebView2*, IUnknown*) {
            if (auto alive = weak.lock()) {
                alive->host.on_page_load(alive->config.label);
            }
            return S_OK;
        }).get(),
        &token);
}

// The scripts go in the order the host gives them, after the transport they
// build on; the first navigation waits until the runtime has taken them all.
void add_scripts(const StatePtr& state) {
    std::vector<std::wstring> sources;
    sources.push_back(platform::widen(scripts::page_transport()));
    for (const auto& script : state->scripts) {
        sources.push_back(injected_source(script));
    }
    state->scripts_unconfirmed = sources.size();
    WeakState weak = state;
    for (const auto& source : sources) {
        auto done = callback<ICoreWebView2AddScriptToExecuteOnDocumentCreatedCompletedHandler>(
            [weak](HRESULT, LPCWSTR) {
                auto alive = weak.lock();
                if (alive && !alive->closed && --alive->scripts_unconfirmed == 0) {
                    navigate(alive);
                }
                return S_OK;
            });
        if (FAILED(
                state->webview->AddScriptToExecuteOnDocumentCreated(source.c_str(), done.get()))) {
            // Refused at once: it will not be confirmed either.
            if (--state->scripts_unconfirmed == 0) {
                navigate(state);
            }
        }
    }
}

void fail(const StatePtr& state, std::string message) {
    if (state->remade) {
        write_standard_error_line(
            "frelt: ", {},
            "the web view of `" + state->config.label +
                "` could not be made again, so the window stays empty: " + message);
    }
    state->failure = Error{std::move(message)};
    state->settled = true;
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
        if (auto drop = query<ICoreWebView2Controller4>(controller)) {
            drop->put_AllowExternalDrop(FALSE);
        }
    }
    controller->put_Bounds(state->bounds);
    controller->put_IsVisible(TRUE);
    if (HRESULT got = controller->get_CoreWebView2(state->webview.out());
        FAILED(got) || !state->webview) {
        fail(state,
             "the web view could not be reached through its controller: " + hresult_text(got));
        return;
    }
    apply_settings(*state->webview.get(), config);
    register_handlers(state);
    add_scripts(state);
    state->settled = true;
}

std::string controller_failure(HRESULT result) {
    return "the web view controller could not be created: " + hresult_text(result);
}

void on_environment(const StatePtr& state, EnvironmentRef environment) {
    state->environment = std::move(environment);
    WeakState weak = state;
    auto done = callback<ICoreWebView2CreateCoreWebView2ControllerCompletedHandler>(
        [weak](HRESULT result, ICoreWebView2Controller* controller) {
            auto alive = weak.lock();
            if (alive && SUCCEEDED(result) && controller != nullptr) {
                on_controller(alive, controller);
            } else if (alive) {
                fail(alive, controller_failure(result));
            }
            return S_OK;
        });
    if (HRESULT started =
            state->environment->CreateCoreWebView2Controller(state->parent, done.get());
        FAILED(started)) {
        fail(state, controller_failure(started));
    }
}

}  // namespace

Webview2View::Webview2View(Host& host, const WebViewParams& params, EnvironmentCache& environments)
    : m_state(std::make_shared<State>(host, params)) {
    GetClientRect(m_state->parent, &m_state->bounds);
    if (m_state->config.drag_drop_enabled) {
        m_state->drop_target = make_com<DropTarget>(host, m_state->parent, m_state->config.label);
        RegisterDragDrop(m_state->parent, m_state->drop_target.get());
    }

    WeakState weak = m_state;
    const auto& arguments = m_state->config.additional_browser_args;
    m_state->lease = environments.obtain(
        params.data_directory,
        arguments ? platform::widen(*arguments) : std::wstring(k_default_browser_arguments),
        [weak](Result<EnvironmentRef> environment) {
            auto alive = weak.lock();
            if (!alive || alive->closed) {
                return;
            }
            if (environment) {
                on_environment(alive, std::move(*environment));
            } else {
                fail(alive, environment.error().message);
            }
        });
}

Result<void> Webview2View::wait_until_created() {
    auto state = m_state;
    if (!pump_messages_until([&] { return state->settled; })) {
        return Error{"the event loop ended before the web view was created"};
    }
    if (state->failure) {
        return *state->failure;
    }
    return {};
}

Webview2View::~Webview2View() {
    auto& state = *m_state;
    state.closed = true;
    if (state.drop_target) {
        RevokeDragDrop(state.parent);
        state.drop_target->detach();
    }
    if (state.controller) {
        state.controller->Close();
    }
    state.webview.reset();
    state.controller.reset();
    state.environment.reset();
    state.lease = {};
}

void Webview2View::resize(const RECT& client) {
    m_state->bounds = client;
    if (m_state->controller && !m_state->closed) {
        m_state->controller->put_Bounds(client);
    }
}

void Webview2View::parent_moved() {
    if (m_state->controller && !m_state->closed) {
        m_state->controller->NotifyParentWindowPositionChanged();
    }
}

void Webview2View::eval_script(std::string_view script) {
    auto source = platform::widen(script);
    if (m_state->webview && m_state->scripts_unconfirmed == 0) {
        run_script(*m_state->webview.get(), source);
    } else {
        m_state->queued_scripts.push_back(std::move(source));
    }
}

}  // namespace frelt::win32::webview2
