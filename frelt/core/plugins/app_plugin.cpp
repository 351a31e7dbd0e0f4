// plugin:app|...: what the application is (name, version, identifier, the
// shell's version, the installation package kind) and app-level listeners.

#include <array>
#include <set>
#include <utility>

#include "../package_kind.hpp"
#include "command_table.hpp"
#include "plugin_factories.hpp"

namespace frelt {
namespace {

// The name its commands are called by: "plugin:app|<command>".
constexpr std::string_view k_app_name = "app";

constexpr std::string_view k_shell_version = "0.1.0";

constexpr std::array<PluginCommand, 5> k_app_commands{{
    {"version", [](CommandContext& c) { return reply(c.env.context().config.version); }},
    {"name", [](CommandContext& c) { return reply(c.env.context().config.product_name); }},
    {"identifier", [](CommandContext& c) { return reply(c.env.context().config.identifier); }},
    {"frelt_version", [](CommandContext&) { return reply(k_shell_version); }},
    {"bundle_type",
     [](CommandContext&) {
         auto kind = package_kind();
         return reply(kind ? Json(package_kind_name(*kind)) : Json(nullptr));
     }},
}};
static_assert(serves_only_listed(k_app_name, k_app_commands));

// Answered by the plug-in itself: they keep its listener list.
constexpr std::string_view k_register_listener = "register_listener";
constexpr std::string_view k_remove_listener = "remove_listener";
static_assert(serves_only_listed(k_app_name, std::array{k_register_listener, k_remove_listener}));

class AppPlugin final : public Plugin {
public:
    std::string_view name() const override { return k_app_name; }

    bool handle(std::string_view command, Invoke& call, PluginEnv& env) override {
        if (command == k_register_listener || command == k_remove_listener) {
            answer_listener(command, call);
            return true;
        }
        return run_command(k_app_commands, command, call, env);
    }

private:
    // Subscriptions to application-level events ({"event", "handler"}). A
    // desktop build raises none of them yet; the list keeps pages consistent.
    void answer_listener(std::string_view command, Invoke& call) {
        CommandArgs args(command, call.payload);
        auto event = args.string("event");
        if (!event) {
            call.responder.reject(event.error().message);
            return;
        }
        auto handler = args.u32("handler");
        if (!handler) {
            call.responder.reject(handler.error().message);
            return;
        }
        auto key = std::make_pair(std::string(*event), *handler);
        if (command == k_register_listener) {
            m_listeners.insert(std::move(key));
        } else if (m_listeners.erase(key) == 0) {
            call.responder.reject("no listener " + std::to_string(*handler) + " for `" +
                                  std::string(*event) + "`");
            return;
        }
        call.responder.resolve(nullptr);
    }

    std::set<std::pair<std::string, std::uint32_t>> m_listeners;
};

}  // namespace

std::unique_ptr<Plugin> make_app_plugin() {
    return std::make_unique<AppPlugin>();
}

}  // namespace frelt
