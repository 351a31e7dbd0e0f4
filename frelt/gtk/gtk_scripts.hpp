#pragma once

#include <string_view>

namespace frelt::gtk::scripts {

// The backend's own page scripts, embedded from frelt/gtk/js at build time.
std::string_view page_transport();
std::string_view isolated_bridge();

}  // namespace frelt::gtk::scripts
