#include "status_notifier.hpp"

#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "tray_pixmap.hpp"

#include "guarded_callback.hpp"

namespace frelt::gtk {
namespace {

constexpr const char* k_item_path = "/StatusNotifierItem";
constexpr const char* k_menu_path = "/MenuBar";
constexpr const char* k_item_interface = "org.kde.StatusNotifierItem";
constexpr const char* k_menu_interface = "com.canonical.dbusmenu";
constexpr const char* k_watcher_name = "org.kde.StatusNotifierWatcher";
// A relayed menu call the library does not answer in time fails instead of
// leaving the host waiting.
constexpr int k_relay_timeout_ms = 5000;
// The most ids one call of a group may name: the library looks each one up
// through the whole menu.
constexpr gsize k_max_ids_per_call = 4096;
// Clicks on the icon within this window reach the page as one, the last of
// each button: a process on the bus cannot flood the page with events.
constexpr guint k_click_window_ms = 10;
// RequestName's flag and answer (the numbers the D-Bus protocol gives them).
constexpr guint32 k_do_not_queue = 4;
constexpr guint32 k_primary_owner = 1;

constexpr const char* k_item_xml = R"xml(<node>
  <interface name="org.kde.StatusNotifierItem">
    <property name="Category" type="s" access="read"/>
    <property name="Id" type="s" access="read"/>
    <property name="Title" type="s" access="read"/>
    <property name="Status" type="s" access="read"/>
    <property name="WindowId" type="i" access="read"/>
    <property name="IconName" type="s" access="read"/>
    <property name="IconPixmap" type="a(iiay)" access="read"/>
    <property name="OverlayIconName" type="s" access="read"/>
    <property name="AttentionIconName" type="s" access="read"/>
    <property name="ToolTip" type="(sa(iiay)ss)" access="read"/>
    <property name="ItemIsMenu" type="b" access="read"/>
    <property name="Menu" type="o" access="read"/>
    <method name="ContextMenu"><arg name="x" type="i" direction="in"/><arg name="y" type="i" direction="in"/></method>
    <method name="Activate"><arg name="x" type="i" direction="in"/><arg name="y" type="i" direction="in"/></method>
    <method name="SecondaryActivate"><arg name="x" type="i" direction="in"/><arg name="y" type="i" direction="in"/></method>
    <method name="Scroll"><arg name="delta" type="i" direction="in"/><arg name="orientation" type="s" direction="in"/></method>
    <signal name="NewTitle"/>
    <signal name="NewIcon"/>
    <signal name="NewToolTip"/>
    <signal name="NewStatus"><arg name="status" type="s"/></signal>
  </interface>
</node>)xml";

constexpr const char* k_menu_xml = R"xml(<node>
  <interface name="com.canonical.dbusmenu">
    <property name="Version" type="u" access="read"/>
    <property name="TextDirection" type="s" access="read"/>
    <property name="Status" type="s" access="read"/>
    <property name="IconThemePath" type="as" access="read"/>
    <method name="GetLayout">
      <arg type="i" name="parentId" direction="in"/>
      <arg type="i" name="recursionDepth" direction="in"/>
      <arg type="as" name="propertyNames" direction="in"/>
      <arg type="u" name="revision" direction="out"/>
      <arg type="(ia{sv}av)" name="layout" direction="out"/>
    </method>
    <method name="GetGroupProperties">
      <arg type="ai" name="ids" direction="in"/>
      <arg type="as" name="propertyNames" direction="in"/>
      <arg type="a(ia{sv})" name="properties" direction="out"/>
    </method>
    <method name="GetProperty">
      <arg type="i" name="id" direction="in"/>
      <arg type="s" name="name" direction="in"/>
      <arg type="v" name="value" direction="out"/>
    </method>
    <method name="Event">
      <arg type="i" name="id" direction="in"/>
      <arg type="s" name="eventId" direction="in"/>
      <arg type="v" name="data" direction="in"/>
      <arg type="u" name="timestamp" direction="in"/>
    </method>
    <method name="EventGroup">
      <arg type="a(isvu)" name="events" direction="in"/>
      <arg type="ai" name="idErrors" direction="out"/>
    </method>
    <method name="AboutToShow">
      <arg type="i" name="id" direction="in"/>
      <arg type="b" name="needUpdate" direction="out"/>
    </method>
    <method name="AboutToShowGroup">
      <arg type="ai" name="ids" direction="in"/>
      <arg type="ai" name="updatesNeeded" direction="out"/>
      <arg type="ai" name="idErrors" direction="out"/>
    </method>
    <signal name="ItemsPropertiesUpdated">
      <arg type="a(ia{sv})" name="updatedProps"/>
      <arg type="a(ias)" name="removedProps"/>
    </signal>
    <signal name="LayoutUpdated">
      <arg type="u" name="revision"/>
      <arg type="i" name="parent"/>
    </signal>
    <signal name="ItemActivationRequested">
      <arg type="i" name="id"/>
      <arg type="u" name="timestamp"/>
    </signal>
  </interface>
</node>)xml";

