// A stand-in StatusNotifierWatcher on the test's session bus: it takes the
// watcher's name, and writes one JSON line to standard output for every item
// that registers ({"registered": NAME}) and for every registered item whose
// name leaves the bus ({"gone": NAME}). The test reads the items themselves
// with gdbus. Given a name (`sni_watcher NAME`), it only owns that name, as a
// process squatting on another's name would, and says {"owned": NAME}. With
// `sni_watcher --flood NAME COUNT` it sends the item NAME that many Activate
// calls at once, as a hostile client would, and says {"flooded": NAME} once
// every one is answered. With `sni_watcher --pixmaps NAME COUNT` it asks for
// the item's IconPixmap that many times at once and says {"pixmaps": NAME,
// "answers", "seconds", "width", "height"} once every one is answered.
#include <gio/gio.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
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

struct Flood {
    int left = 0;
    GMainLoop* loop = nullptr;
    int answers = 0;
    gint32 width = 0;
    gint32 height = 0;
};

void on_answered(GObject* connection, GAsyncResult* result, gpointer data) {
    auto& flood = *static_cast<Flood*>(data);
    GVariant* reply = g_dbus_connection_call_finish(G_DBUS_CONNECTION(connection), result, nullptr);
    if (reply != nullptr) {
        ++flood.answers;
        if (g_variant_is_of_type(reply, G_VARIANT_TYPE("(v)")) != FALSE) {
            GVariant* value = nullptr;
            g_variant_get(reply, "(v)", &value);
            if (g_variant_n_children(value) > 0) {
                GVariant* first = g_variant_get_child_value(value, 0);
                g_variant_get(first, "(ii@ay)", &flood.width, &flood.height, nullptr);
                g_variant_unref(first);
            }
            g_variant_unref(value);
        }
        g_variant_unref(reply);
    }
    if (--flood.left == 0) {
        g_main_loop_quit(flood.loop);
    }
}

int pixmaps(const char* name, int count) {
    GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr);
    Flood state{count, g_main_loop_new(nullptr, FALSE)};
    const auto started = std::chrono::steady_clock::now();
    for (int i = 0; i < count; ++i) {
        g_dbus_connection_call(bus, name, "/StatusNotifierItem", "org.freedesktop.DBus.Properties",
                               "Get",
                               g_variant_new("(ss)", "org.kde.StatusNotifierItem", "IconPixmap"),
                               nullptr, G_DBUS_CALL_FLAGS_NONE, -1, nullptr, on_answered, &state);
    }
    g_main_loop_run(state.loop);
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - started;
    std::printf(
        "{\"pixmaps\": \"%s\", \"answers\": %d, \"seconds\": %.3f, \"width\": %d, "
        "\"height\": %d}\n",
        name, state.answers, took.count(), state.width, state.height);
    std::fflush(stdout);
    return 0;
}

int flood(const char* name, int count) {
    GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr);
    Flood state{count, g_main_loop_new(nullptr, FALSE)};
    for (int i = 0; i < count; ++i) {
        g_dbus_connection_call(bus, name, "/StatusNotifierItem", "org.kde.StatusNotifierItem",
                               "Activate", g_variant_new("(ii)", i, i), nullptr,
                               G_DBUS_CALL_FLAGS_NONE, -1, nullptr, on_answered, &state);
    }
    g_main_loop_run(state.loop);
    say("flooded", name);
    return 0;
}

int main(int argc, char** argv) {
    if (argc > 3 && std::string(argv[1]) == "--flood") {
        return flood(argv[2], std::atoi(argv[3]));
    }
    if (argc > 3 && std::string(argv[1]) == "--pixmaps") {
        return pixmaps(argv[2], std::atoi(argv[3]));
    }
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
