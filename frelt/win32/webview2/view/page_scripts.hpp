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

}  // namespace frelt::win32::webview2