// The icon as the item's IconPixmap: none, or one pixmap no larger than a
// panel can use.
GVariant* pixmaps(const TrayView& tray) {
    GVariantBuilder list;
    g_variant_builder_init(&list, G_VARIANT_TYPE("a(iiay)"));
    if (tray.icon) {
        const auto pixmap = tray_pixmap(*tray.icon);
        if (pixmap.width > 0) {
            GVariant* bytes = g_variant_new_fixed_array(G_VARIANT_TYPE_BYTE, pixmap.argb.data(),
                                                        pixmap.argb.size(), 1);
            g_variant_builder_add(&list, "(ii@ay)", pixmap.width, pixmap.height, bytes);
        }
    }
    return g_variant_ref_sink(g_variant_builder_end(&list));
}

bool same_icon(const TrayView& a, const TrayView& b) {
    if (a.icon == b.icon) {
        return true;
    }
    return a.icon && b.icon && a.icon->width == b.icon->width && a.icon->height == b.icon->height &&
           a.icon->rgba == b.icon->rgba;
}

// The tooltip's text may carry markup for the host: what the page typed is
// shown as typed.
std::string escaped(const std::string& text) {
    const auto plain = desktop_text(text);
    auto markup = GCharPtr::adopt(g_markup_escape_text(plain.c_str(), -1));
    return markup.get();
}

// Run on GDBus's own thread for every message of the shared connection: a
// call to the menu library's object (`path`) from anyone but this program
// is answered with an error and goes no further.
GDBusMessage* guard_menu(GDBusConnection* connection, GDBusMessage* message, gboolean incoming,
                         gpointer path) {
    if (incoming == FALSE ||
        g_dbus_message_get_message_type(message) != G_DBUS_MESSAGE_TYPE_METHOD_CALL) {
        return message;
    }
    const char* target = g_dbus_message_get_path(message);
    if (target == nullptr || std::strcmp(target, static_cast<const char*>(path)) != 0) {
        return message;
    }
    const char* sender = g_dbus_message_get_sender(message);
    const char* own = g_dbus_connection_get_unique_name(connection);
    if (sender != nullptr && own != nullptr && std::strcmp(sender, own) == 0) {
        return message;
    }
    auto refusal = GObjectPtr<GDBusMessage>::adopt(
        g_dbus_message_new_method_error(message, "org.freedesktop.DBus.Error.AccessDenied",
                                        "the tray menu is served at its icon's bus name"));
    g_dbus_connection_send_message(connection, refusal.get(), G_DBUS_SEND_MESSAGE_FLAGS_NONE,
                                   nullptr, nullptr);
    g_object_unref(message);
    return nullptr;
}

// The ids of a group call, each once: a client gains nothing by naming an
// item twice, and the answer stays within the menu's own size.
GVariant* unique_ids(GVariant* ids) {
    std::set<gint32> seen;
    GVariantBuilder kept;
    g_variant_builder_init(&kept, G_VARIANT_TYPE("ai"));
    gsize count = 0;
    const auto* all =
        static_cast<const gint32*>(g_variant_get_fixed_array(ids, &count, sizeof(gint32)));
    for (gsize i = 0; i < count; ++i) {
        if (seen.insert(all[i]).second) {
            g_variant_builder_add(&kept, "i", all[i]);
        }
    }
    return g_variant_builder_end(&kept);
}

