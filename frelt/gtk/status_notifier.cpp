#include "status_notifier.hpp"

#include <unistd.h>

#include <string>

namespace frelt::gtk {
namespace {

constexpr const char* k_item_path = "/StatusNotifierItem";
constexpr const char* k_menu_path = "/MenuBar";
constexpr const char* k_item_interface = "org.kde.StatusNotifierItem";
constexpr const char* k_menu_interface = "com.canonical.dbusmenu";
constexpr const char* k_watcher_name = "org.kde.StatusNotifierWatcher";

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

// The protocol's icon: ARGB32 in network byte order, rows from the top.
GVariant* pixmaps(const TrayView& tray) {
    GVariantBuilder list;
    g_variant_builder_init(&list, G_VARIANT_TYPE("a(iiay)"));
    if (tray.icon && tray.icon->width > 0 &&
        tray.icon->rgba.size() == std::size_t{tray.icon->width} * tray.icon->height * 4) {
        std::string argb(tray.icon->rgba.size(), '\0');
        for (std::size_t i = 0; i < tray.icon->rgba.size(); i += 4) {
            argb[i] = static_cast<char>(tray.icon->rgba[i + 3]);
            argb[i + 1] = static_cast<char>(tray.icon->rgba[i]);
            argb[i + 2] = static_cast<char>(tray.icon->rgba[i + 1]);
            argb[i + 3] = static_cast<char>(tray.icon->rgba[i + 2]);
        }
        GVariant* bytes =
            g_variant_new_fixed_array(G_VARIANT_TYPE_BYTE, argb.data(), argb.size(), 1);
        g_variant_builder_add(&list, "(ii@ay)", static_cast<gint32>(tray.icon->width),
                              static_cast<gint32>(tray.icon->height), bytes);
    }
    return g_variant_builder_end(&list);
}

const char* modifier_name(std::uint8_t bit) {
    switch (bit) {
        case k_modifier_ctrl:
            return "Control";
        case k_modifier_shift:
            return "Shift";
        case k_modifier_alt:
            return "Alt";
        default:
            return "Super";
    }
}

GVariant* properties(const MenuEntry& entry) {
    GVariantBuilder props;
    g_variant_builder_init(&props, G_VARIANT_TYPE("a{sv}"));
    if (entry.kind == MenuItemKind::separator) {
        g_variant_builder_add(&props, "{sv}", "type", g_variant_new_string("separator"));
        return g_variant_builder_end(&props);
    }
    g_variant_builder_add(&props, "{sv}", "label", g_variant_new_string(entry.text.c_str()));
    g_variant_builder_add(&props, "{sv}", "enabled", g_variant_new_boolean(entry.enabled));
    if (entry.kind == MenuItemKind::check) {
        g_variant_builder_add(&props, "{sv}", "toggle-type", g_variant_new_string("checkmark"));
        g_variant_builder_add(&props, "{sv}", "toggle-state",
                              g_variant_new_int32(entry.checked ? 1 : 0));
    }
    if (entry.kind == MenuItemKind::submenu) {
        g_variant_builder_add(&props, "{sv}", "children-display", g_variant_new_string("submenu"));
    }
    if (entry.accelerator) {
        GVariantBuilder keys;
        g_variant_builder_init(&keys, G_VARIANT_TYPE("as"));
        for (std::uint8_t bit :
             {k_modifier_ctrl, k_modifier_alt, k_modifier_shift, k_modifier_super}) {
            if ((entry.accelerator->modifiers & bit) != 0) {
                g_variant_builder_add(&keys, "s", modifier_name(bit));
            }
        }
        g_variant_builder_add(&keys, "s", entry.accelerator->key.c_str());
        GVariantBuilder shortcut;
        g_variant_builder_init(&shortcut, G_VARIANT_TYPE("aas"));
        g_variant_builder_add_value(&shortcut, g_variant_builder_end(&keys));
        g_variant_builder_add(&props, "{sv}", "shortcut", g_variant_builder_end(&shortcut));
    }
    return g_variant_builder_end(&props);
}

const MenuEntry* find_in(const std::vector<MenuEntry>& entries, std::int32_t id) {
    for (const auto& entry : entries) {
        if (static_cast<std::int32_t>(entry.key) == id) {
            return &entry;
        }
        if (const auto* found = find_in(entry.children, id)) {
            return found;
        }
    }
    return nullptr;
}

}  // namespace

Result<std::unique_ptr<StatusNotifierItem>> StatusNotifierItem::create(
    std::uint32_t key, std::shared_ptr<ItemChosen> chosen, Host* host) {
    GErrorPtr error;
    // A connection of its own: every icon has the protocol's one object path
    // on its own name, and closing it takes the icon off the bus at once.
    auto address =
        GCharPtr::adopt(g_dbus_address_get_for_bus_sync(G_BUS_TYPE_SESSION, nullptr, error.out()));
    GObjectPtr<GDBusConnection> connection;
    if (address) {
        connection = GObjectPtr<GDBusConnection>::adopt(g_dbus_connection_new_for_address_sync(
            address.get(),
            static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                              G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
            nullptr, nullptr, error.out()));
    }
    if (!connection) {
        return Error{std::string("a tray icon needs the session bus: ") +
                     (error ? error->message : "none")};
    }
    std::unique_ptr<StatusNotifierItem> item(new StatusNotifierItem(key, std::move(chosen), host));
    item->m_connection = std::move(connection);
    item->m_item_info = GDBusNodeInfoRef::adopt(g_dbus_node_info_new_for_xml(k_item_xml, nullptr));
    item->m_menu_info = GDBusNodeInfoRef::adopt(g_dbus_node_info_new_for_xml(k_menu_xml, nullptr));
    static const GDBusInterfaceVTable item_table{
        &StatusNotifierItem::on_item_call, &StatusNotifierItem::on_item_property, nullptr, {}};
    static const GDBusInterfaceVTable menu_table{
        &StatusNotifierItem::on_menu_call, &StatusNotifierItem::on_menu_property, nullptr, {}};
    auto* bus = item->m_connection.get();
    guint item_id =
        g_dbus_connection_register_object(bus, k_item_path, item->m_item_info->interfaces[0],
                                          &item_table, item.get(), nullptr, error.out());
    if (item_id == 0) {
        return Error{std::string("the tray icon could not be put on the bus: ") + error->message};
    }
    item->m_item_object = RegisteredObject::adopt({bus, item_id});
    guint menu_id =
        g_dbus_connection_register_object(bus, k_menu_path, item->m_menu_info->interfaces[0],
                                          &menu_table, item.get(), nullptr, error.out());
    if (menu_id == 0) {
        return Error{std::string("the tray menu could not be put on the bus: ") + error->message};
    }
    item->m_menu_object = RegisteredObject::adopt({bus, menu_id});
    // The protocol's name for an item: one per icon of the process.
    item->m_bus_name =
        "org.kde.StatusNotifierItem-" + std::to_string(getpid()) + "-" + std::to_string(key);
    item->m_name = OwnedName::adopt(
        g_bus_own_name_on_connection(bus, item->m_bus_name.c_str(), G_BUS_NAME_OWNER_FLAGS_NONE,
                                     nullptr, nullptr, nullptr, nullptr));
    item->m_watcher = WatchedName::adopt(g_bus_watch_name_on_connection(
        bus, k_watcher_name, G_BUS_NAME_WATCHER_FLAGS_NONE,
        &StatusNotifierItem::on_watcher_appeared, nullptr, item.get(), nullptr));
    return item;
}

StatusNotifierItem::~StatusNotifierItem() {
    m_watcher = {};
    m_name = {};
    m_menu_object = {};
    m_item_object = {};
    // Said on the bus before the program can end.
    if (m_connection) {
        g_dbus_connection_flush_sync(m_connection.get(), nullptr, nullptr);
        g_dbus_connection_close_sync(m_connection.get(), nullptr, nullptr);
    }
}

void StatusNotifierItem::show(const TrayView& tray) {
    m_tray = tray;
    ++m_revision;
    emit_item_signal("NewIcon");
    emit_item_signal("NewTitle");
    emit_item_signal("NewToolTip");
    emit_item_signal("NewStatus", g_variant_new("(s)", tray.visible ? "Active" : "Passive"));
    g_dbus_connection_emit_signal(m_connection.get(), nullptr, k_menu_path, k_menu_interface,
                                  "LayoutUpdated", g_variant_new("(ui)", m_revision, 0), nullptr);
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
                           G_DBUS_CALL_FLAGS_NONE, -1, nullptr, nullptr, nullptr);
}

