#include "bus_link.hpp"

#include <utility>

namespace frelt::gtk {

BusLink::BusLink(std::string address, std::chrono::milliseconds deadline)
    : m_address(std::move(address)), m_deadline_after(deadline) {}

void BusLink::with_connection(Ready ready) {
    if (m_bus && g_dbus_connection_is_closed(m_bus.get()) == FALSE) {
        // Handed over on the loop's next turn, as when it had to be made.
        auto owner =
            std::make_unique<std::pair<Owner, Ready>>(shared_from_this(), std::move(ready));
        g_idle_add(
            [](gpointer data) -> gboolean {
                std::unique_ptr<std::pair<Owner, Ready>> held(
                    static_cast<std::pair<Owner, Ready>*>(data));
                auto& [link, waiting] = *held;
                // Closed meanwhile: a closed connection answers every call
                // with an error at once.
                waiting(link->m_bus.get());
                return G_SOURCE_REMOVE;
            },
            owner.release());
        return;
    }
    m_bus.reset();
    m_waiting.push_back(std::move(ready));
    if (m_connecting) {
        return;
    }
    m_connecting = GObjectPtr<GCancellable>::adopt(g_cancellable_new());
    std::string address = m_address;
    if (address.empty()) {
        GErrorPtr error;
        auto session = GCharPtr::adopt(
            g_dbus_address_get_for_bus_sync(G_BUS_TYPE_SESSION, nullptr, error.out()));
        if (!session) {
            g_idle_add(&BusLink::on_unreachable,
                       std::make_unique<Owner>(shared_from_this()).release());
            return;
        }
        address = session.get();
    }
    m_deadline = GSourceId::adopt(
        g_timeout_add(static_cast<guint>(m_deadline_after.count()), &BusLink::on_deadline, this));
    g_dbus_connection_new_for_address(
        address.c_str(),
        static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                          G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
        nullptr, m_connecting.get(), &BusLink::on_connected,
        std::make_unique<Owner>(shared_from_this()).release());
}

void BusLink::on_connected(GObject* /*source*/, GAsyncResult* result, gpointer owner) {
    std::unique_ptr<Owner> link(static_cast<Owner*>(owner));
    auto bus = GObjectPtr<GDBusConnection>::adopt(
        g_dbus_connection_new_for_address_finish(result, nullptr));
    (*link)->connected(std::move(bus));
}

gboolean BusLink::on_deadline(gpointer self) {
    auto& link = *static_cast<BusLink*>(self);
    link.m_deadline.detach();  // removed by returning G_SOURCE_REMOVE
    // The attempt ends with an error, which answers whoever waits.
    g_cancellable_cancel(link.m_connecting.get());
    return G_SOURCE_REMOVE;
}

gboolean BusLink::on_unreachable(gpointer owner) {
    std::unique_ptr<Owner> link(static_cast<Owner*>(owner));
    (*link)->connected({});
    return G_SOURCE_REMOVE;
}

void BusLink::connected(GObjectPtr<GDBusConnection> bus) {
    m_deadline.reset();
    m_connecting.reset();
    if (bus) {
        g_dbus_connection_set_exit_on_close(bus.get(), FALSE);
    }
    m_bus = std::move(bus);
    auto waiting = std::exchange(m_waiting, {});
    for (auto& ready : waiting) {
        ready(m_bus.get());
    }
}

}  // namespace frelt::gtk