bool cancelled(const GErrorPtr& error) {
    return error && g_error_matches(error.get(), G_IO_ERROR, G_IO_ERROR_CANCELLED);
}

void on_relayed(GObject* source, GAsyncResult* result, gpointer data) {
    auto* invocation = static_cast<GDBusMethodInvocation*>(data);
    GErrorPtr error;
    auto reply = GVariantRef::adopt(
        g_dbus_connection_call_finish(G_DBUS_CONNECTION(source), result, error.out()));
    if (reply) {
        g_dbus_method_invocation_return_value(invocation, reply.get());
        return;
    }
    if (g_dbus_error_is_remote_error(error.get()) != FALSE) {
        auto name = GCharPtr::adopt(g_dbus_error_get_remote_error(error.get()));
        g_dbus_error_strip_remote_error(error.get());
        g_dbus_method_invocation_return_dbus_error(invocation, name.get(), error->message);
        return;
    }
    g_dbus_method_invocation_return_gerror(invocation, error.get());
}

}  // namespace

Result<std::unique_ptr<StatusNotifierItem>> StatusNotifierItem::create(
    std::uint32_t key, std::string id, std::shared_ptr<ItemChosen> chosen, Host* host) {
    GErrorPtr error;
    auto address =
        GCharPtr::adopt(g_dbus_address_get_for_bus_sync(G_BUS_TYPE_SESSION, nullptr, error.out()));
    if (!address) {
        return Error{std::string("a tray icon needs the session bus: ") +
                     (error ? error->message : "none")};
    }
    std::unique_ptr<StatusNotifierItem> item(new StatusNotifierItem(key, std::move(id), host));
    item->m_address = address.get();
    item->m_cancel = GObjectPtr<GCancellable>::adopt(g_cancellable_new());
    item->m_item_info = GDBusNodeInfoRef::adopt(g_dbus_node_info_new_for_xml(k_item_xml, nullptr));
    item->m_menu_info = GDBusNodeInfoRef::adopt(g_dbus_node_info_new_for_xml(k_menu_xml, nullptr));
    // The protocol's name for an item: one per icon of the process.
    item->m_bus_name =
        "org.kde.StatusNotifierItem-" + std::to_string(getpid()) + "-" + std::to_string(key);
    item->m_menu_path = "/org/frelt/TrayMenu/" + std::to_string(key);
    item->m_menu = std::make_unique<TrayMenu>(item->m_menu_path, std::move(chosen));
    item->m_pixmaps = GVariantRef::adopt(pixmaps(item->m_tray));
    g_bus_get(G_BUS_TYPE_SESSION, item->m_cancel.get(), &StatusNotifierItem::on_shared_bus,
              item.get());
    // A connection of its own: every icon has the protocol's one object path
    // on its own name, and closing it takes the icon off the bus at once.
    g_dbus_connection_new_for_address(
        item->m_address.c_str(),
        static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                          G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
        nullptr, item->m_cancel.get(), &StatusNotifierItem::on_own_bus, item.get());
    return item;
}

StatusNotifierItem::~StatusNotifierItem() {
    g_cancellable_cancel(m_cancel.get());
    m_watcher = {};
    m_menu_signals = {};
    m_menu_guard = {};
    m_menu_object = {};
    m_item_object = {};
    // Closing drops the item's name; the bus is not waited for.
    if (m_connection) {
        g_signal_handlers_disconnect_by_data(m_connection.get(), this);
        g_dbus_connection_close(m_connection.get(), nullptr, nullptr, nullptr);
    }
}

void StatusNotifierItem::on_shared_bus(GObject*, GAsyncResult* result, gpointer self) {
    GErrorPtr error;
    auto bus = GObjectPtr<GDBusConnection>::adopt(g_bus_get_finish(result, error.out()));
    if (cancelled(error)) {
        return;
    }
    auto& item = *static_cast<StatusNotifierItem*>(self);
    if (!bus) {
        item.unavailable(std::string("the tray menu has no session bus: ") + error->message);
        return;
    }
    // A bus that goes away ends the menus, never the program.
    g_dbus_connection_set_exit_on_close(bus.get(), FALSE);
    item.m_shared = std::move(bus);
    item.start();
}

