#pragma once

#include <gio/gio.h>

#include <cstdint>
#include <memory>

#include "../core/host.hpp"
#include "../core/menu/menu_view.hpp"
#include "glib_handles.hpp"
#include "menu_widgets.hpp"

namespace frelt::gtk {

struct ObjectRegistration {
    GDBusConnection* connection = nullptr;
    guint id = 0;
    bool operator==(const ObjectRegistration&) const = default;
};
struct ObjectRegistrationTraits {
    using Value = ObjectRegistration;
    static void release(ObjectRegistration object) {
        g_dbus_connection_unregister_object(object.connection, object.id);
    }
};
using RegisteredObject = Handle<ObjectRegistrationTraits>;

struct OwnedNameTraits {
    using Value = guint;
    static void release(guint id) { g_bus_unown_name(id); }
};
using OwnedName = Handle<OwnedNameTraits>;

struct WatchedNameTraits {
    using Value = guint;
    static void release(guint id) { g_bus_unwatch_name(id); }
};
using WatchedName = Handle<WatchedNameTraits>;

using GDBusNodeInfoRef =
    Handle<RefTraits<GDBusNodeInfo, g_dbus_node_info_ref, g_dbus_node_info_unref>>;

// A tray icon as the freedesktop StatusNotifierItem protocol has it: an item
// object on its own name of the session bus, registered with the desktop's
// StatusNotifierWatcher (again whenever a watcher appears), with its menu
// exported over the dbusmenu interface. GLib's own D-Bus carries it: the icon
// travels as pixels and every click reaches the shell with its position.
class StatusNotifierItem {
public:
    static Result<std::unique_ptr<StatusNotifierItem>> create(std::uint32_t key,
                                                              std::shared_ptr<ItemChosen> chosen,
                                                              Host* host);
    StatusNotifierItem(const StatusNotifierItem&) = delete;
    StatusNotifierItem& operator=(const StatusNotifierItem&) = delete;
    ~StatusNotifierItem();

    void show(const TrayView& tray);

private:
    StatusNotifierItem(std::uint32_t key, std::shared_ptr<ItemChosen> chosen, Host* host)
        : m_key(key), m_chosen(std::move(chosen)), m_host(host) {}

    static void on_item_call(GDBusConnection*, const char*, const char*, const char*,
                             const char* method, GVariant* parameters,
                             GDBusMethodInvocation* invocation, gpointer self);
    static GVariant* on_item_property(GDBusConnection*, const char*, const char*, const char*,
                                      const char* property, GError**, gpointer self);
    static void on_menu_call(GDBusConnection*, const char*, const char*, const char*,
                             const char* method, GVariant* parameters,
                             GDBusMethodInvocation* invocation, gpointer self);
    static GVariant* on_menu_property(GDBusConnection*, const char*, const char*, const char*,
                                      const char* property, GError**, gpointer self);
    static void on_watcher_appeared(GDBusConnection*, const char*, const char*, gpointer self);

    void emit_item_signal(const char* name, GVariant* arguments = nullptr);
    GVariant* layout(const MenuEntry* parent, std::int32_t id) const;
    const MenuEntry* find(std::int32_t id) const;
    void report(TrayEventKind kind, MouseButton button, GVariant* parameters);

    std::uint32_t m_key;
    std::shared_ptr<ItemChosen> m_chosen;
    Host* m_host;
    std::string m_bus_name;
    TrayView m_tray;
    std::uint32_t m_revision = 1;
    GObjectPtr<GDBusConnection> m_connection;
    GDBusNodeInfoRef m_item_info;
    GDBusNodeInfoRef m_menu_info;
    RegisteredObject m_item_object;
    RegisteredObject m_menu_object;
    OwnedName m_name;
    WatchedName m_watcher;
};

}  // namespace frelt::gtk
