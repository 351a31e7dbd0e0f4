#pragma once

#include <memory>
#include <span>
#include <string_view>

#include "../plugin.hpp"
#include "command_table.hpp"

namespace frelt {

// Commands a table leaves to code of the plug-in's own (a family of commands
// that share one reader); false, and the call untouched, when not one of them.
using OtherCommands = bool (*)(std::string_view command, Invoke& call, PluginEnv& env);

// A plug-in that is its name and its command table, both constant data that
// outlive it. A new plug-in is a file with its name, its table checked against
// command_names.hpp and a factory (plugin_factories.hpp) that returns this:
// resources_plugin.cpp is the smallest. Its file's names carry the plug-in's
// (k_resources_name, k_resources_commands): the core is compiled several
// sources to a file, where two plug-ins' k_commands would meet.
std::unique_ptr<Plugin> make_table_plugin(std::string_view name,
                                          std::span<const PluginCommand> commands,
                                          OtherCommands others = nullptr);

}  // namespace frelt
