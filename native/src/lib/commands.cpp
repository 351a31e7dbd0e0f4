#include "commands.hpp"

#include <string>
#include <string_view>

#include "frelt/core/commands/commands.hpp"

namespace vorle {

frelt::Commands commands() {
    frelt::Commands table;
    table.add("greet", {"name"}, [](std::string_view name) {
        return "Hello, " + std::string(name) + "! You've been greeted from C++!";
    });
    return table;
}

bool handle_command(frelt::Invoke& call) {
    static const frelt::Commands table = commands();
    return table.handle(call);
}

}  // namespace vorle
