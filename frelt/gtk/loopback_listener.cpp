#include "loopback_listener.hpp"

#include <sys/socket.h>

#include <algorithm>
#include <cstring>
#include <string_view>
#include <utility>

namespace frelt::gtk {

namespace {

// Accepted in one turn of the main loop at most, so a flood cannot starve the
// window of its turns.
constexpr int k_accepts_per_turn = 64;

constexpr int k_backlog = 128;

constexpr std::string_view k_busy =
    "HTTP/1.1 503 Service Unavailable\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";

// A client that closed its end while its connection waits for the loop's next
// turn to notice: its slot is as good as free.
bool peer_has_left(GIOStream* stream) {
    GSocket* socket = g_socket_connection_get_socket(G_SOCKET_CONNECTION(stream));
    char byte = 0;
    return recv(g_socket_get_fd(socket), &byte, 1, MSG_PEEK | MSG_DONTWAIT) == 0;
}

std::optional<PeerAddress> client_peer(GSocket* client) {
    auto address = GObjectPtr<GSocketAddress>::adopt(g_socket_get_remote_address(client, nullptr));
    return address ? peer_address(address.get()) : std::nullopt;
}

void refuse(GSocket* client) {
    // Best effort: a fresh socket takes these few bytes without blocking.
    g_socket_send(client, k_busy.data(), k_busy.size(), nullptr, nullptr);
    g_socket_close(client, nullptr);
}

}  // namespace

std::optional<PeerAddress> peer_address(GSocketAddress* address) {
    if (address == nullptr || !G_IS_INET_SOCKET_ADDRESS(address)) {
        return std::nullopt;
    }
    auto* inet = G_INET_SOCKET_ADDRESS(address);
    GInetAddress* host = g_inet_socket_address_get_address(inet);
    if (g_inet_address_get_family(host) != G_SOCKET_FAMILY_IPV4) {
        return std::nullopt;
    }
    PeerAddress peer;
    std::memcpy(&peer.address, g_inet_address_to_bytes(host), sizeof peer.address);
    peer.port = g_inet_socket_address_get_port(inet);
    return peer;
}

LoopbackListener::LoopbackListener(ListenerLimits limits, Accepted accepted)
    : m_limits(limits), m_accepted(std::move(accepted)) {}

Result<void> LoopbackListener::listen() {
    GErrorPtr error;
    m_socket = GObjectPtr<GSocket>::adopt(g_socket_new(G_SOCKET_FAMILY_IPV4, G_SOCKET_TYPE_STREAM,
                                                       G_SOCKET_PROTOCOL_TCP, error.out()));
    if (!m_socket) {
        return Error{"cannot create a socket: " + message_of(error)};
    }
    g_socket_set_blocking(m_socket.get(), FALSE);
    auto loopback =
        GObjectPtr<GInetAddress>::adopt(g_inet_address_new_loopback(G_SOCKET_FAMILY_IPV4));
    auto address = GObjectPtr<GSocketAddress>::adopt(g_inet_socket_address_new(loopback.get(), 0));
    // Room to queue a burst of clients while the loop is busy or the
    // process is out of descriptors.
    g_socket_set_listen_backlog(m_socket.get(), k_backlog);
    if (g_socket_bind(m_socket.get(), address.get(), FALSE, error.out()) == FALSE ||
        g_socket_listen(m_socket.get(), error.out()) == FALSE) {
        return Error{"cannot listen on 127.0.0.1: " + message_of(error)};
    }
    auto bound =
        GObjectPtr<GSocketAddress>::adopt(g_socket_get_local_address(m_socket.get(), error.out()));
    if (!bound) {
        return Error{"the app-local HTTP server has no port: " + message_of(error)};
    }
    m_port = g_inet_socket_address_get_port(G_INET_SOCKET_ADDRESS(bound.get()));
    watch();
    return {};
}

void LoopbackListener::watch() {
    m_incoming = attach_source(g_socket_create_source(m_socket.get(), G_IO_IN, nullptr),
                               G_SOURCE_FUNC(&LoopbackListener::on_incoming), this);
}

gboolean LoopbackListener::on_incoming(GSocket* /*socket*/, GIOCondition /*condition*/,
                                       gpointer self) {
    static_cast<LoopbackListener*>(self)->accept_pending();
    return G_SOURCE_CONTINUE;
}

gboolean LoopbackListener::on_retry(gpointer self) {
    auto& listener = *static_cast<LoopbackListener*>(self);
    listener.m_retry.reset();
    listener.watch();
    listener.accept_pending();
    return G_SOURCE_REMOVE;
}

std::size_t LoopbackListener::open_connections() {
    std::erase_if(m_connections, [](const auto& connection) {
        return g_io_stream_is_closed(connection.stream.get());
    });
    if (m_connections.size() < m_limits.max_connections) {
        return m_connections.size();
    }
    // Only at the cap is it worth asking each socket: right after a flood
    // ends, its connections are gone but not yet closed here.
    return static_cast<std::size_t>(std::ranges::count_if(
        m_connections,
        [](const auto& connection) { return !peer_has_left(connection.stream.get()); }));
}

bool LoopbackListener::make_room() {
    // Half-sent requests are what a flood holds on to; a request sent whole
    // is answered at once and its connection ends by itself.
    auto oldest = std::ranges::find_if(
        m_connections, [](const auto& connection) { return !connection.request_read; });
    if (oldest == m_connections.end()) {
        return false;
    }
    g_io_stream_close(oldest->stream.get(), nullptr, nullptr);
    m_connections.erase(oldest);
    return true;
}

void LoopbackListener::request_read(const PeerAddress& peer) {
    for (auto& connection : m_connections) {
        if (connection.peer == peer) {
            connection.request_read = true;
        }
    }
}

void LoopbackListener::close_connection(const PeerAddress& peer) {
    std::erase_if(m_connections, [&](const auto& connection) {
        if (connection.peer != peer) {
            return false;
        }
        g_io_stream_close(connection.stream.get(), nullptr, nullptr);
        return true;
    });
}

void LoopbackListener::accept_pending() {
    for (int i = 0; i < k_accepts_per_turn && m_incoming; ++i) {
        GErrorPtr error;
        auto client =
            GObjectPtr<GSocket>::adopt(g_socket_accept(m_socket.get(), nullptr, error.out()));
        if (!client) {
            if (!g_error_matches(error.get(), G_IO_ERROR, G_IO_ERROR_WOULD_BLOCK)) {
                // Out of descriptors (or another passing failure): the client
                // stays queued and the socket stays readable, so stop
                // watching for a moment instead of spinning, then try again.
                m_incoming.reset();
                m_retry = attach_source(
                    g_timeout_source_new(static_cast<guint>(m_limits.accept_retry.count())),
                    &LoopbackListener::on_retry, this);
            }
            return;
        }
        if (open_connections() >= m_limits.max_connections && !make_room()) {
            refuse(client.get());
            continue;
        }
        g_socket_set_timeout(client.get(), static_cast<guint>(m_limits.idle_timeout.count()));
        auto connection = GObjectPtr<GSocketConnection>::adopt(
            g_socket_connection_factory_create_connection(client.get()));
        m_connections.push_back({GObjectPtr<GIOStream>::retain(G_IO_STREAM(connection.get())),
                                 client_peer(client.get())});
        m_accepted(connection.get());
    }
}

}  // namespace frelt::gtk
