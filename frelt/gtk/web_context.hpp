#pragma once

#include <webkit2/webkit2.h>

#include <future>
#include <optional>
#include <string>
#include <string_view>

#include "../core/log.hpp"
#include "../core/result.hpp"
#include "glib_handles.hpp"

namespace frelt::gtk {

// Whether the web content sandbox can start here, found by a trial run on a
// thread of its own: begun first thing at start-up, it runs while the display
// opens and the loop starts instead of holding up the main thread.
class SandboxTrial {
public:
    // `flatpak_marker`: the file whose presence makes WebKit start no sandbox.
    static SandboxTrial start(std::string flatpak_marker = "/.flatpak-info");

    // Empty when the sandbox can start, else why not. Waits for the trial.
    const std::string& why_not();

private:
    std::future<std::string> m_running;
    std::optional<std::string> m_answer;
};

// The web context all of an application's web views share: its profile under
// the user's data and cache folders, named after the application identifier,
// and the web content processes in the sandbox when it can start here. Fails,
// naming the folder, when one of the user's base folders cannot be used.
Result<GObjectPtr<WebKitWebContext>> make_web_context(std::string_view identifier,
                                                      SandboxTrial& sandbox, const Logger& log);

// The app-local origin is served on 127.0.0.1 from a port of its own each
// run, so what the disk cache kept of an earlier run's origin is never asked
// for again: dropped at start, it does not pile up run after run. What the
// page fetches from elsewhere stays cached. Asked once the context has a web
// view (the data manager has nothing to ask before).
void drop_earlier_origins_from_cache(WebKitWebContext* context);

}  // namespace frelt::gtk
