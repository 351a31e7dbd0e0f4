#pragma once

#include <string>
#include <utility>

#include "../call/invoke.hpp"
#include "../json.hpp"

namespace frelt {

// The answer of a command that answers after its function has returned: the
// function takes a Later as its last parameter, keeps it and settles it once,
// from the event loop's thread. One let go unsettled rejects the call, so the
// page's promise never stays pending.
template <class T = Json>
class Later {
public:
    explicit Later(InvokeResponder responder) : m_responder(std::move(responder)) {}

    void resolve(const T& value) { m_responder.resolve(Json(value)); }
    void reject(std::string message) { m_responder.reject(std::move(message)); }
    bool settled() const { return m_responder.answered(); }

private:
    InvokeResponder m_responder;
};

template <>
class Later<void> {
public:
    explicit Later(InvokeResponder responder) : m_responder(std::move(responder)) {}

    void resolve() { m_responder.resolve(Json(nullptr)); }
    void reject(std::string message) { m_responder.reject(std::move(message)); }
    bool settled() const { return m_responder.answered(); }

private:
    InvokeResponder m_responder;
};

}  // namespace frelt
