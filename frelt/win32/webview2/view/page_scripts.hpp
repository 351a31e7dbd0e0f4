#pragma once

#include <string>

#include "state.hpp"

namespace frelt::win32::webview2 {

// Gives the runtime the page's transport and the host's scripts, in order;
// the first navigation follows once it has taken them all, and creation
// settles then (or fails with the first script refused).
void add_scripts(const StatePtr& state);

// Runs a script in the current document, no answer awaited.
void run_script(const StatePtr& state, const std::wstring& source);

// Runs `source` now once the first document has begun, else with the scripts
// that wait for it.
void run_or_queue_script(const StatePtr& state, std::wstring source);

// The first document began: the scripts asked for before it run in it.
void run_queued_scripts(const StatePtr& state);

}  // namespace frelt::win32::webview2
