#include "command_list.hpp"

#include "../../core/json.hpp"
#include "../../core/plugins/command_names.hpp"

namespace frelt::gen {

std::string command_list_json() {
    Json list = Json::array();
    for (const auto& plugin : k_shell_commands) {
        for (const auto& command : plugin.commands) {
            list.push_back({
                {"command",
                 "plugin:" + std::string(plugin.plugin) + "|" + std::string(command.name)},
                {"grant", command.grant == Grant::by_default ? "default" : "on-request"},
                {"served", command.served == Served::yes},
            });
        }
    }
    return list.dump(1) + "\n";
}

}  // namespace frelt::gen
