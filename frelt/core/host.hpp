#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "bridge/invoke.hpp"
#include "context.hpp"
#include "http_response.hpp"
#include "json.hpp"

namespace frelt {

enum class ScriptFrames { all, main_only };

struct InitScript {
    std::string source;
    ScriptFrames frames = ScriptFrames::all;
};

// The portable core as a backend sees it: the backend hands it requests, calls
// and platform events, and gets answers back. Everything runs on the main thread.
class Host {
public:
    virtual ~Host() = default;

    virtual const Context& context() const = 0;

    // The event loop is ready: create the configured windows.
    virtual void on_ready() = 0;

    // A request of the web view to the app-local origin. Never fails: every
    // problem becomes an error response.
    virtual HttpResponse serve(std::string_view url) const = 0;

    // One call from a page: `message` is the bridge's JSON text
    // ({"cmd": ..., "args": ...} or {"cmd": ..., "bytes": BASE64}); `source` is
    // what the runtime knows of the sender. `answer` is called exactly once.
    virtual void invoke(std::string_view message, CallSource source, AnswerSink answer) = 0;

    // Scripts to inject into a new web view, in injection order.
    virtual std::vector<InitScript> init_scripts(std::string_view webview_label) const = 0;

    // The address a new window's web view starts at, given the runtime's origin.
    virtual std::string start_url(const WindowConfig& window) const = 0;

    // Raises an event of the shell's event system (e.g. file drops), delivered
    // to the listeners of the given window, or to all when `window_label` is empty.
    virtual void emit(std::string_view event, const Json& payload,
                      std::string_view window_label) = 0;

    // A web view started loading a new document: what the old page subscribed
    // to is dropped. Backends that never call it only keep stale subscriptions.
    virtual void on_page_load(std::string_view /*webview_label*/) {}
};

}  // namespace frelt
