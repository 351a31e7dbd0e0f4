#pragma once

#include <string_view>

namespace frelt {

// Reports an unrecoverable start-up error on standard error and ends the
// process with status 101 after unwinding (static destructors run).
[[noreturn]] void fatal(std::string_view message);

// The same report, ending the process at once without any clean-up.
[[noreturn]] void fatal_immediate(std::string_view message);

inline constexpr int fatal_exit_status = 101;

}  // namespace frelt
