#include "desktop_launcher.hpp"

#include <gio/gio.h>

#include "glib_handles.hpp"

namespace frelt::gtk {

namespace {

constexpr int k_file_manager_timeout_ms = 2000;

bool show_items_over_bus(const std::vector<std::string>& uris) {
    auto bus =
        GObjectPtr<GDBusConnection>::adopt(g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr));
    if (!bus) {
        return false;
    }
    GVariantBuilder list;
    g_variant_builder_init(&list, G_VARIANT_TYPE("as"));
    for (const auto& uri : uris) {
        g_variant_builder_add(&list, "s", uri.c_str());
    }
    auto result = GVariantRef::adopt(g_dbus_connection_call_sync(
        bus.get(), "org.freedesktop.FileManager1", "/org/freedesktop/FileManager1",
        "org.freedesktop.FileManager1", "ShowItems", g_variant_new("(ass)", &list, ""), nullptr,
        G_DBUS_CALL_FLAGS_NONE, k_file_manager_timeout_ms, nullptr, nullptr));
    return static_cast<bool>(result);
}

Result<void> launch_default(const std::string& uri) {
    GErrorPtr error;
    if (g_app_info_launch_default_for_uri(uri.c_str(), nullptr, error.out()) == FALSE) {
        return Error{"cannot open " + uri + ": " + message_of(error)};
    }
    return {};
}

}  // namespace

DesktopLauncher system_launcher() {
    return {.show_items = show_items_over_bus, .open_default = launch_default};
}

Result<std::string> file_uri(const std::filesystem::path& path) {
    GErrorPtr error;
    auto uri = GCharPtr::adopt(g_filename_to_uri(path.c_str(), nullptr, error.out()));
    if (!uri) {
        return Error{"cannot make an address of " + path.string() + ": " + message_of(error)};
    }
    return std::string(uri.get());
}

}  // namespace frelt::gtk
