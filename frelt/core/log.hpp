#pragma once

#include <functional>
#include <optional>
#include <string_view>
#include <utility>

namespace frelt {

enum class LogLevel { debug, error };

// The shell's diagnostics facade. A Logger without a sink drops everything, so
// code that logs can always be handed one; callers that format messages should
// ask enabled() first to skip the work when nobody listens.
class Logger {
public:
    using Sink = std::function<void(LogLevel, std::string_view)>;

    Logger() = default;
    explicit Logger(Sink sink) : m_sink(std::move(sink)) {}

    // Writes "frelt: LEVEL: message" lines to standard error for messages of
    // `threshold` and above; drops everything without a threshold.
    static Logger standard_error(std::optional<LogLevel> threshold);

    bool enabled() const { return static_cast<bool>(m_sink); }

    void debug(std::string_view message) const { write(LogLevel::debug, message); }
    void error(std::string_view message) const { write(LogLevel::error, message); }

private:
    void write(LogLevel level, std::string_view message) const {
        if (m_sink) {
            m_sink(level, message);
        }
    }

    Sink m_sink;
};

enum class BuildType { debug, release };

// What the shell logs. The switch `setting` (the FRELT_LOG variable) decides
// when given: "off" nothing, "error" errors, "debug" or any other text all.
// Unset or empty, a debug build logs everything and a release build nothing.
std::optional<LogLevel> log_threshold(std::optional<std::string_view> setting, BuildType build);

// The logger the shell runs with: standard error at the threshold that the
// FRELT_LOG variable and this build's type give.
Logger environment_logger();

}  // namespace frelt
