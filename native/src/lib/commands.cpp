#include "commands.hpp"

namespace vorle {

bool handle_command(frelt::Invoke& /*call*/) {
    return false;
}

}  // namespace vorle
