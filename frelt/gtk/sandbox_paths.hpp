#pragma once

#include <filesystem>

namespace frelt::gtk {

// Whether an absolute path lies in one of the trees the web content's sandbox
// makes for itself (/proc, /sys, /dev), where nothing can be bound in: as
// written ("/./proc/x" and "/run/../proc/x" are in /proc) or once its links
// are followed (a link into /proc is too).
bool in_sandbox_own_tree(const std::filesystem::path& path);

}  // namespace frelt::gtk
