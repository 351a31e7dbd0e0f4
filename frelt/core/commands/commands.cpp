#include "commands.hpp"

#include "../bridge/args.hpp"

namespace frelt {

bool Commands::handle(Invoke& call) const {
    auto it = m_entries.find(call.command);
    if (it == m_entries.end()) {
        return false;
    }
    it->second(call);
    return true;
}

CommandHandler Commands::handler() && {
    return [table = std::make_shared<const Commands>(std::move(*this))](Invoke& call) {
        return table->handle(call);
    };
}

Error Commands::argument_error(const Invoke& call, std::string_view key, std::string_view problem) {
    return frelt::argument_error(call.command, key, problem);
}

Result<const Json*> Commands::find(const Invoke& call, std::string_view key, bool optional) {
    const auto* json = std::get_if<Json>(&call.payload);
    if (json == nullptr) {
        return argument_error(call, key,
                              "command " + call.command + " expected a value for key " +
                                  std::string(key) + " but the IPC call used a bytes payload");
    }
    if (json->is_object()) {
        auto it = json->find(key);
        if (it != json->end()) {
            return &*it;
        }
    }
    if (optional) {
        return static_cast<const Json*>(nullptr);
    }
    return argument_error(call, key,
                          "command " + call.command + " missing required key " + std::string(key));
}

}  // namespace frelt
