#pragma once

#include <filesystem>

namespace frelt::gtk {

// Whether this machine offers a GPU to the web views: a render node in the
// kernel's DRM device folder (`dri`), the device through which a process
// reaches one. Without it, software GL stands in.
bool has_render_node(const std::filesystem::path& dri = "/dev/dri");

}  // namespace frelt::gtk
