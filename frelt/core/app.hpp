#pragma once

#include <memory>
#include <vector>

#include "bridge/invoke.hpp"
#include "context.hpp"
#include "host.hpp"
#include "plugin.hpp"
#include "plugins/event_bus.hpp"
#include "plugins/plugin_env.hpp"
#include "plugins/resource_table.hpp"
#include "runtime.hpp"

namespace frelt {

// A built application: the context, the plug-ins and the command handler,
// wired to one runtime. This is the Host every backend talks to.
class App final : public Host {
public:
    App(Context context, std::vector<std::unique_ptr<Plugin>> plugins, CommandHandler handler,
        Runtime& runtime);

    const Context& context() const override { return m_context; }
    void on_ready() override;
    HttpResponse serve(std::string_view url) const override;
    void invoke(std::string_view message, CallSource source, AnswerSink answer) override;
    std::vector<InitScript> init_scripts(std::string_view webview_label) const override;
    std::string start_url(const WindowConfig& window) const override;
    void emit(std::string_view event, const Json& payload, std::string_view window_label) override;
    void on_page_load(std::string_view webview_label) override;

    const EventBus& events() const { return m_events; }

private:
    Context m_context;
    std::vector<std::unique_ptr<Plugin>> m_plugins;
    CommandHandler m_handler;
    Runtime& m_runtime;
    EventBus m_events;
    ResourceTable m_resources;
    PluginEnv m_env;
};

}  // namespace frelt
