#include "loopback_server.hpp"

#include <gio/gio.h>

#include <utility>

#include "glib_handles.hpp"

namespace frelt::gtk {

namespace {

constexpr int k_misdirected_request = 421;

void answer_text(SoupServerMessage* message, int status, std::string_view text) {
    soup_server_message_set_status(message, static_cast<guint>(status), nullptr);
    soup_server_message_set_response(message, "text/plain", SOUP_MEMORY_COPY, text.data(),
                                     text.size());
}

}  // namespace

LoopbackServer::LoopbackServer(Key /*key*/, Handler handler) : m_handler(std::move(handler)) {}

LoopbackServer::~LoopbackServer() {
    if (m_server) {
        soup_server_disconnect(m_server.get());
    }
}

Result<std::unique_ptr<LoopbackServer>> LoopbackServer::start(Handler handler) {
    auto server = std::make_unique<LoopbackServer>(Key{}, std::move(handler));
    server->m_server =
        GObjectPtr<SoupServer>::adopt(soup_server_new("server-header", nullptr, nullptr));
    if (!server->m_server) {
        return Error{"cannot create the app-local HTTP server"};
    }
    soup_server_add_handler(server->m_server.get(), nullptr, &LoopbackServer::on_request,
                            server.get(), nullptr);

    auto loopback =
        GObjectPtr<GInetAddress>::adopt(g_inet_address_new_loopback(G_SOCKET_FAMILY_IPV4));
    auto address = GObjectPtr<GSocketAddress>::adopt(g_inet_socket_address_new(loopback.get(), 0));
    GErrorPtr error;
    if (soup_server_listen(server->m_server.get(), address.get(),
                           static_cast<SoupServerListenOptions>(0), error.out()) == FALSE) {
        return Error{"cannot listen on 127.0.0.1: " + message_of(error)};
    }

    auto uris = GUriListPtr::adopt(soup_server_get_uris(server->m_server.get()));
    if (uris) {
        server->m_port = static_cast<std::uint16_t>(g_uri_get_port(static_cast<GUri*>(uris->data)));
    }
    if (server->m_port == 0) {
        return Error{"the app-local HTTP server has no port"};
    }
    server->m_host = "127.0.0.1:" + std::to_string(server->m_port);
    server->m_origin = "http://" + server->m_host;
    return server;
}

void LoopbackServer::on_request(SoupServer* /*server*/, SoupServerMessage* message,
                                const char* /*path*/, GHashTable* /*query*/, gpointer self) {
    static_cast<LoopbackServer*>(self)->answer(message);
}

void LoopbackServer::answer(SoupServerMessage* message) {
    SoupMessageHeaders* request_headers = soup_server_message_get_request_headers(message);
    const char* host = soup_message_headers_get_one(request_headers, "Host");
    if (host == nullptr || std::string_view(host) != m_host) {
        answer_text(message, k_misdirected_request, "misdirected request");
        return;
    }
    // Every file is answered in full with 200; left in place, a Range header
    // would make the server cut the body into a 206 on its own.
    soup_message_headers_remove(request_headers, "Range");

    auto url = GCharPtr::adopt(g_uri_to_string(soup_server_message_get_uri(message)));
    HttpResponse response = m_handler(url ? std::string_view(url.get()) : std::string_view());

    soup_server_message_set_status(message, static_cast<guint>(response.status), nullptr);
    SoupMessageHeaders* headers = soup_server_message_get_response_headers(message);
    for (const auto& [name, value] : response.headers) {
        soup_message_headers_append(headers, name.c_str(), value.c_str());
    }
    SoupMessageBody* body = soup_server_message_get_response_body(message);
    soup_message_body_append(body, SOUP_MEMORY_COPY, response.body.data(), response.body.size());
}

}  // namespace frelt::gtk
