#include "fatal.hpp"

#include <cstdlib>

#include "log.hpp"

namespace frelt {

void report_fatal(std::string_view message) {
    Logger::standard_error(std::nullopt).fatal(message);
}

void fatal(std::string_view message) {
    report_fatal(message);
    std::exit(fatal_exit_status);
}

void fatal_immediate(std::string_view message) {
    report_fatal(message);
    std::_Exit(fatal_exit_status);
}

}  // namespace frelt
