#pragma once

#include <string>

namespace frelt::gen {

// The shell's command list as JSON, one object per command in list order:
//   [{"command": "plugin:app|version", "grant": "default", "served": true}, ...]
std::string command_list_json();

}  // namespace frelt::gen
