#include "log.hpp"

#include <cstdlib>

#include "fatal.hpp"

namespace frelt {
namespace {

#ifdef NDEBUG
constexpr BuildType k_build = BuildType::release;
#else
constexpr BuildType k_build = BuildType::debug;
#endif

std::string_view level_name(LogLevel level) {
    return level == LogLevel::debug ? "debug" : "error";
}

}  // namespace

Logger Logger::standard_error(std::optional<LogLevel> threshold) {
    if (!threshold) {
        return Logger();
    }
    return Logger([threshold = *threshold](LogLevel level, std::string_view message) {
        if (level >= threshold) {
            write_standard_error_line("frelt: ", level_name(level), message);
        }
    });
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
