#pragma once

#include <string_view>

namespace frelt::gtk::scripts {

// The backend's own page scripts, embedded at build time: the transport is the
// shell's call framing (frelt/js) joined with this backend's link (js/).
std::string_view page_transport();
// The relay in the bridge's own world: the shell's call gate and this
// backend's relay; the core's call limits go before it.
std::string_view isolated_bridge();

}  // namespace frelt::gtk::scripts
