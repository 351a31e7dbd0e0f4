#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "../callback.hpp"
#include "../controller.hpp"
#include "../core_webview.hpp"
#include "../drop_target.hpp"
#include "../hresult_text.hpp"
#include "../webview2_view.hpp"
#include "window_tasks.hpp"

namespace frelt::win32::webview2 {

// What one web view knows while the runtime makes it and for its life. The
// runtime's handlers hold it weakly: an event that arrives after the view is
// gone finds nothing.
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
    // Work that must not run inside the runtime's event that asked for it.
    std::unique_ptr<WindowTasks> tasks;
    // Scripts asked to run before the web view's first document began, in
    // order: they run in that document, not in the one it replaces.
    std::vector<std::wstring> queued_scripts;
    bool document_started = false;
    std::size_t scripts_unconfirmed = 0;
    bool closed = false;
    // Creation has ended: with the web view in place, or with `failure`.
    bool settled = false;
    std::optional<Error> failure;
    // Made again after the runtime closed the first one: a failure now has
    // no window creation to fail and is reported on its own.
    bool remade = false;
    bool remake_posted = false;
    // The document the next first navigation shows instead of the start page.
    std::optional<std::string> page_instead;
    // The document shown now, as the core numbered it when it committed, and
    // its address then; every call carries both.
    DocumentToken document = 0;
    std::string document_url;
    // Kinds of failure already told: a call that keeps failing is said once.
    std::set<std::string, std::less<>> reported;

    State(Host& h, const WebViewParams& params)
        : host(h),
          parent(params.parent),
          config(*params.config),
          start_url(params.start_url),
          scripts(params.init_scripts),
          tasks(std::make_unique<WindowTasks>(params.parent)) {}

    // A runtime call that failed once the web view was in place: nothing to
    // undo, but not silent either.
    void report_once(std::string_view kind, const std::string& message) {
        if (reported.emplace(kind).second) {
            host.log().notice("the web view of `" + config.label + "`: " + message);
        }
    }
};

using StatePtr = std::shared_ptr<Webview2View::State>;
using WeakState = std::weak_ptr<Webview2View::State>;

// A handler of one of the web view's events that hands the event's arguments
// to `function` while the view lives, and to nobody once it is gone.
template <class Handler, class Args>
ComPtr<Handler> view_handler(const StatePtr& state, void (*function)(const StatePtr&, Args*)) {
    return callback<Handler>([weak = WeakState(state), function](auto*, Args* args) {
        if (auto alive = weak.lock()) {
            function(alive, args);
        }
        return S_OK;
    });
}

}  // namespace frelt::win32::webview2