void StatusNotifierItem::on_own_bus(GObject*, GAsyncResult* result, gpointer self) {
    GErrorPtr error;
    auto bus = GObjectPtr<GDBusConnection>::adopt(
        g_dbus_connection_new_for_address_finish(result, error.out()));
    if (cancelled(error)) {
        return;
    }
    auto& item = *static_cast<StatusNotifierItem*>(self);
    if (!bus) {
        item.unavailable(std::string("a tray icon has no session bus: ") + error->message);
        return;
    }
    item.m_connection = std::move(bus);
    item.start();
}

void StatusNotifierItem::start() {
    if (!m_shared || !m_connection) {
        return;
    }
    static const GDBusInterfaceVTable item_table{
        guarded<&StatusNotifierItem::on_item_call>,
        &guarded_property<&StatusNotifierItem::on_item_property>,
        nullptr,
        {}};
    // No property getter: the menu's properties are relayed as calls too.
    static const GDBusInterfaceVTable menu_table{
        guarded<&StatusNotifierItem::on_menu_call>, nullptr, nullptr, {}};
    auto* bus = m_connection.get();
    GErrorPtr error;
    guint item_id = g_dbus_connection_register_object(bus, k_item_path, m_item_info->interfaces[0],
                                                      &item_table, this, nullptr, error.out());
    guint menu_id = item_id == 0 ? 0
                                 : g_dbus_connection_register_object(
                                       bus, k_menu_path, m_menu_info->interfaces[0], &menu_table,
                                       this, nullptr, error.out());
    if (menu_id == 0) {
        if (item_id != 0) {
            g_dbus_connection_unregister_object(bus, item_id);
        }
        unavailable(std::string("the tray icon could not be put on the bus: ") + error->message);
        return;
    }
    m_item_object = RegisteredObject::adopt({bus, item_id});
    m_menu_object = RegisteredObject::adopt({bus, menu_id});
    m_menu_signals = SignalSubscription::adopt(
        {m_shared.get(),
         g_dbus_connection_signal_subscribe(
             m_shared.get(), g_dbus_connection_get_unique_name(m_shared.get()), k_menu_interface,
             nullptr, m_menu_path.c_str(), nullptr, G_DBUS_SIGNAL_FLAGS_NONE,
             &StatusNotifierItem::on_menu_signal, this, nullptr)});
    m_menu_guard = MessageFilter::adopt(
        {m_shared.get(), g_dbus_connection_add_filter(m_shared.get(), &guard_menu,
                                                      g_strdup(m_menu_path.c_str()), g_free)});
    g_signal_connect(bus, "closed", G_CALLBACK(&StatusNotifierItem::on_closed), this);
    // Nobody else may answer for this icon: the watcher hears of it only once
    // the name is ours. Asked for without queueing, and never given back but
    // by closing the connection: GLib's own release waits on the bus.
    g_dbus_connection_call(bus, "org.freedesktop.DBus", "/org/freedesktop/DBus",
                           "org.freedesktop.DBus", "RequestName",
                           g_variant_new("(su)", m_bus_name.c_str(), k_do_not_queue),
                           G_VARIANT_TYPE("(u)"), G_DBUS_CALL_FLAGS_NONE, k_relay_timeout_ms,
                           m_cancel.get(), &StatusNotifierItem::on_name_requested, this);
}

void StatusNotifierItem::on_name_requested(GObject* source, GAsyncResult* result, gpointer self) {
    GErrorPtr error;
    auto reply = GVariantRef::adopt(
        g_dbus_connection_call_finish(G_DBUS_CONNECTION(source), result, error.out()));
    if (cancelled(error)) {
        return;
    }
    auto& item = *static_cast<StatusNotifierItem*>(self);
    guint32 answer = 0;
    if (reply) {
        g_variant_get(reply.get(), "(u)", &answer);
    }
    if (!reply) {
        item.unavailable("the tray icon's bus name " + item.m_bus_name +
                         " could not be asked for: " + error->message);
        return;
    }
    if (answer != k_primary_owner) {
        item.unavailable("the tray icon's bus name " + item.m_bus_name +
                         " belongs to another process: the icon is not shown");
        return;
    }
    item.m_watcher = WatchedName::adopt(g_bus_watch_name_on_connection(
        item.m_connection.get(), k_watcher_name, G_BUS_NAME_WATCHER_FLAGS_NONE,
        &StatusNotifierItem::on_watcher_appeared, nullptr, self, nullptr));
}

