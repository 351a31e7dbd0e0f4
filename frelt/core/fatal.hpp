#pragma once

#include <string_view>

namespace frelt {

// The exit status of every unrecoverable start-up error.
inline constexpr int fatal_exit_status = 101;

// Reports an unrecoverable start-up error on standard error ("fatal: " and
// the message) and ends the process with status 101 after unwinding (static
// destructors run).
[[noreturn]] void fatal(std::string_view message);

// The same report, ending the process at once without any clean-up.
[[noreturn]] void fatal_immediate(std::string_view message);

// The report alone, for a thread that leaves ending the process to another.
void report_fatal(std::string_view message);

}  // namespace frelt
