#pragma once

#include <gio/gio.h>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "../core/result.hpp"
#include "glib_handles.hpp"

namespace frelt::gtk {

// How much any local process can make the origin hold for it.
struct ListenerLimits {
    // Connections open at once. One beyond takes the place of the oldest
    // connection still sending its request, or is answered 503 and closed at
    // once when every open one is past that.
    std::size_t max_connections = 128;
    // A connection that sends or takes nothing for this long is closed, so a
    // half-sent request cannot keep its slot.
    std::chrono::seconds idle_timeout{10};
    // After an accept failed (no descriptor left), the pause before trying
    // again; the waiting clients stay queued meanwhile.
    std::chrono::milliseconds accept_retry{100};
};

// Who is at the other end of one connection: its IPv4 address and port. Only
// the two together tell connections apart, since every loopback address
// (127.0.0.0/8) reaches the origin and each may use any port.
struct PeerAddress {
    std::uint32_t address = 0;  // in network order
    std::uint16_t port = 0;
    bool operator==(const PeerAddress&) const = default;
};

// The peer named by a socket address; nothing for one that is not IPv4.
std::optional<PeerAddress> peer_address(GSocketAddress* address);

// The listening socket of the app-local origin on 127.0.0.1 and the accepting
// of its connections, each handed on as a stream. Unlike a plain watch, it
// keeps accepting after the process ran out of descriptors.
class LoopbackListener {
public:
    using Accepted = std::function<void(GSocketConnection* connection)>;

    LoopbackListener(ListenerLimits limits, Accepted accepted);
    LoopbackListener(const LoopbackListener&) = delete;
    LoopbackListener& operator=(const LoopbackListener&) = delete;
    ~LoopbackListener() = default;

    // Binds to 127.0.0.1 at a port the system picks and starts accepting.
    Result<void> listen();
    std::uint16_t port() const { return m_port; }

    // The connection from this peer has sent its whole request: from here on
    // it only answers and is never the one closed to make room.
    void request_read(const PeerAddress& peer);
    // The connection from this peer was refused: closed now, whatever of its
    // request is still unread.
    void close_connection(const PeerAddress& peer);

private:
    static gboolean on_incoming(GSocket* socket, GIOCondition condition, gpointer self);
    static gboolean on_retry(gpointer self);
    void watch();
    void accept_pending();
    std::size_t open_connections();
    bool make_room();

    struct Connection {
        GObjectPtr<GIOStream> stream;
        std::optional<PeerAddress> peer;
        bool request_read = false;
    };

    ListenerLimits m_limits;
    Accepted m_accepted;
    GObjectPtr<GSocket> m_socket;
    std::uint16_t m_port = 0;
    // Each accepted connection until it is closed, oldest first; closed ones
    // are pruned whenever the count matters.
    std::vector<Connection> m_connections;
    AttachedSource m_incoming;
    AttachedSource m_retry;
};

}  // namespace frelt::gtk
