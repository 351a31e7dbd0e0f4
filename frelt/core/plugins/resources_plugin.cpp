// plugin:resources|close {"rid"}: lets go of a resource a page held (an image).

#include <array>

#include "command_table.hpp"
#include "plugin_factories.hpp"
#include "table_plugin.hpp"

namespace frelt {
namespace {

// The name its commands are called by: "plugin:resources|<command>". Its names
// carry the plug-in's own: the core is compiled several sources to a file, and
// one plug-in's names must not meet another's.
constexpr std::string_view k_resources_name = "resources";

constexpr std::array<PluginCommand, 1> k_resources_commands{{
    {"close",
     [](CommandContext& c) -> Result<Json> {
         FRELT_TRY(auto rid, c.args.u32("rid"));
         if (!c.env.resources().close(rid, c.call.source.webview_label)) {
             return failure("there is no resource with the id " + std::to_string(rid));
         }
         return reply(nullptr);
     }},
}};
static_assert(serves_only_listed(k_resources_name, k_resources_commands));

}  // namespace

std::unique_ptr<Plugin> make_resources_plugin() {
    return make_table_plugin(k_resources_name, k_resources_commands);
}

}  // namespace frelt
