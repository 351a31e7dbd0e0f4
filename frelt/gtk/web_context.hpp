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
    static SandboxTrial start();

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

}  // namespace frelt::gtk
