#include "app.hpp"

#include <utility>

#include "assets/request_handler.hpp"
#include "bridge/dispatch.hpp"
#include "fatal.hpp"
#include "scripts.hpp"

namespace frelt {

App::App(Context context, std::vector<std::unique_ptr<Plugin>> plugins, CommandHandler handler,
         Runtime& runtime)
    : m_context(std::move(context)),
      m_plugins(std::move(plugins)),
      m_handler(std::move(handler)),
      m_runtime(runtime),
      m_env(m_context, m_runtime, *this, m_events, m_resources) {}

void App::on_ready() {
    for (const auto& window : m_context.config.app.windows) {
        if (!window.create) {
            continue;
        }
        if (auto created = m_runtime.create_window(window); !created) {
            fatal("Failed to setup app: " + created.error().message);
        }
    }
}

HttpResponse App::serve(std::string_view url) const {
    return handle_asset_request(m_context.assets, m_runtime.origin(), url);
}

void App::invoke(std::string_view message, CallSource source, AnswerSink answer) {
    dispatch_call(message, std::move(source), std::move(answer), m_handler, m_plugins, m_env);
}

std::vector<InitScript> App::init_scripts(std::string_view /*webview_label*/) const {
    std::vector<InitScript> scripts;
    if (m_context.config.app.security.freeze_prototype) {
        scripts.push_back({"Object.freeze(Object.prototype);", ScriptFrames::all});
    }
    scripts.push_back({std::string(scripts::bridge()), ScriptFrames::all});
    for (const auto& plugin : m_plugins) {
        for (auto& source : plugin->init_scripts()) {
            scripts.push_back({std::move(source), ScriptFrames::all});
        }
    }
    for (auto source : m_context.global_scripts) {
        scripts.push_back({std::string(source), ScriptFrames::main_only});
    }
    return scripts;
}

std::string App::start_url(const WindowConfig& window) const {
    auto origin = m_runtime.origin();
    if (window.url.kind == WebviewUrl::Kind::external) {
        return window.url.value;
    }
    // The entry document is served at the root; any other app path is resolved
    // against the origin.
    if (window.url.value == "index.html" || window.url.value.empty()) {
        return origin + "/";
    }
    auto path = window.url.value;
    return origin + (path.starts_with('/') ? path : "/" + path);
}

void App::emit(std::string_view event, const Json& payload, std::string_view window_label) {
    // Each window has one web view with the window's label.
    std::optional<std::string_view> target;
    if (!window_label.empty()) {
        target = window_label;
    }
    m_events.emit(event, payload, target, m_runtime);
}

void App::on_page_load(std::string_view webview_label) {
    m_events.forget_webview(webview_label);
}

}  // namespace frelt
