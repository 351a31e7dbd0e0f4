#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "bridge/invoke.hpp"
#include "context.hpp"
#include "crash_recovery.hpp"
#include "drag_event.hpp"
#include "http_response.hpp"
#include "log.hpp"

namespace frelt {

enum class ScriptFrames { all, main_only };

struct InitScript {
    std::string source;
    ScriptFrames frames = ScriptFrames::all;
};

enum class NavigationVerdict { allow, deny };

// The portable core as a backend sees it. A backend reports what happened on
// its platform (a request, a call, a navigation, a closed window, a drag) and
// performs what it is told through the Runtime interface; every rule that
// decides what follows lives behind this interface, once. Everything runs on
// the main thread.
class Host {
public:
    virtual ~Host() = default;

    virtual const Context& context() const = 0;

    // Where a backend says what the user should hear of (a notice) or what
    // went wrong on its platform: the shell's one logger.
    virtual const Logger& log() const = 0;

    // The app-local origin pages are served from and calls are judged against,
    // e.g. "http://main.localhost" (see Runtime::served_origin).
    virtual std::string origin() const = 0;

    // The event loop is ready: the core creates the configured windows.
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

    // A web view is about to load `url` in its top frame or in a new window,
    // however the navigation began (link, script, drop, typed address). The
    // backend lets it go on or cancels it, as answered.
    virtual NavigationVerdict on_navigation(std::string_view webview_label,
                                            std::string_view url) = 0;

    // A web view committed a new document: what the old page subscribed to is
    // dropped.
    virtual void on_page_load(std::string_view webview_label) = 0;

    // Something is dragged over, dropped on or taken off a window's web view.
    // The backend keeps the drop from the web view itself.
    virtual void on_drag(std::string_view window_label, const DragEvent& drag) = 0;

    // The content process of a web view ended without being asked to (a crash,
    // the system's memory limit; `reason` says which). The backend reloads the
    // page or shows the error page, as answered.
    virtual CrashVerdict on_content_crashed(std::string_view webview_label,
                                            std::string_view reason) = 0;

    // A window is gone (closed by the user or destroyed by the system). The
    // backend may still list it in Runtime::windows() during this call.
    virtual void on_window_closed(std::string_view window_label) = 0;
};

}  // namespace frelt
