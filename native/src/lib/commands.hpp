#pragma once

#include "frelt/core/bridge/invoke.hpp"

namespace vorle {

// The application's command table: `greet`. Returns whether it handled the call.
bool handle_command(frelt::Invoke& call);

}  // namespace vorle
