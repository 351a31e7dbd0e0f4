#pragma once

#include <memory>
#include <vector>

#include "bridge/invoke.hpp"
#include "context.hpp"
#include "plugin.hpp"
#include "result.hpp"

namespace frelt {

// Assembles an application: plug-ins, the command handler, then run() with a
// context. run() builds the application, enters the event loop and ends the
// process from there; it returns only when building failed.
class Builder {
public:
    static Builder create_default();

    // Adds a plug-in, replacing an earlier one of the same name.
    Builder& plugin(std::unique_ptr<Plugin> plugin);
    Builder& command_handler(CommandHandler handler);

    [[nodiscard]] Error run(Context context) &&;

    const std::vector<std::unique_ptr<Plugin>>& plugins() const { return m_plugins; }

private:
    Builder() = default;

    std::vector<std::unique_ptr<Plugin>> m_plugins;
    CommandHandler m_handler;
};

}  // namespace frelt
