#pragma once

#include "context.hpp"
#include "events/event_bus.hpp"
#include "menu/menu_hub.hpp"
#include "resources/resource_table.hpp"
#include "runtime.hpp"

namespace frelt {

class Host;

// What a plug-in may use while it answers one admitted call.
class PluginEnv {
public:
    PluginEnv(const Context& context, Runtime& runtime, Host& host, EventBus& events,
              ResourceTable& resources, MenuHub& menus)
        : m_context(context),
          m_runtime(runtime),
          m_host(host),
          m_events(events),
          m_resources(resources),
          m_menus(menus) {}

    const Context& context() const { return m_context; }
    Runtime& runtime() const { return m_runtime; }
    Host& host() const { return m_host; }
    EventBus& events() const { return m_events; }
    ResourceTable& resources() const { return m_resources; }
    MenuHub& menus() const { return m_menus; }

private:
    const Context& m_context;
    Runtime& m_runtime;
    Host& m_host;
    EventBus& m_events;
    ResourceTable& m_resources;
    MenuHub& m_menus;
};

}  // namespace frelt
