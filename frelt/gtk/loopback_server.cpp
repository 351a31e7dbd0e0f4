#include "loopback_server.hpp"

#include <gio/gio.h>

#include <string>
#include <utility>

#include "loopback_refusal.hpp"

namespace frelt::gtk {

LoopbackServer::LoopbackServer(Key /*key*/, Handler handler, ListenerLimits limits)
    : m_handler(std::move(handler)),
      m_listener(limits, [this](GSocketConnection* connection) { accept(connection); }) {}

LoopbackServer::~LoopbackServer() {
    if (m_server) {
        soup_server_disconnect(m_server.get());
    }
}

Result<std::unique_ptr<LoopbackServer>> LoopbackServer::start(Handler handler,
                                                              ListenerLimits limits) {
    auto server = std::make_unique<LoopbackServer>(Key{}, std::move(handler), limits);
    server->m_server =
        GObjectPtr<SoupServer>::adopt(soup_server_new("server-header", nullptr, nullptr));
    if (!server->m_server) {
        return Error{"cannot create the app-local HTTP server"};
    }
    soup_server_add_handler(server->m_server.get(), nullptr, &LoopbackServer::on_request,
                            server.get(), nullptr);
    server->m_request_started =
        connect_signal(server->m_server.get(), "request-started",
                       G_CALLBACK(&LoopbackServer::on_request_started), server.get());
    FRELT_TRY_VOID(server->m_listener.listen());
    server->m_host = "127.0.0.1:" + std::to_string(server->port());
    server->m_origin = "http://" + server->m_host;
    return server;
}

void LoopbackServer::accept(GSocketConnection* connection) {
    GErrorPtr error;
    auto local = GObjectPtr<GSocketAddress>::adopt(
        g_socket_connection_get_local_address(connection, nullptr));
    auto remote = GObjectPtr<GSocketAddress>::adopt(
        g_socket_connection_get_remote_address(connection, nullptr));
    if (!local || !remote ||
        soup_server_accept_iostream(m_server.get(), G_IO_STREAM(connection), local.get(),
                                    remote.get(), error.out()) == FALSE) {
        g_io_stream_close(G_IO_STREAM(connection), nullptr, nullptr);
    }
}

void LoopbackServer::on_request_started(SoupServer* /*server*/, SoupServerMessage* message,
                                        gpointer self) {
    // The message is the server's and lives no longer than it; so does the
    // handler.
    g_signal_connect(message, "got-headers", G_CALLBACK(&LoopbackServer::on_got_headers), self);
}

void LoopbackServer::on_got_headers(SoupServerMessage* message, gpointer self) {
    static_cast<LoopbackServer*>(self)->judge(message);
}

void LoopbackServer::judge(SoupServerMessage* message) {
    const auto peer = peer_address(soup_server_message_get_remote_address(message));
    auto refusal = refusal_of(message, m_host, port());
    if (!refusal) {
        // Nothing more to read: from here on the connection only answers.
        if (peer) {
            m_listener.request_read(*peer);
        }
        return;
    }
    // Left to the server, the body would be read in full before any answer
    // (and a 100 Continue sent first when asked for): taken from it, the
    // connection is answered and closed with the body still unread.
    auto stream = GObjectPtr<GIOStream>::adopt(soup_server_message_steal_connection(message));
    if (stream) {
        const std::string response = refusal_response(*refusal);
        // A fresh connection's send buffer takes these few bytes at once.
        g_output_stream_write_all(g_io_stream_get_output_stream(stream.get()), response.data(),
                                  response.size(), nullptr, nullptr, nullptr);
        g_io_stream_close(stream.get(), nullptr, nullptr);
    }
    if (peer) {
        m_listener.close_connection(*peer);
    }
}

void LoopbackServer::on_request(SoupServer* /*server*/, SoupServerMessage* message,
                                const char* /*path*/, GHashTable* /*query*/, gpointer self) {
    static_cast<LoopbackServer*>(self)->answer(message);
}

void LoopbackServer::answer(SoupServerMessage* message) {
    // Only a request judge() let through gets here, its (empty) body read.
    SoupMessageHeaders* request_headers = soup_server_message_get_request_headers(message);
    SoupMessageHeaders* headers = soup_server_message_get_response_headers(message);
    // The server closes after each answer; saying so keeps clients from
    // sending a second request down a connection about to close.
    soup_message_headers_replace(headers, "Connection", "close");
    // Every file is answered in full with 200; left in place, a Range header
    // would make the server cut the body into a 206 on its own.
    soup_message_headers_remove(request_headers, "Range");

    auto url = GCharPtr::adopt(g_uri_to_string(soup_server_message_get_uri(message)));
    HttpResponse response = m_handler(url ? std::string_view(url.get()) : std::string_view());

    soup_server_message_set_status(message, static_cast<guint>(response.status), nullptr);
    for (const auto& [name, value] : response.headers) {
        soup_message_headers_append(headers, name.c_str(), value.c_str());
    }
    SoupMessageBody* body = soup_server_message_get_response_body(message);
    soup_message_body_append(body, SOUP_MEMORY_COPY, response.body.data(), response.body.size());
}

}  // namespace frelt::gtk
