#pragma once

#include <functional>
#include <optional>
#include <string_view>
#include <utility>

namespace frelt {

// debug and error are diagnostics, written from the logger's threshold up.
// A notice tells the user what the shell did on its own (a page reloaded, the
// content run without a sandbox) and a fatal error why the program ends: both
// are written whatever the threshold.
enum class LogLevel { debug, error, notice, fatal };

// The shell's one way to standard error. A Logger without a sink drops
// everything, so code that logs can always be handed one; callers that format
// diagnostics should ask enabled() first to skip the work when nobody listens.
class Logger {
public:
    using Sink = std::function<void(LogLevel, std::string_view)>;

    Logger() = default;
    // Every message goes to `sink`.
    explicit Logger(Sink sink) : m_sink(std::move(sink)), m_threshold(LogLevel::debug) {}

    // Lines on standard error: "frelt: LEVEL: message" for diagnostics of
    // `threshold` and above (none without one), "frelt: message" for a notice,
    // "fatal: message" for a fatal error.
    static Logger standard_error(std::optional<LogLevel> threshold);

    // Whether diagnostics are listened to.
    bool enabled() const { return m_sink && m_threshold; }

    void debug(std::string_view message) const { write(LogLevel::debug, message); }
    void error(std::string_view message) const { write(LogLevel::error, message); }
    void notice(std::string_view message) const { write(LogLevel::notice, message); }
    void fatal(std::string_view message) const { write(LogLevel::fatal, message); }

private:
    Logger(Sink sink, std::optional<LogLevel> threshold)
        : m_sink(std::move(sink)), m_threshold(threshold) {}

    void write(LogLevel level, std::string_view message) const {
        const bool always = level == LogLevel::notice || level == LogLevel::fatal;
        if (m_sink && (always || (m_threshold && level >= *m_threshold))) {
            m_sink(level, message);
        }
    }

    Sink m_sink;
    std::optional<LogLevel> m_threshold;
};

enum class BuildType { debug, release };

// What the shell logs. The switch `setting` (the FRELT_LOG variable) decides
// when given: "off" nothing, "error" errors, "debug" or any other text all.
// Unset or empty, a debug build logs everything and a release build nothing.
// Notices and fatal errors are written either way.
std::optional<LogLevel> log_threshold(std::optional<std::string_view> setting, BuildType build);

// The logger the shell runs with: standard error at the threshold that the
// FRELT_LOG variable and this build's type give.
Logger environment_logger();

}  // namespace frelt
