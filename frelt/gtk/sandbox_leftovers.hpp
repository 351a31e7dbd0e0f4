#pragma once

namespace frelt::gtk {

// The web process's sandbox leaves a folder per process it started in the
// user's runtime folder ($XDG_RUNTIME_DIR/.flatpak/webkit-PID-N, read by the
// desktop portal while the process lives) and never removes it. Removes this
// process's own, and the folders they lived in once nothing else is left
// there. Called once the loop has ended.
void remove_sandbox_leftovers();

}  // namespace frelt::gtk
