#pragma once

#include <string>

#include "../../core/json.hpp"
#include "../../core/result.hpp"
#include "../../core/window_config.hpp"

namespace frelt {

// The window record as JSON, every key in declaration order; unset optional
// values are null.
Json window_config_to_json(const WindowConfig& window);

// Reads a window record; keys not given keep the shell's defaults. Errors name
// the offending key, prefixed with `where` (e.g. "app.windows[0]").
Result<WindowConfig> window_config_from_json(const Json& json, const std::string& where);

}  // namespace frelt
