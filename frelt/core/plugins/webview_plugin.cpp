// plugin:webview|...: each window has one web view with the window's label.
//   get_all_webviews -> [{"label", "windowLabel"}]
//   webview_position / webview_size {"label"?} -> the web view's place in its window

#include <array>

#include "../window_json.hpp"
#include "command_table.hpp"
#include "plugin_factories.hpp"
#include "table_plugin.hpp"

namespace frelt {
namespace {

// The name its commands are called by: "plugin:webview|<command>".
constexpr std::string_view k_webview_name = "webview";

Result<WindowState> webview_state(CommandContext& c) {
    FRELT_TRY(auto label, c.args.optional_string("label"));
    std::string_view wanted = label.value_or(c.call.source.webview_label);
    auto* window = find_window(c.env.runtime(), wanted);
    if (window == nullptr) {
        return Error{"there is no web view labelled `" + std::string(wanted) + "`"};
    }
    return window->state();
}

constexpr std::array<PluginCommand, 3> k_webview_commands{{
    {"get_all_webviews",
     [](CommandContext& c) {
         Json list = Json::array();
         for (auto* window : c.env.runtime().windows()) {
             list.push_back({{"label", window->label()}, {"windowLabel", window->label()}});
         }
         return reply(std::move(list));
     }},
    {"webview_position",
     [](CommandContext& c) -> Result<Json> {
         FRELT_TRY(auto state, webview_state(c));
         return reply(to_json(state.webview_position));
     }},
    {"webview_size",
     [](CommandContext& c) -> Result<Json> {
         FRELT_TRY(auto state, webview_state(c));
         return reply(to_json(state.webview_size));
     }},
}};
static_assert(serves_only_listed(k_webview_name, k_webview_commands));

// internal_toggle_devtools is deliberately absent: there are no developer tools.
}  // namespace

std::unique_ptr<Plugin> make_webview_plugin() {
    return make_table_plugin(k_webview_name, k_webview_commands);
}

}  // namespace frelt