void StatusNotifierItem::report(TrayEventKind kind, MouseButton button, GVariant* parameters) {
    gint32 x = 0;
    gint32 y = 0;
    g_variant_get(parameters, "(ii)", &x, &y);
    if (m_host != nullptr) {
        m_host->on_tray_event(m_key, TrayEvent{kind, button, {x, y}});
    }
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
        return g_variant_new_string(item.m_bus_name.c_str());
    }
    if (name == "Title") {
        return g_variant_new_string(tray.title.c_str());
    }
    if (name == "Status") {
        return g_variant_new_string(tray.visible ? "Active" : "Passive");
    }
    if (name == "WindowId") {
        return g_variant_new_int32(0);
    }
    if (name == "IconPixmap") {
        return pixmaps(tray);
    }
    if (name == "ToolTip") {
        GVariantBuilder none;
        g_variant_builder_init(&none, G_VARIANT_TYPE("a(iiay)"));
        return g_variant_new("(s@a(iiay)ss)", "", g_variant_builder_end(&none),
                             tray.tooltip.c_str(), "");
    }
    if (name == "ItemIsMenu") {
        return g_variant_new_boolean(tray.menu && tray.menu_on_left_click);
    }
    if (name == "Menu") {
        return g_variant_new_object_path(tray.menu ? k_menu_path : "/NO_DBUSMENU");
    }
    return g_variant_new_string("");  // the icon names: pixels only
}

