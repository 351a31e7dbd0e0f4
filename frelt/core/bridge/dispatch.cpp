#include "dispatch.hpp"

#include <utility>

namespace frelt {

// First cut: JSON arguments only, application commands only.
void dispatch_call(std::string_view message, CallSource source, AnswerSink answer,
                   const CommandHandler& handler,
                   std::span<const std::unique_ptr<Plugin>> /*plugins*/, PluginEnv& /*env*/) {
    auto parsed = Json::parse(message, nullptr, false);
    if (!parsed.is_object() || !parsed.contains("cmd") || !parsed["cmd"].is_string()) {
        answer({InvokeAnswer::Kind::error, "malformed command call"});
        return;
    }
    auto command = parsed["cmd"].get<std::string>();
    Invoke call{command, parsed.value("args", Json::object()), std::move(source),
                InvokeResponder(command, std::move(answer))};
    if (handler && handler(call)) {
        return;
    }
    call.responder.reject("Command " + command + " not found");
}

}  // namespace frelt
