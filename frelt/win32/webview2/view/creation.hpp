#pragma once

#include <optional>
#include <string>

#include "../../../core/platform/path.hpp"
#include "state.hpp"

namespace frelt::win32::webview2 {

// The runtime makes a web view in steps that answer later on the message
// loop: environment, controller, then settings, handlers and scripts. Each
// step ends with `state->settled`, and `state->failure` when it failed.
void start_creation(const StatePtr& state, EnvironmentCache& environments,
                    const std::optional<platform::Path>& data_directory);

// Creation ends with `message`; once the window is shown (a web view made
// again), the failure is told instead.
void fail_creation(const StatePtr& state, std::string message);

// The controller step on an environment already there (also after the
// browser process took the first web view with it).
void make_controller(const StatePtr& state, EnvironmentRef environment);

}  // namespace frelt::win32::webview2
