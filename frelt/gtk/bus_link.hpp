#pragma once

#include <gio/gio.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "glib_handles.hpp"

namespace frelt::gtk {

// The shell's own connection to one message bus: private, so that nothing
// another part of the process does on the shared connection can cost it, and
// never ending the program when the bus drops it (GLib's shared session
// connection raises SIGTERM then). One the bus closed is made again on the
// next call. Reaching the bus has a deadline of its own.
class BusLink : public std::enable_shared_from_this<BusLink> {
public:
    // `address`: a D-Bus address; empty: the session bus.
    BusLink(std::string address, std::chrono::milliseconds deadline);

    // `ready` gets the open connection, or nullptr when the bus cannot be
    // reached in time. Called later, from the main loop, never inside this
    // call; calls made while a connection is being made wait for that one.
    using Ready = std::function<void(GDBusConnection* bus)>;
    void with_connection(Ready ready);

private:
    // The link, kept alive by an operation in flight.
    using Owner = std::shared_ptr<BusLink>;
    static void on_connected(GObject* source, GAsyncResult* result, gpointer owner);
    static gboolean on_deadline(gpointer self);
    static gboolean on_unreachable(gpointer owner);
    void connected(GObjectPtr<GDBusConnection> bus);

    std::string m_address;
    std::chrono::milliseconds m_deadline_after;
    GObjectPtr<GDBusConnection> m_bus;
    GObjectPtr<GCancellable> m_connecting;
    GSourceId m_deadline;
    std::vector<Ready> m_waiting;
};

}  // namespace frelt::gtk
