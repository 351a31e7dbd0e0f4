#include "command_table.hpp"

#include <utility>

namespace frelt {

bool run_command(std::span<const PluginCommand> table, std::string_view command, Invoke& call,
                 PluginEnv& env) {
    for (const auto& entry : table) {
        if (entry.name != command) {
            continue;
        }
        CommandContext context{command, call, env, CommandArgs(command, call.payload)};
        if (entry.run_later != nullptr) {
            entry.run_later(context, std::move(call.responder));
            return true;
        }
        auto outcome = entry.run(context);
        if (outcome) {
            call.responder.resolve(*outcome);
        } else {
            call.responder.reject(outcome.error().message);
        }
        return true;
    }
    return false;
}

}  // namespace frelt
