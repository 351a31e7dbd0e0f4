#pragma once

#include <system_error>

#include "path.hpp"

namespace frelt::platform {

// The process's working folder; an empty path and `error` set when the system
// cannot tell it. On Windows straight from the system: the standard library's
// own would bring its whole file-operations unit into the executable.
Path current_directory(std::error_code& error);

}  // namespace frelt::platform
