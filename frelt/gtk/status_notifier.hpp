#pragma once

#include <gio/gio.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "../core/host.hpp"
#include "../core/menu/menu_view.hpp"
#include "glib_handles.hpp"
#include "menu_widgets.hpp"
#include "tray_menu.hpp"

namespace frelt::gtk {

// A registration on a connection: an exported object or a signal subscription.
struct ConnectionSlot {
    GDBusConnection* connection = nullptr;
    guint id = 0;
    bool operator==(const ConnectionSlot&) const = default;
};
struct ObjectRegistrationTraits {
    using Value = ConnectionSlot;
    static void release(ConnectionSlot object) {
        g_dbus_connection_unregister_object(object.connection, object.id);
    }
};
using RegisteredObject = Handle<ObjectRegistrationTraits>;

struct SignalSubscriptionTraits {
    using Value = ConnectionSlot;
    static void release(ConnectionSlot signal) {
        g_dbus_connection_signal_unsubscribe(signal.connection, signal.id);
    }
};
using SignalSubscription = Handle<SignalSubscriptionTraits>;

struct WatchedNameTraits {
    using Value = guint;
    static void release(guint id) { g_bus_unwatch_name(id); }
};
using WatchedName = Handle<WatchedNameTraits>;

struct MessageFilterTraits {
    using Value = ConnectionSlot;
    static void release(ConnectionSlot filter) {
        g_dbus_connection_remove_filter(filter.connection, filter.id);
    }
};
using MessageFilter = Handle<MessageFilterTraits>;

using GDBusNodeInfoRef =
    Handle<RefTraits<GDBusNodeInfo, g_dbus_node_info_ref, g_dbus_node_info_unref>>;

// A tray icon as the freedesktop StatusNotifierItem protocol has it: an item
// object on a bus connection and name of its own (hosts find an item by its
// name at one fixed path, and see it go when the name goes), registered with
// the desktop's StatusNotifierWatcher once the name is confirmed ours (again
// whenever a watcher appears). The icon travels as pixels, made once per
// change and scaled down to what a panel can use, and each click the host
// reports (Activate, SecondaryActivate, ContextMenu) reaches the shell with its
// position. A host reports no click that opens the menu: while the icon has a
// menu shown on a left click (ItemIsMenu, the default), hosts open it
// themselves.
//
// The menu is served by the dbusmenu library, which exports it on the
// process's shared session connection; the item's own connection relays the
// dbusmenu calls and signals of its menu path there, so that hosts reach the
// menu at the item's name as the protocol asks; the library's own object
// answers the relay alone, so every call from the bus meets the relay's
// bounds. Nothing here waits on the
// bus: connections are made, and calls relayed, asynchronously. An icon the
// desktop cannot show (no bus, a name another process holds, a connection
// the bus closed) is reported to the page as an `unavailable` tray event.
class StatusNotifierItem {
public:
    // `id` is the item's Id, the same across runs: hosts keep per-icon
    // settings by it.
    static Result<std::unique_ptr<StatusNotifierItem>> create(std::uint32_t key, std::string id,
                                                              std::shared_ptr<ItemChosen> chosen,
                                                              Host* host);
    StatusNotifierItem(const StatusNotifierItem&) = delete;
    StatusNotifierItem& operator=(const StatusNotifierItem&) = delete;
    ~StatusNotifierItem();

    // Tells the desktop only what differs from the view shown before.
    void show(const TrayView& tray);

private:
    StatusNotifierItem(std::uint32_t key, std::string id, Host* host)
        : m_key(key), m_id(std::move(id)), m_host(host) {}

    static void on_shared_bus(GObject*, GAsyncResult* result, gpointer self);
    static void on_own_bus(GObject*, GAsyncResult* result, gpointer self);
    void start();
    static void on_item_call(GDBusConnection*, const char*, const char*, const char*,
                             const char* method, GVariant* parameters,
                             GDBusMethodInvocation* invocation, gpointer self);
    static GVariant* on_item_property(GDBusConnection*, const char*, const char*, const char*,
                                      const char* property, GError**, gpointer self);
    static void on_menu_call(GDBusConnection*, const char*, const char*, const char* interface,
                             const char* method, GVariant* parameters,
                             GDBusMethodInvocation* invocation, gpointer self);
    static void on_menu_signal(GDBusConnection*, const char*, const char*, const char*,
                               const char* signal, GVariant* parameters, gpointer self);
    static void on_name_requested(GObject* source, GAsyncResult* result, gpointer self);
    static void on_closed(GDBusConnection*, gboolean, GError*, gpointer self);
    static void on_watcher_appeared(GDBusConnection*, const char*, const char*, gpointer self);

    void emit_item_signal(const char* name, GVariant* arguments = nullptr);
    // The desktop does not show this icon: said on standard error and told
    // to the page, once.
    void unavailable(const std::string& reason);
    void report(TrayEventKind kind, MouseButton button, GVariant* parameters);
    static gboolean deliver_clicks(gpointer self);

    std::uint32_t m_key;
    std::string m_id;
    Host* m_host;
    std::string m_bus_name;
    std::string m_address;
    std::string m_menu_path;
    TrayView m_tray;
    GVariantRef m_pixmaps;  // the icon as the protocol's IconPixmap
    bool m_unavailable = false;
    // Clicks not yet told to the page, one per button.
    std::vector<TrayEvent> m_clicks;
    GSourceId m_click_delivery;
    GObjectPtr<GCancellable> m_cancel;
    std::unique_ptr<TrayMenu> m_menu;
    GObjectPtr<GDBusConnection> m_shared;
    GObjectPtr<GDBusConnection> m_connection;
    GDBusNodeInfoRef m_item_info;
    GDBusNodeInfoRef m_menu_info;
    RegisteredObject m_item_object;
    RegisteredObject m_menu_object;
    SignalSubscription m_menu_signals;
    MessageFilter m_menu_guard;
    WatchedName m_watcher;
};

}  // namespace frelt::gtk
