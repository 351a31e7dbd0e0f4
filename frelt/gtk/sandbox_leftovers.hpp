#pragma once

#include <filesystem>

namespace frelt::gtk {

// The web process's sandbox leaves a folder per process it started in the
// user's runtime folder ($XDG_RUNTIME_DIR/.flatpak/webkit-PID-N, read by the
// desktop portal while the process lives) and never removes it. Removes this
// process's own, and the folders they lived in once nothing else is left
// there. Nothing is reached through a link: another program may plant one
// anywhere in that folder. Called once the loop has ended.
void remove_sandbox_leftovers();

// The same for the runtime folder and process id given (tests).
void remove_sandbox_leftovers(const std::filesystem::path& runtime_folder, int pid);

}  // namespace frelt::gtk
