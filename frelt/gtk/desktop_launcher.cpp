#include "desktop_launcher.hpp"

#include <gio/gio.h>

#include <memory>
#include <utility>

#include "../core/text_prefix.hpp"
#include "bus_link.hpp"
#include "glib_handles.hpp"

namespace frelt::gtk {

namespace {

// One ShowItems call: on the link's connection once it is there, answered
// when the file manager has, or when the call's time is up.
void show_items_on(const std::shared_ptr<BusLink>& link, std::chrono::milliseconds timeout,
                   const std::vector<std::string>& uris, std::function<void(bool)> shown) {
    link->with_connection([uris, timeout, shown = std::move(shown)](GDBusConnection* bus) {
        if (bus == nullptr) {
            shown(false);
            return;
        }
        GVariantBuilder list;
        g_variant_builder_init(&list, G_VARIANT_TYPE("as"));
        for (const auto& uri : uris) {
            g_variant_builder_add(&list, "s", uri.c_str());
        }
        auto answer = std::make_unique<std::function<void(bool)>>(shown);
        g_dbus_connection_call(
            bus, "org.freedesktop.FileManager1", "/org/freedesktop/FileManager1",
            "org.freedesktop.FileManager1", "ShowItems", g_variant_new("(ass)", &list, ""), nullptr,
            G_DBUS_CALL_FLAGS_NONE, static_cast<int>(timeout.count()), nullptr,
            [](GObject* source, GAsyncResult* result, gpointer data) {
                std::unique_ptr<std::function<void(bool)>> answered(
                    static_cast<std::function<void(bool)>*>(data));
                auto reply = GVariantRef::adopt(
                    g_dbus_connection_call_finish(G_DBUS_CONNECTION(source), result, nullptr));
                (*answered)(static_cast<bool>(reply));
            },
            answer.release());
    });
}

Result<void> launch_default(const std::string& uri) {
    GErrorPtr error;
    if (g_app_info_launch_default_for_uri(uri.c_str(), nullptr, error.out()) == FALSE) {
        return Error{"cannot open " + uri + ": " + message_of(error)};
    }
    return {};
}

}  // namespace

DesktopLauncher system_launcher(const FileManagerBus& bus) {
    auto link = std::make_shared<BusLink>(bus.address, bus.timeout);
    return {.show_items =
                [link, timeout = bus.timeout](const std::vector<std::string>& uris,
                                              std::function<void(bool)> shown) {
                    show_items_on(link, timeout, uris, std::move(shown));
                },
            .open_default = launch_default};
}

Result<std::string> file_uri(const std::filesystem::path& path) {
    GErrorPtr error;
    auto uri = GCharPtr::adopt(g_filename_to_uri(path.c_str(), nullptr, error.out()));
    if (!uri) {
        return Error{"cannot make an address of " + text_prefix(path.string()) + ": " +
                     message_of(error)};
    }
    return std::string(uri.get());
}

}  // namespace frelt::gtk