const MenuEntry* StatusNotifierItem::find(std::int32_t id) const {
    return m_tray.menu ? find_in(m_tray.menu->items, id) : nullptr;
}

GVariant* StatusNotifierItem::layout(const MenuEntry* parent, std::int32_t id) const {
    GVariantBuilder children;
    g_variant_builder_init(&children, G_VARIANT_TYPE("av"));
    const std::vector<MenuEntry> none;
    const auto& entries = parent != nullptr ? parent->children
                          : m_tray.menu     ? m_tray.menu->items
                                            : none;
    for (const auto& entry : entries) {
        g_variant_builder_add(&children, "v", layout(&entry, static_cast<std::int32_t>(entry.key)));
    }
    GVariant* props = nullptr;
    if (parent != nullptr) {
        props = properties(*parent);
    } else {
        GVariantBuilder root;
        g_variant_builder_init(&root, G_VARIANT_TYPE("a{sv}"));
        g_variant_builder_add(&root, "{sv}", "children-display", g_variant_new_string("submenu"));
        props = g_variant_builder_end(&root);
    }
    return g_variant_new("(i@a{sv}@av)", id, props, g_variant_builder_end(&children));
}

void StatusNotifierItem::on_menu_call(GDBusConnection*, const char*, const char*, const char*,
                                      const char* method, GVariant* parameters,
                                      GDBusMethodInvocation* invocation, gpointer self) {
    auto& item = *static_cast<StatusNotifierItem*>(self);
    const std::string_view name(method);
    if (name == "GetLayout") {
        gint32 parent = 0;
        g_variant_get_child(parameters, 0, "i", &parent);
        const MenuEntry* entry = parent == 0 ? nullptr : item.find(parent);
        g_dbus_method_invocation_return_value(
            invocation,
            g_variant_new("(u@(ia{sv}av))", item.m_revision, item.layout(entry, parent)));
    } else if (name == "GetGroupProperties") {
        GVariantBuilder out;
        g_variant_builder_init(&out, G_VARIANT_TYPE("a(ia{sv})"));
        GVariantIter* ids = nullptr;
        g_variant_get(parameters, "(aias)", &ids, nullptr);
        gint32 id = 0;
        while (g_variant_iter_next(ids, "i", &id)) {
            if (const auto* entry = item.find(id)) {
                g_variant_builder_add(&out, "(i@a{sv})", id, properties(*entry));
            }
        }
        g_variant_iter_free(ids);
        g_dbus_method_invocation_return_value(
            invocation, g_variant_new("(@a(ia{sv}))", g_variant_builder_end(&out)));
    } else if (name == "GetProperty") {
        g_dbus_method_invocation_return_value(invocation,
                                              g_variant_new("(v)", g_variant_new_string("")));
    } else if (name == "Event") {
        gint32 id = 0;
        const char* event = nullptr;
        g_variant_get(parameters, "(i&svu)", &id, &event, nullptr, nullptr);
        g_dbus_method_invocation_return_value(invocation, nullptr);
        if (std::string_view(event) == "clicked" && item.find(id) != nullptr) {
            (*item.m_chosen)(static_cast<std::uint32_t>(id));
        }
    } else if (name == "EventGroup") {
        g_dbus_method_invocation_return_value(invocation, g_variant_new_parsed("(@ai [],)"));
    } else if (name == "AboutToShow") {
        g_dbus_method_invocation_return_value(invocation, g_variant_new("(b)", FALSE));
    } else {
        g_dbus_method_invocation_return_value(invocation, g_variant_new_parsed("(@ai [], @ai [])"));
    }
}

GVariant* StatusNotifierItem::on_menu_property(GDBusConnection*, const char*, const char*,
                                               const char*, const char* property, GError**,
                                               gpointer) {
    const std::string_view name(property);
    if (name == "Version") {
        return g_variant_new_uint32(3);
    }
    if (name == "IconThemePath") {
        return g_variant_new_strv(nullptr, 0);
    }
    return g_variant_new_string(name == "Status" ? "normal" : "ltr");
}

}  // namespace frelt::gtk
