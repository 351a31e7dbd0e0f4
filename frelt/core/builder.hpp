#pragma once

#include <memory>
#include <vector>

#include "call/invoke.hpp"
#include "commands/commands.hpp"
#include "commands/emitter.hpp"
#include "context.hpp"
#include "plugin.hpp"
#include "result.hpp"

namespace frelt {

// Assembles an application: plug-ins, the command handler, then run() with a
// context. run() builds the application and runs the event loop; once the loop
// has ended, the application and the runtime are released (windows, web views
// and the runtime's libraries in their order) and the loop's exit status is
// returned for main() to return. Its error: the application could not be
// built or the loop could not start.
class Builder {
public:
    static Builder create_default();

    // Adds a plug-in, replacing an earlier one of the same name.
    Builder& plugin(std::unique_ptr<Plugin> plugin);
    Builder& command_handler(CommandHandler handler);
    // The application's typed commands, as its command handler.
    Builder& commands(Commands table);
    // Raises events for the page from the application's code while run() runs.
    Emitter emitter() const { return Emitter(m_emitter_link); }

    [[nodiscard]] Result<int> run(Context context) &&;

    const std::vector<std::unique_ptr<Plugin>>& plugins() const { return m_plugins; }

private:
    Builder() = default;

    std::vector<std::unique_ptr<Plugin>> m_plugins;
    CommandHandler m_handler;
    std::shared_ptr<Emitter::Link> m_emitter_link = std::make_shared<Emitter::Link>();
};

}  // namespace frelt
