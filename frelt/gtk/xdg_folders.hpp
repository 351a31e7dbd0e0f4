#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace frelt::gtk {

// What the base-directory rules keep of an XDG_* variable's value: a folder
// only when its path is absolute (a relative one would be taken from
// whatever folder the program was started in), and of a list
// (XDG_DATA_DIRS, XDG_CONFIG_DIRS) its absolute entries. Nothing: the
// variable counts as unset, and the rules' default applies.
std::optional<std::string> usable_xdg_value(std::string_view name, std::string_view value);

// Applies that to the process's environment, so that GLib, WebKit and every
// process they start see the same. Called before any of them reads it and
// while no other thread runs.
void ignore_relative_xdg_folders();

}  // namespace frelt::gtk
