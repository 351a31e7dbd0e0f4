#pragma once

#include <memory>
#include <vector>

#include "assets/request_handler.hpp"
#include "bridge/documents.hpp"
#include "call/invoke.hpp"
#include "context.hpp"
#include "events/event_bus.hpp"
#include "host.hpp"
#include "log.hpp"
#include "menu/menu_hub.hpp"
#include "plugin.hpp"
#include "plugin_env.hpp"
#include "resources/resource_table.hpp"
#include "runtime.hpp"

namespace frelt {

// A built application: the context, the plug-ins and the command handler,
// wired to one runtime. This is the Host every backend talks to, and the one
// place that decides what a backend's report leads to.
class App final : public Host {
public:
    App(Context context, std::vector<std::unique_ptr<Plugin>> plugins, CommandHandler handler,
        Runtime& runtime, Logger log = Logger());

    const Context& context() const override { return m_context; }
    const Logger& log() const override { return m_log; }
    std::string origin() const override;
    void on_ready() override;
    HttpResponse serve(std::string_view url) const override;
    void on_message(const CallSource& source, std::string_view text, PostedSize size,
                    PageSink reply) override;
    void on_frame_message(std::string_view text, PageSink reply) override;
    void invoke(std::string_view message, CallSource source, AnswerSink answer) override;
    std::vector<InitScript> init_scripts(std::string_view webview_label) const override;
    NavigationVerdict on_navigation(std::string_view webview_label, std::string_view url) override;
    DocumentToken on_page_load(std::string_view webview_label, std::string_view url) override;
    void on_drag(std::string_view window_label, const DragEvent& drag) override;
    CrashVerdict on_content_crashed(std::string_view webview_label,
                                    std::string_view reason) override;
    void on_window_closed(std::string_view window_label) override;
    void on_menu_item(std::string_view window_label, std::uint32_t key) override;
    void on_tray_event(std::uint32_t key, const TrayEvent& event) override;

    // Opens a window of the configuration: refused when a window of the same
    // label exists; its web view starts at the window's start address.
    Result<void> create_window(const WindowConfig& window);

    // Raises an event of the shell's event system for the listeners of the
    // given window, or of all windows when `window_label` is empty.
    void emit(std::string_view event, const Json& payload, std::string_view window_label);

    const EventBus& events() const { return m_events; }

private:
    Context m_context;
    // Shared with the answer sinks of calls, which may outlive the App; made
    // before the plug-ins, so it is still there while they let go of calls.
    std::shared_ptr<DocumentTable> m_documents = std::make_shared<DocumentTable>();
    std::vector<std::unique_ptr<Plugin>> m_plugins;
    CommandHandler m_handler;
    Runtime& m_runtime;
    Logger m_log;
    // Fixed by the configuration; borrows from m_context and m_log.
    AssetRequestOptions m_asset_options;
    EventBus m_events;
    CrashRecovery m_crashes;
    // Before the resources: a menu or tray icon that goes tells the hub.
    MenuHub m_menus;
    ResourceTable m_resources;
    PluginEnv m_env;
};

}  // namespace frelt
