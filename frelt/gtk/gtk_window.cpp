#include "gtk_window.hpp"

#include <gdk-pixbuf/gdk-pixbuf.h>

#include <cmath>

#include "gtk_runtime.hpp"

namespace frelt::gtk {

namespace {

std::uint32_t physical(int logical, int scale) {
    return static_cast<std::uint32_t>(std::max(0, logical * scale));
}

void set_icon(GtkWindow* window, const Icon& icon) {
    const auto row = static_cast<std::size_t>(icon.width) * 4;
    if (icon.width == 0 || icon.height == 0 || icon.rgba.size() != row * icon.height) {
        return;
    }
    // The pixels live in read-only data for the life of the process, so the
    // pixbuf borrows them instead of copying.
    auto pixbuf = GObjectPtr<GdkPixbuf>::adopt(gdk_pixbuf_new_from_data(
        icon.rgba.data(), GDK_COLORSPACE_RGB, TRUE, 8, static_cast<int>(icon.width),
        static_cast<int>(icon.height), static_cast<int>(row), nullptr, nullptr));
    gtk_window_set_icon(window, pixbuf.get());
}

void apply_geometry(GtkWindow* window, const WindowConfig& config) {
    gtk_window_set_default_size(window, static_cast<int>(std::lround(config.width)),
                                static_cast<int>(std::lround(config.height)));
    GdkGeometry hints{};
    int mask = 0;
    if (config.min_width || config.min_height) {
        hints.min_width = static_cast<int>(config.min_width.value_or(0));
        hints.min_height = static_cast<int>(config.min_height.value_or(0));
        mask |= GDK_HINT_MIN_SIZE;
    }
    if (config.max_width || config.max_height) {
        hints.max_width = static_cast<int>(config.max_width.value_or(G_MAXSHORT));
        hints.max_height = static_cast<int>(config.max_height.value_or(G_MAXSHORT));
        mask |= GDK_HINT_MAX_SIZE;
    }
    if (mask != 0) {
        gtk_window_set_geometry_hints(window, nullptr, &hints, static_cast<GdkWindowHints>(mask));
    }
    if (config.center) {
        gtk_window_set_position(window, GTK_WIN_POS_CENTER);
    } else if (config.x && config.y) {
        gtk_window_move(window, static_cast<int>(*config.x), static_cast<int>(*config.y));
    }
}

GObjectPtr<WebKitSettings> make_settings(const WindowConfig& config, bool has_gpu) {
    auto settings = GObjectPtr<WebKitSettings>::adopt(webkit_settings_new());
    auto* s = settings.get();
    webkit_settings_set_enable_developer_extras(s, config.devtools.value_or(false) ? TRUE : FALSE);
    webkit_settings_set_media_playback_requires_user_gesture(s, FALSE);
    webkit_settings_set_enable_back_forward_navigation_gestures(s, FALSE);
    webkit_settings_set_enable_javascript(s, config.javascript_disabled ? FALSE : TRUE);
    webkit_settings_set_javascript_can_access_clipboard(s, FALSE);
    if (!has_gpu) {
        // Compositing through software GL kept several cores busy for a page
        // that barely changes and added its GL set-up to every start.
        webkit_settings_set_hardware_acceleration_policy(s,
                                                         WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER);
    }
    if (config.user_agent) {
        webkit_settings_set_user_agent(s, config.user_agent->c_str());
    }
    // WebKitGTK has no zoom shortcuts of its own: Ctrl with plus, minus, 0 or
    // the wheel reach the page as ordinary events, so nothing is to switch off.
    return settings;
}

}  // namespace

Monitor describe_monitor(GdkMonitor* monitor) {
    Monitor described;
    if (const char* model = gdk_monitor_get_model(monitor); model != nullptr) {
        described.name = model;
    }
    const int scale = gdk_monitor_get_scale_factor(monitor);
    GdkRectangle area{};
    gdk_monitor_get_geometry(monitor, &area);
    described.position = {area.x * scale, area.y * scale};
    described.size = {physical(area.width, scale), physical(area.height, scale)};
    gdk_monitor_get_workarea(monitor, &area);
    described.work_area_position = {area.x * scale, area.y * scale};
    described.work_area_size = {physical(area.width, scale), physical(area.height, scale)};
    described.scale_factor = scale;
    return described;
}

GtkWebviewWindow::GtkWebviewWindow(GtkRuntime& runtime, Host& host, const WindowConfig& config,
                                   WebKitWebContext* context)
    : m_runtime(runtime), m_host(host), m_label(config.label), m_visible(config.visible) {
    GtkWidget* toplevel = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    m_window = GObjectPtr<GtkWidget>::retain(toplevel);
    auto* window = GTK_WINDOW(toplevel);
    gtk_window_set_title(window, config.title.c_str());
    gtk_window_set_resizable(window, config.resizable ? TRUE : FALSE);
    gtk_window_set_decorated(window, config.decorations ? TRUE : FALSE);
    gtk_window_set_deletable(window, config.closable ? TRUE : FALSE);
    gtk_window_set_keep_above(window, config.always_on_top ? TRUE : FALSE);
    gtk_window_set_keep_below(window, config.always_on_bottom ? TRUE : FALSE);
    gtk_window_set_skip_taskbar_hint(window, config.skip_taskbar ? TRUE : FALSE);
    gtk_window_set_accept_focus(window, config.focusable ? TRUE : FALSE);
    gtk_window_set_focus_on_map(window, config.focus ? TRUE : FALSE);
    set_icon(window, host.context().default_window_icon);
    apply_geometry(window, config);

    m_bridge = std::make_unique<WebviewBridge>(host, m_label);
    auto settings = make_settings(config, runtime.has_gpu());
    // Sound may start without a gesture: the settings flag alone still leaves
    // audible autoplay to the default policy, which refuses it.
    auto policies = GObjectPtr<WebKitWebsitePolicies>::adopt(
        webkit_website_policies_new_with_policies("autoplay", WEBKIT_AUTOPLAY_ALLOW, nullptr));
    GtkWidget* view_widget =
        GTK_WIDGET(g_object_new(WEBKIT_TYPE_WEB_VIEW,                           //
                                "web-context", context,                         //
                                "user-content-manager",                         //
                                m_bridge->content_manager(),                    //
                                "settings", settings.get(),                     //
                                "website-policies", policies.get(), nullptr));  //
    m_view = WEBKIT_WEB_VIEW(view_widget);
    m_view_ref = GObjectPtr<WebKitWebView>::retain(m_view);
    m_bridge->attach(m_view);
    m_policy_signal = connect_signal(m_view, "decide-policy",
                                     G_CALLBACK(&GtkWebviewWindow::on_decide_policy), this);
    m_create_signal =
        connect_signal(m_view, "create", G_CALLBACK(&GtkWebviewWindow::on_create), this);
    m_crash_signal = connect_signal(m_view, "web-process-terminated",
                                    G_CALLBACK(&GtkWebviewWindow::on_web_process_terminated), this);
    if (config.drag_drop_enabled) {
        m_drops = std::make_unique<DropHandler>(host, view_widget, m_label);
    }
    // The configuration asks for no zoom of its own: one CSS pixel per
    // logical pixel of the window.
    m_zoom = std::make_unique<PageZoom>(m_view, 1.0);
    if (config.devtools.value_or(false)) {
        m_inspector_keys = std::make_unique<InspectorKeys>(m_view);
    }
    m_box = gtk_box_new(GTK_ORIENTATION_VERTICAL, 0);
    gtk_box_pack_end(GTK_BOX(m_box), view_widget, TRUE, TRUE, 0);
    gtk_container_add(GTK_CONTAINER(window), m_box);

    if (config.maximized) {
        gtk_window_maximize(window);
    }
    if (config.fullscreen) {
        gtk_window_fullscreen(window);
    }
    m_destroy_signal =
        connect_signal(toplevel, "destroy", G_CALLBACK(&GtkWebviewWindow::on_destroy), this);
}

GtkWebviewWindow::~GtkWebviewWindow() {
    // Calls still waiting are answered (with an error) while the view exists.
    m_drops.reset();
    m_zoom.reset();
    m_inspector_keys.reset();
    m_policy_signal.reset();
    m_create_signal.reset();
    m_crash_signal.reset();
    m_bridge.reset();
    if (m_destroy_signal) {
        m_destroy_signal.reset();
        gtk_widget_destroy(m_window.get());
    }
}

void GtkWebviewWindow::open(const std::string& url) {
    webkit_web_view_load_uri(m_view, url.c_str());
    gtk_widget_show(GTK_WIDGET(m_view));
    gtk_widget_show(m_box);
    if (m_visible) {
        gtk_widget_show(m_window.get());
    }
    gtk_widget_grab_focus(GTK_WIDGET(m_view));
}

void GtkWebviewWindow::set_menu_bar(GtkWidget* bar, GtkAccelGroup* accelerators) {
    if (m_menu_bar != nullptr) {
        gtk_widget_destroy(m_menu_bar);
        m_menu_bar = nullptr;
    }
    if (m_accelerators) {
        gtk_window_remove_accel_group(toplevel(), m_accelerators.get());
        m_accelerators = {};
    }
    if (bar != nullptr) {
        m_menu_bar = bar;
        gtk_box_pack_start(GTK_BOX(m_box), bar, FALSE, FALSE, 0);
        gtk_widget_show_all(bar);
    }
    if (accelerators != nullptr) {
        m_accelerators = GObjectPtr<GtkAccelGroup>::retain(accelerators);
        gtk_window_add_accel_group(toplevel(), accelerators);
    }
}

void GtkWebviewWindow::on_destroy(GtkWidget* /*widget*/, gpointer self) {
    auto& window = *static_cast<GtkWebviewWindow*>(self);
    window.m_destroy_signal.reset();
    window.m_runtime.window_destroyed(window);
}

gboolean GtkWebviewWindow::on_decide_policy(WebKitWebView* /*view*/, WebKitPolicyDecision* decision,
                                            WebKitPolicyDecisionType type, gpointer self) {
    auto& window = *static_cast<GtkWebviewWindow*>(self);
    if (type != WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION &&
        type != WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION) {
        return FALSE;
    }
    auto* navigation = WEBKIT_NAVIGATION_POLICY_DECISION(decision);
    WebKitNavigationAction* action =
        webkit_navigation_policy_decision_get_navigation_action(navigation);
    WebKitURIRequest* request = webkit_navigation_action_get_request(action);
    const char* uri = webkit_uri_request_get_uri(request);
    if (window.m_host.on_navigation(window.m_label, uri != nullptr ? uri : "") ==
        NavigationVerdict::deny) {
        webkit_policy_decision_ignore(decision);
        return TRUE;
    }
    return FALSE;
}

// window.open and links with a target come here without a policy decision
// of their own: the core hears of the address as of any navigation, and no
// web view is given, so none opens.
GtkWidget* GtkWebviewWindow::on_create(WebKitWebView* /*view*/, WebKitNavigationAction* action,
                                       gpointer self) {
    auto& window = *static_cast<GtkWebviewWindow*>(self);
    WebKitURIRequest* request = webkit_navigation_action_get_request(action);
    const char* uri = request != nullptr ? webkit_uri_request_get_uri(request) : nullptr;
    window.m_host.on_navigation(window.m_label, uri != nullptr ? uri : "");
    return nullptr;
}

void GtkWebviewWindow::on_web_process_terminated(WebKitWebView* view,
                                                 WebKitWebProcessTerminationReason reason,
                                                 gpointer self) {
    auto& window = *static_cast<GtkWebviewWindow*>(self);
    if (reason == WEBKIT_WEB_PROCESS_TERMINATED_BY_API) {
        return;  // asked for, not a crash
    }
    const char* why =
        reason == WEBKIT_WEB_PROCESS_EXCEEDED_MEMORY_LIMIT ? "over its memory limit" : "crashed";
    // Until the page is loaded again the view shows its last frame, frozen.
    auto verdict = window.m_host.on_content_crashed(window.m_label, why);
    switch (verdict.action) {
        case CrashVerdict::Action::reload:
            webkit_web_view_reload(view);
            break;
        case CrashVerdict::Action::show_error_page:
            webkit_web_view_load_html(view, verdict.error_page.c_str(), nullptr);
            break;
        case CrashVerdict::Action::give_up:
            break;  // the core is ending the program
    }
}

WindowState GtkWebviewWindow::state() const {
    WindowState state;
    auto* window = GTK_WINDOW(m_window.get());
    const int scale = gtk_widget_get_scale_factor(m_window.get());
    state.scale_factor = scale;
    if (const char* title = gtk_window_get_title(window); title != nullptr) {
        state.title = title;
    }
    int width = 0;
    int height = 0;
    gtk_window_get_size(window, &width, &height);
    state.inner_size = {physical(width, scale), physical(height, scale)};
    int x = 0;
    int y = 0;
    gtk_window_get_position(window, &x, &y);
    state.inner_position = {x * scale, y * scale};
    state.outer_position = state.inner_position;
    state.outer_size = state.inner_size;
    if (GdkWindow* gdk_window = gtk_widget_get_window(m_window.get()); gdk_window != nullptr) {
        GdkRectangle frame{};
        gdk_window_get_frame_extents(gdk_window, &frame);
        state.outer_position = {frame.x * scale, frame.y * scale};
        state.outer_size = {physical(frame.width, scale), physical(frame.height, scale)};
        auto flags = gdk_window_get_state(gdk_window);
        state.fullscreen = (flags & GDK_WINDOW_STATE_FULLSCREEN) != 0;
        state.minimized = (flags & GDK_WINDOW_STATE_ICONIFIED) != 0;
    }
    state.maximized = gtk_window_is_maximized(window) != FALSE;
    state.visible = gtk_widget_get_visible(m_window.get()) != FALSE;
    state.focused = gtk_window_is_active(window) != FALSE;
    state.decorated = gtk_window_get_decorated(window) != FALSE;
    state.resizable = gtk_window_get_resizable(window) != FALSE;
    state.closable = gtk_window_get_deletable(window) != FALSE;
    GtkAllocation view{};
    gtk_widget_get_allocation(GTK_WIDGET(m_view), &view);
    state.webview_position = {view.x * scale, view.y * scale};
    state.webview_size = {physical(view.width, scale), physical(view.height, scale)};
    return state;
}

std::optional<Monitor> GtkWebviewWindow::current_monitor() const {
    GdkWindow* gdk_window = gtk_widget_get_window(m_window.get());
    if (gdk_window == nullptr) {
        return std::nullopt;
    }
    GdkMonitor* monitor =
        gdk_display_get_monitor_at_window(gtk_widget_get_display(m_window.get()), gdk_window);
    if (monitor == nullptr) {
        return std::nullopt;
    }
    return describe_monitor(monitor);
}

void GtkWebviewWindow::toggle_maximize() {
    auto* window = GTK_WINDOW(m_window.get());
    if (gtk_window_is_maximized(window) != FALSE) {
        gtk_window_unmaximize(window);
    } else {
        gtk_window_maximize(window);
    }
}

void GtkWebviewWindow::eval_script(std::string_view script) {
    webkit_web_view_evaluate_javascript(m_view, script.data(), static_cast<gssize>(script.size()),
                                        nullptr, nullptr, nullptr, nullptr, nullptr);
}

}  // namespace frelt::gtk
