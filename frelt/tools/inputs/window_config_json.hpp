#pragma once

#include <span>
#include <string>
#include <string_view>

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

// Keys a window record accepts and keeps, so that a record written for the
// window-creation interface reads unchanged, but that no backend of the shell
// reads yet: on Linux (GTK), on Windows and in the headless runtime setting
// them changes nothing. A backend that starts honouring one takes it off this
// list.
std::span<const std::string_view> window_keys_without_effect();

}  // namespace frelt
