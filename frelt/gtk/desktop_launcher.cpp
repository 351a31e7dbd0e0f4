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

// The application that opens an address by default, found as GIO finds it
// (by the address's scheme, else by what the file is), without the bus.
Result<GObjectPtr<GAppInfo>> default_handler(const std::string& uri) {
    auto scheme = GCharPtr::adopt(g_uri_parse_scheme(uri.c_str()));
    GObjectPtr<GAppInfo> app;
    if (scheme) {
        app = GObjectPtr<GAppInfo>::adopt(g_app_info_get_default_for_uri_scheme(scheme.get()));
    }
    if (app) {
        return app;
    }
    GErrorPtr error;
    auto file = GObjectPtr<GFile>::adopt(g_file_new_for_uri(uri.c_str()));
    app =
        GObjectPtr<GAppInfo>::adopt(g_file_query_default_handler(file.get(), nullptr, error.out()));
    if (!app) {
        return Error{"cannot open " + text_prefix(uri) + ": " + message_of(error)};
    }
    return app;
}

// Launching waits for the session bus first (GIO tells the bus what it
// started), which a stopped bus would make the main thread wait for until it
// resumes: the launch runs on the loop instead, and its wait ends with the
// deadline. GIO starts the handler all the same once the wait is over.
Result<void> launch_default(const std::string& uri, std::chrono::milliseconds deadline) {
    FRELT_TRY(auto app, default_handler(uri));
    struct Launch {
        GObjectPtr<GCancellable> cancel = GObjectPtr<GCancellable>::adopt(g_cancellable_new());
        GSourceId deadline;
    };
    auto launch = std::make_unique<Launch>();
    launch->deadline = GSourceId::adopt(g_timeout_add(
        static_cast<guint>(deadline.count()),
        [](gpointer data) -> gboolean {
            auto& launch = *static_cast<Launch*>(data);
            launch.deadline.detach();  // removed by returning G_SOURCE_REMOVE
            g_cancellable_cancel(launch.cancel.get());
            return G_SOURCE_REMOVE;
        },
        launch.get()));
    GList uris{const_cast<char*>(uri.c_str()), nullptr, nullptr};  // NOLINT: GIO's signature
    auto* raw = launch.release();
    g_app_info_launch_uris_async(
        app.get(), &uris, nullptr, raw->cancel.get(),
        [](GObject* source, GAsyncResult* result, gpointer data) {
            std::unique_ptr<Launch> done(static_cast<Launch*>(data));
            g_app_info_launch_uris_finish(G_APP_INFO(source), result, nullptr);
        },
        raw);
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
            .open_default = [timeout = bus.timeout](
                                const std::string& uri) { return launch_default(uri, timeout); }};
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
