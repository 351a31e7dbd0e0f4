#include "desktop_launcher.hpp"

#include <gio/gio.h>

#include <memory>
#include <utility>

#include "../core/text_prefix.hpp"
#include "glib_handles.hpp"

namespace frelt::gtk {

namespace {

// One ShowItems call in flight: reaching the bus, then the call, both under
// one deadline that cancels whichever is pending. Owned by the GIO callbacks
// from start to answer; the deadline's source goes with it.
class ShowItemsCall {
public:
    ShowItemsCall(std::vector<std::string> uris, std::function<void(bool)> shown)
        : m_uris(std::move(uris)),
          m_shown(std::move(shown)),
          m_cancel(GObjectPtr<GCancellable>::adopt(g_cancellable_new())) {}

    static void start(std::unique_ptr<ShowItemsCall> call, const FileManagerBus& bus) {
        auto* self = call.release();
        self->m_deadline = GSourceId::adopt(
            g_timeout_add(static_cast<guint>(bus.timeout.count()), on_deadline, self));
        if (bus.address.empty()) {
            g_bus_get(G_BUS_TYPE_SESSION, self->m_cancel.get(), on_bus, self);
            return;
        }
        g_dbus_connection_new_for_address(
            bus.address.c_str(),
            static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                              G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
            nullptr, self->m_cancel.get(), on_address_bus, self);
    }

private:
    static gboolean on_deadline(gpointer data) {
        auto* self = static_cast<ShowItemsCall*>(data);
        self->m_deadline.detach();  // removed by returning G_SOURCE_REMOVE
        g_cancellable_cancel(self->m_cancel.get());
        return G_SOURCE_REMOVE;
    }

    static void on_bus(GObject*, GAsyncResult* result, gpointer data) {
        std::unique_ptr<ShowItemsCall> self(static_cast<ShowItemsCall*>(data));
        auto bus = GObjectPtr<GDBusConnection>::adopt(g_bus_get_finish(result, nullptr));
        call_on(std::move(self), std::move(bus));
    }

    static void on_address_bus(GObject*, GAsyncResult* result, gpointer data) {
        std::unique_ptr<ShowItemsCall> self(static_cast<ShowItemsCall*>(data));
        auto bus = GObjectPtr<GDBusConnection>::adopt(
            g_dbus_connection_new_for_address_finish(result, nullptr));
        call_on(std::move(self), std::move(bus));
    }

    static void call_on(std::unique_ptr<ShowItemsCall> self, GObjectPtr<GDBusConnection> bus) {
        if (!bus) {
            self->finish(false);
            return;
        }
        GVariantBuilder list;
        g_variant_builder_init(&list, G_VARIANT_TYPE("as"));
        for (const auto& uri : self->m_uris) {
            g_variant_builder_add(&list, "s", uri.c_str());
        }
        auto* raw = self.release();
        // The deadline, not the call's own timeout, ends the wait.
        g_dbus_connection_call(
            bus.get(), "org.freedesktop.FileManager1", "/org/freedesktop/FileManager1",
            "org.freedesktop.FileManager1", "ShowItems", g_variant_new("(ass)", &list, ""), nullptr,
            G_DBUS_CALL_FLAGS_NONE, G_MAXINT, raw->m_cancel.get(), on_reply, raw);
    }

    static void on_reply(GObject* bus, GAsyncResult* result, gpointer data) {
        std::unique_ptr<ShowItemsCall> self(static_cast<ShowItemsCall*>(data));
        auto reply = GVariantRef::adopt(
            g_dbus_connection_call_finish(G_DBUS_CONNECTION(bus), result, nullptr));
        self->finish(static_cast<bool>(reply));
    }

    void finish(bool shown) {
        m_deadline.reset();
        auto done = std::move(m_shown);
        done(shown);
    }

    std::vector<std::string> m_uris;
    std::function<void(bool)> m_shown;
    GObjectPtr<GCancellable> m_cancel;
    GSourceId m_deadline;
};

Result<void> launch_default(const std::string& uri) {
    GErrorPtr error;
    if (g_app_info_launch_default_for_uri(uri.c_str(), nullptr, error.out()) == FALSE) {
        return Error{"cannot open " + uri + ": " + message_of(error)};
    }
    return {};
}

}  // namespace

DesktopLauncher system_launcher(const FileManagerBus& bus) {
    return {.show_items =
                [bus](const std::vector<std::string>& uris, std::function<void(bool)> shown) {
                    ShowItemsCall::start(std::make_unique<ShowItemsCall>(uris, std::move(shown)),
                                         bus);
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
