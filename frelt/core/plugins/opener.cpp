#include "opener.hpp"

namespace frelt {
namespace {

class OpenerPlugin final : public Plugin {
public:
    explicit OpenerPlugin(OpenerOptions options) : m_options(options) {}
    std::string_view name() const override { return "opener"; }
    bool handle(std::string_view, Invoke&, PluginEnv&) override { return false; }

private:
    OpenerOptions m_options;
};

}  // namespace

std::unique_ptr<Plugin> make_opener_plugin(OpenerOptions options) {
    return std::make_unique<OpenerPlugin>(options);
}

}  // namespace frelt
