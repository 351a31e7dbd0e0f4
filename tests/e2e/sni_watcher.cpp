// A stand-in StatusNotifierWatcher on the test's session bus: it takes the
// watcher's name, and writes one JSON line to standard output for every item
// that registers ({"registered": NAME}) and for every registered item whose
// name leaves the bus ({"gone": NAME}). The test reads the items themselves
// with gdbus. Given a name (`sni_watcher NAME`), it only owns that name, as a
// process squatting on another's name would, and says {"owned": NAME}.
#include <gio/gio.h>

#include <cstdio>
#include <string>

namespace {

constexpr const char* k_xml = R"xml(<node>
  <interface name="org.kde.StatusNotifierWatcher">
    <method name="RegisterStatusNotifierItem"><arg name="service" type="s" direction="in"/></method>
    <method name="RegisterStatusNotifierHost"><arg name="service" type="s" direction="in"/></method>
    <property name="RegisteredStatusNotifierItems" type="as" access="read"/>
    <property name="IsStatusNotifierHostRegistered" type="b" access="read"/>
    <property name="ProtocolVersion" type="i" access="read"/>
  </interface>
</node>)xml";

void say(const char* key, const char* name) {
    std::printf("{\"%s\": \"%s\"}\n", key, name);
    std::fflush(stdout);
}

void on_vanished(GDBusConnection*, const char* name, gpointer) {
    say("gone", name);
}

void on_call(GDBusConnection* connection, const char* sender, const char*, const char*,
             const char* method, GVariant* parameters, GDBusMethodInvocation* invocation,
             gpointer) {
    if (std::string(method) == "RegisterStatusNotifierItem") {
        const char* service = nullptr;
        g_variant_get(parameters, "(&s)", &service);
        // A name of the item's own, or (as some items send) its object path.
        std::string name = service[0] == '/' ? sender : service;
        say("registered", name.c_str());
        g_bus_watch_name_on_connection(connection, name.c_str(), G_BUS_NAME_WATCHER_FLAGS_NONE,
                                       nullptr, on_vanished, nullptr, nullptr);
    }
    g_dbus_method_invocation_return_value(invocation, nullptr);
}

GVariant* on_property(GDBusConnection*, const char*, const char*, const char*, const char* property,
                      GError**, gpointer) {
    std::string name(property);
    if (name == "IsStatusNotifierHostRegistered") {
        return g_variant_new_boolean(TRUE);
    }
    if (name == "ProtocolVersion") {
        return g_variant_new_int32(0);
    }
    return g_variant_new_strv(nullptr, 0);
}

void on_bus(GDBusConnection* connection, const char*, gpointer info) {
    static const GDBusInterfaceVTable table{on_call, on_property, nullptr, {}};
    g_dbus_connection_register_object(connection, "/StatusNotifierWatcher",
                                      static_cast<GDBusNodeInfo*>(info)->interfaces[0], &table,
                                      nullptr, nullptr, nullptr);
}

void on_name(GDBusConnection*, const char*, gpointer) {
    std::printf("{\"watching\": true}\n");
    std::fflush(stdout);
}

}  // namespace

void on_owned(GDBusConnection*, const char* name, gpointer) {
    say("owned", name);
}

int main(int argc, char** argv) {
    if (argc > 1) {
        g_bus_own_name(G_BUS_TYPE_SESSION, argv[1], G_BUS_NAME_OWNER_FLAGS_NONE, nullptr, on_owned,
                       nullptr, nullptr, nullptr);
        g_main_loop_run(g_main_loop_new(nullptr, FALSE));
        return 0;
    }
    GDBusNodeInfo* info = g_dbus_node_info_new_for_xml(k_xml, nullptr);
    g_bus_own_name(G_BUS_TYPE_SESSION, "org.kde.StatusNotifierWatcher", G_BUS_NAME_OWNER_FLAGS_NONE,
                   on_bus, on_name, nullptr, info, nullptr);
    GMainLoop* loop = g_main_loop_new(nullptr, FALSE);
    g_main_loop_run(loop);
    return 0;
}
