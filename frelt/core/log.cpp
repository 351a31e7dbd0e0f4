#include "log.hpp"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace frelt {
namespace {

#ifdef NDEBUG
constexpr BuildType k_build = BuildType::release;
#else
constexpr BuildType k_build = BuildType::debug;
#endif

// One line, written in one piece and flushed: lines of a dying process and of
// several threads do not mix.
void write_line(LogLevel level, std::string_view message) {
    std::string line;
    line.reserve(message.size() + 16);
    switch (level) {
        case LogLevel::debug:
            line += "frelt: debug: ";
            break;
        case LogLevel::error:
            line += "frelt: error: ";
            break;
        case LogLevel::notice:
            line += "frelt: ";
            break;
        case LogLevel::fatal:
            line += "fatal: ";
            break;
    }
    line += message;
    line += '\n';
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fflush(stderr);
}

}  // namespace

Logger Logger::standard_error(std::optional<LogLevel> threshold) {
    return Logger(&write_line, threshold);
}

std::optional<LogLevel> log_threshold(std::optional<std::string_view> setting, BuildType build) {
    if (!setting || setting->empty()) {
        return build == BuildType::debug ? std::optional(LogLevel::debug) : std::nullopt;
    }
    if (*setting == "off") {
        return std::nullopt;
    }
    if (*setting == "error") {
        return LogLevel::error;
    }
    return LogLevel::debug;
}

Logger environment_logger() {
    const char* setting = std::getenv("FRELT_LOG");
    return Logger::standard_error(log_threshold(
        setting != nullptr ? std::optional<std::string_view>(setting) : std::nullopt, k_build));
}

}  // namespace frelt