void StatusNotifierItem::on_closed(GDBusConnection*, gboolean, GError*, gpointer self) {
    auto& item = *static_cast<StatusNotifierItem*>(self);
    item.unavailable("a tray icon lost its session bus: the bus closed the icon's connection");
}

void StatusNotifierItem::unavailable(const std::string& reason) {
    if (std::exchange(m_unavailable, true)) {
        return;
    }
    m_host->log().error(reason);
    // The page's answer may close this icon: nothing of it is touched after.
    TrayEvent event;
    event.kind = TrayEventKind::unavailable;
    event.reason = reason;
    m_host->on_tray_event(m_key, event);
}

void StatusNotifierItem::show(const TrayView& tray) {
    const TrayView before = std::exchange(m_tray, tray);
    m_menu->show(tray.menu);
    const bool new_icon = !same_icon(before, tray);
    if (new_icon) {
        m_pixmaps = GVariantRef::adopt(pixmaps(tray));
    }
    if (!m_connection) {
        return;  // all of it is read once the item is on the bus
    }
    if (new_icon) {
        emit_item_signal("NewIcon");
    }
    if (before.title != tray.title) {
        emit_item_signal("NewTitle");
    }
    if (before.tooltip != tray.tooltip) {
        emit_item_signal("NewToolTip");
    }
    if (before.visible != tray.visible) {
        emit_item_signal("NewStatus", g_variant_new("(s)", tray.visible ? "Active" : "Passive"));
    }
}

void StatusNotifierItem::emit_item_signal(const char* name, GVariant* arguments) {
    g_dbus_connection_emit_signal(m_connection.get(), nullptr, k_item_path, k_item_interface, name,
                                  arguments, nullptr);
}

void StatusNotifierItem::on_watcher_appeared(GDBusConnection* connection, const char* /*name*/,
                                             const char* owner, gpointer self) {
    auto& item = *static_cast<StatusNotifierItem*>(self);
    g_dbus_connection_call(connection, owner, "/StatusNotifierWatcher", k_watcher_name,
                           "RegisterStatusNotifierItem",
                           g_variant_new("(s)", item.m_bus_name.c_str()), nullptr,
                           G_DBUS_CALL_FLAGS_NONE, k_relay_timeout_ms, nullptr, nullptr, nullptr);
}

void StatusNotifierItem::report(TrayEventKind kind, MouseButton button, GVariant* parameters) {
    gint32 x = 0;
    gint32 y = 0;
    g_variant_get(parameters, "(ii)", &x, &y);
    const TrayEvent click{kind, button, {x, y}, {}};
    auto same = std::find_if(m_clicks.begin(), m_clicks.end(),
                             [&](const TrayEvent& held) { return held.button == button; });
    if (same != m_clicks.end()) {
        *same = click;
    } else {
        m_clicks.push_back(click);
    }
    if (!m_click_delivery) {
        m_click_delivery = GSourceId::adopt(
            g_timeout_add(k_click_window_ms, &StatusNotifierItem::deliver_clicks, this));
    }
}

gboolean StatusNotifierItem::deliver_clicks(gpointer self) {
    auto& item = *static_cast<StatusNotifierItem*>(self);
    (void)item.m_click_delivery.detach();
    // The page's answer may close this icon: nothing of it is touched after.
    Host* host = item.m_host;
    const std::uint32_t key = item.m_key;
    const auto clicks = std::exchange(item.m_clicks, {});
    for (const auto& click : clicks) {
        host->on_tray_event(key, click);
    }
    return G_SOURCE_REMOVE;
}

void StatusNotifierItem::on_item_call(GDBusConnection*, const char*, const char*, const char*,
                                      const char* method, GVariant* parameters,
                                      GDBusMethodInvocation* invocation, gpointer self) {
    auto& item = *static_cast<StatusNotifierItem*>(self);
    // Answered first: the shell's answer to the click may change the item.
    g_dbus_method_invocation_return_value(invocation, nullptr);
    const std::string_view name(method);
    if (name == "Activate") {
        item.report(TrayEventKind::click, MouseButton::left, parameters);
    } else if (name == "SecondaryActivate") {
        item.report(TrayEventKind::click, MouseButton::middle, parameters);
    } else if (name == "ContextMenu") {
        item.report(TrayEventKind::click, MouseButton::right, parameters);
    }
}

