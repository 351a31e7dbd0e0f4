#include "loopback_server.hpp"

#include <gio/gio.h>

#include <optional>
#include <string>
#include <utility>

namespace frelt::gtk {

namespace {

constexpr guint k_misdirected_request = 421;

// Why a request is refused, judged on its request line and headers alone.
struct Refusal {
    guint status;
    std::string_view text;
    bool allow = false;  // says which methods are served
};

int host_header_count(SoupMessageHeaders* headers) {
    int count = 0;
    SoupMessageHeadersIter iter;
    soup_message_headers_iter_init(&iter, headers);
    const char* name = nullptr;
    const char* value = nullptr;
    while (soup_message_headers_iter_next(&iter, &name, &value) != FALSE) {
        if (g_ascii_strcasecmp(name, "Host") == 0) {
            ++count;
        }
    }
    return count;
}

// The target as the server understood it: from the Host header for a path,
// from the request line itself for an absolute address.
bool targets(GUri* uri, std::uint16_t port) {
    const char* scheme = uri != nullptr ? g_uri_get_scheme(uri) : nullptr;
    const char* host = uri != nullptr ? g_uri_get_host(uri) : nullptr;
    return scheme != nullptr && g_ascii_strcasecmp(scheme, "http") == 0 && host != nullptr &&
           std::string_view(host) == "127.0.0.1" && g_uri_get_port(uri) == port;
}

bool has_body(SoupMessageHeaders* headers) {
    switch (soup_message_headers_get_encoding(headers)) {
        case SOUP_ENCODING_NONE:
            return false;
        case SOUP_ENCODING_CONTENT_LENGTH:
            return soup_message_headers_get_content_length(headers) != 0;
        default:
            return true;
    }
}

std::optional<Refusal> refusal_of(SoupServerMessage* message, std::string_view own_host,
                                  std::uint16_t port) {
    // The server's own checks of the target (a scheme other than http, a
    // path that climbs out with an encoded "..") come first.
    if (const guint status = soup_server_message_get_status(message); status != 0) {
        return Refusal{status, "bad request"};
    }
    SoupMessageHeaders* headers = soup_server_message_get_request_headers(message);
    // Which Host counts is ambiguous with two, so neither does.
    if (host_header_count(headers) != 1) {
        return Refusal{SOUP_STATUS_BAD_REQUEST, "exactly one Host header is required"};
    }
    const char* host = soup_message_headers_get_one(headers, "Host");
    if (host == nullptr || std::string_view(host) != own_host ||
        !targets(soup_server_message_get_uri(message), port)) {
        return Refusal{k_misdirected_request, "misdirected request"};
    }
    const char* method = soup_server_message_get_method(message);
    if (method != SOUP_METHOD_GET && method != SOUP_METHOD_HEAD) {
        return Refusal{SOUP_STATUS_METHOD_NOT_ALLOWED, "method not allowed", true};
    }
    if (has_body(headers)) {
        return Refusal{SOUP_STATUS_REQUEST_ENTITY_TOO_LARGE, "a request here carries no body"};
    }
    // With no body to come, there is nothing to wait for a go-ahead.
    if (soup_message_headers_get_one(headers, "Expect") != nullptr) {
        return Refusal{SOUP_STATUS_EXPECTATION_FAILED, "expectation failed"};
    }
    return std::nullopt;
}

std::string_view reason_phrase(guint status) {
    // The server's own table lacks 421 (it says "Unknown Error"); 413 has
    // been renamed since.
    switch (status) {
        case k_misdirected_request:
            return "Misdirected Request";
        case SOUP_STATUS_REQUEST_ENTITY_TOO_LARGE:
            return "Content Too Large";
        default:
            return soup_status_get_phrase(status);
    }
}

// A whole answer that closes the connection, written out directly: the
// server no longer holds the connection it was refused on.
std::string refusal_response(const Refusal& refusal) {
    std::string response = "HTTP/1.1 " + std::to_string(refusal.status) + " " +
                           std::string(reason_phrase(refusal.status)) + "\r\n";
    if (refusal.allow) {
        response += "Allow: GET, HEAD\r\n";
    }
    response +=
        "Content-Type: text/plain\r\nContent-Length: " + std::to_string(refusal.text.size()) +
        "\r\nConnection: close\r\n\r\n";
    response += refusal.text;
    return response;
}

std::uint16_t client_port_of(SoupServerMessage* message) {
    GSocketAddress* client = soup_server_message_get_remote_address(message);
    return client != nullptr && G_IS_INET_SOCKET_ADDRESS(client)
               ? g_inet_socket_address_get_port(G_INET_SOCKET_ADDRESS(client))
               : 0;
}

}  // namespace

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
    const std::uint16_t client_port = client_port_of(message);
    auto refusal = refusal_of(message, m_host, port());
    if (!refusal) {
        // Nothing more to read: from here on the connection only answers.
        m_listener.request_read(client_port);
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
    m_listener.close_connection(client_port);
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
