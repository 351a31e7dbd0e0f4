#include "fatal.hpp"

#include <cstdio>
#include <cstdlib>

namespace frelt {
namespace {

void report(std::string_view message) {
    std::fprintf(stderr, "fatal: %.*s\n", static_cast<int>(message.size()), message.data());
    std::fflush(stderr);
}

}  // namespace

void fatal(std::string_view message) {
    report(message);
    std::exit(fatal_exit_status);
}

void fatal_immediate(std::string_view message) {
    report(message);
    std::_Exit(fatal_exit_status);
}

}  // namespace frelt