GVariant* StatusNotifierItem::on_item_property(GDBusConnection*, const char*, const char*,
                                               const char*, const char* property, GError**,
                                               gpointer self) {
    const auto& item = *static_cast<StatusNotifierItem*>(self);
    const auto& tray = item.m_tray;
    const std::string_view name(property);
    if (name == "Category") {
        return g_variant_new_string("ApplicationStatus");
    }
    if (name == "Id") {
        return g_variant_new_string(desktop_text(item.m_id).c_str());
    }
    if (name == "Title") {
        return g_variant_new_string(desktop_text(tray.title).c_str());
    }
    if (name == "Status") {
        return g_variant_new_string(tray.visible ? "Active" : "Passive");
    }
    if (name == "WindowId") {
        return g_variant_new_int32(0);
    }
    if (name == "IconPixmap") {
        // Made once per icon: every host that asks gets the same value.
        return g_variant_ref(item.m_pixmaps.get());
    }
    if (name == "ToolTip") {
        GVariantBuilder none;
        g_variant_builder_init(&none, G_VARIANT_TYPE("a(iiay)"));
        return g_variant_new("(s@a(iiay)ss)", "", g_variant_builder_end(&none),
                             escaped(tray.tooltip).c_str(), "");
    }
    if (name == "ItemIsMenu") {
        return g_variant_new_boolean(tray.menu && tray.menu_on_left_click);
    }
    if (name == "Menu") {
        return g_variant_new_object_path(tray.menu ? k_menu_path : "/NO_DBUSMENU");
    }
    return g_variant_new_string("");  // the icon names: pixels only
}

void StatusNotifierItem::on_menu_call(GDBusConnection*, const char*, const char*,
                                      const char* interface, const char* method,
                                      GVariant* parameters, GDBusMethodInvocation* invocation,
                                      gpointer self) {
    auto& item = *static_cast<StatusNotifierItem*>(self);
    const std::string_view name(method);
    GVariantRef relayed = GVariantRef::adopt(g_variant_ref(parameters));
    if (std::string_view(interface) == k_menu_interface &&
        (name == "GetGroupProperties" || name == "EventGroup" || name == "AboutToShowGroup")) {
        auto ids = GVariantRef::adopt(g_variant_get_child_value(parameters, 0));
        if (g_variant_n_children(ids.get()) > k_max_ids_per_call) {
            g_dbus_method_invocation_return_dbus_error(
                invocation, "org.freedesktop.DBus.Error.LimitsExceeded",
                ("at most " + std::to_string(k_max_ids_per_call) + " ids in one call").c_str());
            return;
        }
        if (name == "GetGroupProperties") {
            auto names = GVariantRef::adopt(g_variant_get_child_value(parameters, 1));
            relayed = GVariantRef::adopt(
                g_variant_ref_sink(g_variant_new("(@ai@as)", unique_ids(ids.get()), names.get())));
        } else if (name == "AboutToShowGroup") {
            relayed = GVariantRef::adopt(
                g_variant_ref_sink(g_variant_new("(@ai)", unique_ids(ids.get()))));
        }
    }
    // The reply goes back on the invocation, which outlives the item if need be.
    g_dbus_connection_call(
        item.m_shared.get(), g_dbus_connection_get_unique_name(item.m_shared.get()),
        item.m_menu_path.c_str(), interface, method, relayed.get(), nullptr,
        G_DBUS_CALL_FLAGS_NO_AUTO_START, k_relay_timeout_ms, nullptr, &on_relayed, invocation);
}

void StatusNotifierItem::on_menu_signal(GDBusConnection*, const char*, const char*, const char*,
                                        const char* signal, GVariant* parameters, gpointer self) {
    auto& item = *static_cast<StatusNotifierItem*>(self);
    g_dbus_connection_emit_signal(item.m_connection.get(), nullptr, k_menu_path, k_menu_interface,
                                  signal, parameters, nullptr);
}

}  // namespace frelt::gtk
