#pragma once

#include "frelt/core/call/invoke.hpp"
#include "frelt/core/commands/commands.hpp"

namespace vorle {

// The application's command table: `greet`.
frelt::Commands commands();

// The table as one handler. Returns whether it handled the call.
bool handle_command(frelt::Invoke& call);

}  // namespace vorle
