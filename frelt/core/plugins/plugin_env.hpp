#pragma once

#include "../context.hpp"
#include "../runtime.hpp"

namespace frelt {

class Host;

// What a plug-in may use while it answers one admitted call.
class PluginEnv {
public:
    PluginEnv(const Context& context, Runtime& runtime, Host& host)
        : m_context(context), m_runtime(runtime), m_host(host) {}

    const Context& context() const { return m_context; }
    Runtime& runtime() const { return m_runtime; }
    Host& host() const { return m_host; }

private:
    const Context& m_context;
    Runtime& m_runtime;
    Host& m_host;
};

}  // namespace frelt
