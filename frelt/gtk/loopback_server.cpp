#include "loopback_server.hpp"

#include <gio/gio.h>

#include <utility>

namespace frelt::gtk {

namespace {

constexpr int k_bad_request = 400;
constexpr int k_method_not_allowed = 405;
constexpr int k_misdirected_request = 421;

void answer_text(SoupServerMessage* message, int status, std::string_view text) {
    soup_server_message_set_status(message, static_cast<guint>(status), nullptr);
    soup_server_message_set_response(message, "text/plain", SOUP_MEMORY_COPY, text.data(),
                                     text.size());
}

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

void LoopbackServer::on_request(SoupServer* /*server*/, SoupServerMessage* message,
                                const char* /*path*/, GHashTable* /*query*/, gpointer self) {
    static_cast<LoopbackServer*>(self)->answer(message);
}

void LoopbackServer::answer(SoupServerMessage* message) {
    // Handlers run once the whole request is in.
    if (GSocketAddress* client = soup_server_message_get_remote_address(message);
        client != nullptr && G_IS_INET_SOCKET_ADDRESS(client)) {
        m_listener.request_read(g_inet_socket_address_get_port(G_INET_SOCKET_ADDRESS(client)));
    }
    SoupMessageHeaders* request_headers = soup_server_message_get_request_headers(message);
    SoupMessageHeaders* headers = soup_server_message_get_response_headers(message);
    // The server closes after each answer; saying so keeps clients from
    // sending a second request down a connection about to close.
    soup_message_headers_replace(headers, "Connection", "close");
    // Which Host counts is ambiguous with two, so neither does.
    if (host_header_count(request_headers) != 1) {
        answer_text(message, k_bad_request, "exactly one Host header is required");
        return;
    }
    const char* host = soup_message_headers_get_one(request_headers, "Host");
    if (host == nullptr || std::string_view(host) != m_host ||
        !targets(soup_server_message_get_uri(message), port())) {
        answer_text(message, k_misdirected_request, "misdirected request");
        return;
    }
    const char* method = soup_server_message_get_method(message);
    if (method != SOUP_METHOD_GET && method != SOUP_METHOD_HEAD) {
        soup_message_headers_replace(headers, "Allow", "GET, HEAD");
        answer_text(message, k_method_not_allowed, "method not allowed");
        return;
    }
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
