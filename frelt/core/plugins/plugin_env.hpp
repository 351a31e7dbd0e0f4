#pragma once

#include "../context.hpp"
#include "../runtime.hpp"
#include "event_bus.hpp"
#include "resource_table.hpp"

namespace frelt {

class Host;

// What a plug-in may use while it answers one admitted call.
class PluginEnv {
public:
    PluginEnv(const Context& context, Runtime& runtime, Host& host, EventBus& events,
              ResourceTable& resources)
        : m_context(context),
          m_runtime(runtime),
          m_host(host),
          m_events(events),
          m_resources(resources) {}

    const Context& context() const { return m_context; }
    Runtime& runtime() const { return m_runtime; }
    Host& host() const { return m_host; }
    EventBus& events() const { return m_events; }
    ResourceTable& resources() const { return m_resources; }

private:
    const Context& m_context;
    Runtime& m_runtime;
    Host& m_host;
    EventBus& m_events;
    ResourceTable& m_resources;
};

}  // namespace frelt
