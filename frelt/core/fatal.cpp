#include "fatal.hpp"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace frelt {

void write_standard_error_line(std::string_view prefix, std::string_view kind,
                               std::string_view message) {
    std::string line;
    line.reserve(prefix.size() + kind.size() + message.size() + 3);
    line += prefix;
    if (!kind.empty()) {
        line += kind;
        line += ": ";
    }
    line += message;
    line += '\n';
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fflush(stderr);
}

void report_fatal(std::string_view message) {
    write_standard_error_line("fatal: ", {}, message);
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
