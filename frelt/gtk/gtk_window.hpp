#pragma once

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <memory>
#include <string>

#include "../core/host.hpp"
#include "../core/runtime.hpp"
#include "drop_handler.hpp"
#include "glib_handles.hpp"
#include "inspector_keys.hpp"
#include "page_zoom.hpp"
#include "webview_bridge.hpp"

namespace frelt::gtk {

class GtkRuntime;

// One top-level window with the web view that fills it.
class GtkWebviewWindow final : public RuntimeWindow {
public:
    GtkWebviewWindow(GtkRuntime& runtime, Host& host, const WindowConfig& config,
                     WebKitWebContext* context);
    GtkWebviewWindow(const GtkWebviewWindow&) = delete;
    GtkWebviewWindow& operator=(const GtkWebviewWindow&) = delete;
    ~GtkWebviewWindow() override;

    std::string_view label() const override { return m_label; }
    WindowState state() const override;
    std::optional<Monitor> current_monitor() const override;
    void toggle_maximize() override;
    void eval_script(std::string_view script) override;

    // Shows the window and loads the web view's start address.
    void open(const std::string& url);

    // Puts `bar` above the web view (nullptr: none) and makes `accelerators`
    // the window's, in place of the ones before.
    void set_menu_bar(GtkWidget* bar, GtkAccelGroup* accelerators);
    GtkWidget* menu_bar() const { return m_menu_bar; }
    GtkWindow* toplevel() const { return GTK_WINDOW(m_window.get()); }
    WebKitWebView* view() const { return m_view; }

private:
    static void on_destroy(GtkWidget* widget, gpointer self);
    static gboolean on_decide_policy(WebKitWebView* view, WebKitPolicyDecision* decision,
                                     WebKitPolicyDecisionType type, gpointer self);
    static GtkWidget* on_create(WebKitWebView* view, WebKitNavigationAction* action, gpointer self);
    static void on_web_process_terminated(WebKitWebView* view,
                                          WebKitWebProcessTerminationReason reason, gpointer self);

    GtkRuntime& m_runtime;
    Host& m_host;
    std::string m_label;
    bool m_visible = true;
    // The toplevel belongs to GTK until it is destroyed; the extra reference
    // keeps the pointers valid for as long as this object needs them.
    GObjectPtr<GtkWidget> m_window;
    // The menu bar (when a page sets one) over the web view, which fills the rest.
    GtkWidget* m_box = nullptr;
    GtkWidget* m_menu_bar = nullptr;
    GObjectPtr<GtkAccelGroup> m_accelerators;
    std::unique_ptr<WebviewBridge> m_bridge;
    GObjectPtr<WebKitWebView> m_view_ref;
    WebKitWebView* m_view = nullptr;
    SignalConnection m_policy_signal;
    SignalConnection m_create_signal;
    SignalConnection m_crash_signal;
    std::unique_ptr<DropHandler> m_drops;
    std::unique_ptr<PageZoom> m_zoom;
    std::unique_ptr<InspectorKeys> m_inspector_keys;
    // Connected until the toplevel is destroyed, by GTK or by this object.
    SignalConnection m_destroy_signal;
};

// A monitor as the shell describes it, in physical pixels.
Monitor describe_monitor(GdkMonitor* monitor);

}  // namespace frelt::gtk
