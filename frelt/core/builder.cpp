#include "builder.hpp"

#include <algorithm>
#include <utility>

#include "app.hpp"
#include "log.hpp"
#include "plugins/core_plugins.hpp"
#include "runtime.hpp"

namespace frelt {

Builder Builder::create_default() {
    return Builder();
}

Builder& Builder::plugin(std::unique_ptr<Plugin> plugin) {
    std::erase_if(m_plugins, [&](const auto& p) { return p->name() == plugin->name(); });
    m_plugins.push_back(std::move(plugin));
    return *this;
}

Builder& Builder::command_handler(CommandHandler handler) {
    m_handler = std::move(handler);
    return *this;
}

Builder& Builder::commands(Commands table) {
    return command_handler(std::move(table).handler());
}

Result<int> Builder::run(Context context) && {
    auto runtime = make_runtime();
    if (!runtime) {
        return Error{"no runtime is available on this platform"};
    }
    // The shell's own plug-ins come first; an application plug-in of the same
    // name replaces one of them.
    auto plugins = core_plugins();
    for (auto& plugin : m_plugins) {
        std::erase_if(plugins, [&](const auto& p) { return p->name() == plugin->name(); });
        plugins.push_back(std::move(plugin));
    }
    App app(std::move(context), std::move(plugins), std::move(m_handler), *runtime,
            environment_logger());
    m_emitter_link->app = &app;
    auto status = runtime->run(app);
    m_emitter_link->app = nullptr;
    // The application goes before the runtime it was built on.
    return status;
}

}  // namespace frelt
