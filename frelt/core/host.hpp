#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "call/invoke.hpp"
#include "context.hpp"
#include "crash_recovery.hpp"
#include "drag_event.hpp"
#include "http_response.hpp"
#include "log.hpp"
#include "menu/menu_view.hpp"

namespace frelt {

enum class ScriptFrames { all, main_only };

struct InitScript {
    std::string source;
    ScriptFrames frames = ScriptFrames::all;
};

enum class NavigationVerdict { allow, deny };

// Whether a posted message is within k_max_message_bytes as far as the
// backend can tell before it copies the message out of its platform's form.
enum class PostedSize { within_bound, over_bound };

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

    // One text a page's transport posted from the top-level document of a web
    // view, carried as it is (bridge/call_text.hpp reads it). `source` is what
    // the runtime knows of the sender, with the token of the document it was
    // posted from. `reply` gets the answer's whole text, at most once, for the
    // backend to carry back as it is; nothing when the text is no call of the
    // transport or its document is gone by the time the answer is ready.
    // A message that is over the size bound before the backend copies it is
    // passed as its head (its first bytes, which hold the id) and `over_bound`.
    virtual void on_message(const CallSource& source, std::string_view text, PostedSize size,
                            PageSink reply) = 0;

    // A text posted from a frame inside the page: refused without reaching
    // the commands, with the answer's whole text handed to `reply` before this
    // returns.
    virtual void on_frame_message(std::string_view text, PageSink reply) = 0;

    // One decoded call: `message` is the bridge's JSON text ({"cmd": ...,
    // "args": ...} or {"cmd": ..., "bytes": BASE64}), `source` what the
    // runtime knows of the sender. `answer` is called at most once: exactly
    // once unless the sender's document is gone first.
    virtual void invoke(std::string_view message, CallSource source, AnswerSink answer) = 0;

    // Scripts to inject into a new web view, in injection order.
    virtual std::vector<InitScript> init_scripts(std::string_view webview_label) const = 0;

    // A web view is about to load `url` in its top frame or in a new window,
    // however the navigation began (link, script, drop, typed address). The
    // backend lets it go on or cancels it, as answered.
    virtual NavigationVerdict on_navigation(std::string_view webview_label,
                                            std::string_view url) = 0;

    // A web view committed a new document at `url` (a navigation, a reload,
    // crash recovery): what the old page held and subscribed to is dropped,
    // and the answers of its calls are never delivered. Returns the new
    // document's token, which the backend hands over with each of its calls.
    virtual DocumentToken on_page_load(std::string_view webview_label, std::string_view url) = 0;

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

    // The user chose the menu item `key` (MenuBackend) in a window's menu bar or
    // context menu, or in a tray icon's menu (`window_label` empty).
    virtual void on_menu_item(std::string_view window_label, std::uint32_t key) = 0;
    // Something happened to the tray icon `key`.
    virtual void on_tray_event(std::uint32_t key, const TrayEvent& event) = 0;
};

}  // namespace frelt
