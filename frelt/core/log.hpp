#pragma once

#include <functional>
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

}  // namespace frelt
