#include "table_plugin.hpp"

namespace frelt {
namespace {

class TablePlugin final : public Plugin {
public:
    TablePlugin(std::string_view name, std::span<const PluginCommand> commands,
                OtherCommands others)
        : m_name(name), m_commands(commands), m_others(others) {}

    std::string_view name() const override { return m_name; }
    bool handle(std::string_view command, Invoke& call, PluginEnv& env) override {
        return run_command(m_commands, command, call, env) ||
               (m_others != nullptr && m_others(command, call, env));
    }

private:
    std::string_view m_name;
    std::span<const PluginCommand> m_commands;
    OtherCommands m_others;
};

}  // namespace

std::unique_ptr<Plugin> make_table_plugin(std::string_view name,
                                          std::span<const PluginCommand> commands,
                                          OtherCommands others) {
    return std::make_unique<TablePlugin>(name, commands, others);
}

}  // namespace frelt
