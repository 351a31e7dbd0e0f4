#include "invoke.hpp"

#include <utility>

namespace frelt {

InvokeResponder::InvokeResponder(std::string command, AnswerSink sink)
    : m_command(std::move(command)), m_sink(std::move(sink)) {}

InvokeResponder::InvokeResponder(InvokeResponder&& other) noexcept
    : m_command(std::move(other.m_command)), m_sink(std::exchange(other.m_sink, nullptr)) {}

InvokeResponder& InvokeResponder::operator=(InvokeResponder&& other) noexcept {
    if (this != &other) {
        if (m_sink) {
            reject("command " + m_command + " was not answered");
        }
        m_command = std::move(other.m_command);
        m_sink = std::exchange(other.m_sink, nullptr);
    }
    return *this;
}

InvokeResponder::~InvokeResponder() {
    if (m_sink) {
        reject("command " + m_command + " was not answered");
    }
}

void InvokeResponder::resolve(const Json& reply) {
    if (reply.is_binary()) {
        const auto& bytes = reply.get_binary();
        answer({InvokeAnswer::Kind::bytes, std::string(bytes.begin(), bytes.end())});
        return;
    }
    answer({InvokeAnswer::Kind::reply, reply.dump(-1, ' ', false, Json::error_handler_t::replace)});
}

void InvokeResponder::reject(std::string message) {
    answer({InvokeAnswer::Kind::error, std::move(message)});
}

void InvokeResponder::answer(InvokeAnswer answer) {
    if (auto sink = std::exchange(m_sink, nullptr)) {
        sink(std::move(answer));
    }
}

}  // namespace frelt
