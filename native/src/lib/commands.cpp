#include "commands.hpp"

#include <string>

#include "frelt/core/bridge/args.hpp"

namespace vorle {

bool handle_command(frelt::Invoke& call) {
    if (call.command != "greet") {
        return false;
    }
    frelt::CommandArgs args(call.command, call.payload);
    auto name = args.string("name");
    if (!name) {
        call.responder.reject(name.error().message);
        return true;
    }
    call.responder.resolve("Hello, " + std::string(*name) + "! You've been greeted from C++!");
    return true;
}

}  // namespace vorle
