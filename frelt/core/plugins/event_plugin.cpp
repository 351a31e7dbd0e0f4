// plugin:event|...: pages subscribe to and raise events of the shell's event
// bus. A subscription belongs to the web view that made it.
//   listen   {"event", "handler"}            -> the listener id
//   unlisten {"event", "id"}                 -> null
//   emit     {"event", "payload"?}           -> null, to every listener
//   emit_to  {"target", "event", "payload"?} -> null, to the web view `target`

#include <array>

#include "command_table.hpp"
#include "plugin_factories.hpp"
#include "table_plugin.hpp"

namespace frelt {
namespace {

// The name its commands are called by: "plugin:event|<command>".
constexpr std::string_view k_event_name = "event";

Result<std::string_view> event_name(CommandContext& c) {
    FRELT_TRY(auto event, c.args.string("event"));
    if (event.empty()) {
        return arg_error(c, "event", "an event name cannot be empty");
    }
    if (event.size() > k_max_event_name_bytes) {
        return arg_error(
            c, "event",
            "an event name is at most " + std::to_string(k_max_event_name_bytes) + " bytes long");
    }
    return event;
}

Result<Json> emit(CommandContext& c, std::optional<std::string_view> target) {
    FRELT_TRY(auto event, event_name(c));
    const auto* json = std::get_if<Json>(&c.call.payload);
    Json payload = nullptr;
    if (json != nullptr && json->is_object() && json->contains("payload")) {
        payload = (*json)["payload"];
    }
    c.env.events().emit(event, payload, target, c.env.runtime());
    return reply(nullptr);
}

constexpr std::array<PluginCommand, 4> k_event_commands{{
    {"listen",
     [](CommandContext& c) -> Result<Json> {
         FRELT_TRY(auto event, event_name(c));
         FRELT_TRY(auto handler, c.args.u32("handler"));
         FRELT_TRY(auto id,
                   c.env.events().listen(std::string(event), c.call.source.webview_label, handler));
         return reply(id);
     }},
    {"unlisten",
     [](CommandContext& c) -> Result<Json> {
         FRELT_TRY(auto event, event_name(c));
         FRELT_TRY(auto id, c.args.u32("id"));
         // Unsubscribing twice is harmless; another web view's listeners stay.
         c.env.events().unlisten(event, id, c.call.source.webview_label);
         return reply(nullptr);
     }},
    {"emit", [](CommandContext& c) { return emit(c, std::nullopt); }},
    {"emit_to",
     [](CommandContext& c) -> Result<Json> {
         FRELT_TRY(auto target, c.args.string("target"));
         return emit(c, target);
     }},
}};
static_assert(serves_only_listed(k_event_name, k_event_commands));

}  // namespace

std::unique_ptr<Plugin> make_event_plugin() {
    return make_table_plugin(k_event_name, k_event_commands);
}

}  // namespace frelt
