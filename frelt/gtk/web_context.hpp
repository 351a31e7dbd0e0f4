#pragma once

#include <webkit2/webkit2.h>

#include <string_view>

#include "../core/result.hpp"
#include "glib_handles.hpp"

namespace frelt::gtk {

// The web context all of an application's web views share: its profile under
// the user's data and cache folders, named after the application identifier,
// and the web content processes in the sandbox when it can start here. Fails,
// naming the folder, when one of the user's base folders cannot be used.
Result<GObjectPtr<WebKitWebContext>> make_web_context(std::string_view identifier);

}  // namespace frelt::gtk
